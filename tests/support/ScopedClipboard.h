#pragma once

#include <memory>
#include <string>

#include "platform/desktop/CClipboard.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw::test {

// A clipboard of the test's own for its scope, so tests never see each other's copies. `Holder`
// plays another program: while it has the clipboard open, the library finds it busy.
struct ScopedClipboard {
    std::shared_ptr<CClipboard::Store> store = std::make_shared<CClipboard::Store>();
    ScopedComponent component{clsid::Clipboard, [this] { return std::make_shared<CClipboard>(store); }};

    std::shared_ptr<CClipboard> Holder() { return std::make_shared<CClipboard>(store); }
    // The text under `format` as the store holds it; "<none>" when there is none.
    std::string TextOf(int32_t format) const {
        const auto found = store->texts.find(format);
        return found == store->texts.end() ? "<none>" : *found->second;
    }
    // The format registered under `name`; 0 when it was not registered.
    int32_t FormatOf(const std::string& name) const {
        const auto found = store->formats.find(name);
        return found == store->formats.end() ? 0 : found->second;
    }
    // Puts `text` under the text format, as another program would.
    void PutPlainText(const std::string& text) {
        CClipboard other(store);
        other.Open();
        other.Empty();
        other.SetText(clipboardformat::Text, std::make_shared<const std::string>(text));
        other.Close();
    }
};

}  // namespace rw::test
