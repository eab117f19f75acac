#include "editing/modRWClipboard.h"

#include <cstring>
#include <memory>

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWClipboard";
constexpr const char* kPrivateFormatName = "ReportWriting";

// Holds the clipboard open for a scope; a clipboard never stays open between calls.
class OpenClipboard {
public:
    explicit OpenClipboard(IClipboard& clipboard) : clipboard_(clipboard), open_(clipboard.Open()) {}
    ~OpenClipboard() {
        if (open_) clipboard_.Close();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    IClipboard& clipboard_;
    bool open_;
};

std::shared_ptr<IClipboard> Clipboard() { return CreateComponent<IClipboard>(clsid::Clipboard); }

// The format a reader asks for: the private one only once this runtime has copied.
int32_t ReadFormat(bool plainText) {
    const int32_t registered = RWRuntime::Current()->PrivateClipboardFormat();
    return plainText || registered == 0 ? clipboardformat::Text : registered;
}

// The clipboard's text under the format, as the clipboard holds it; null when there is none.
IClipboard::Text ReadRaw(bool plainText) {
    const int32_t format = ReadFormat(plainText);
    const ServiceCall running(service::Clipboard);
    const auto clipboard = Clipboard();
    OpenClipboard open(*clipboard);
    return open.IsOpen() ? clipboard->GetText(format) : nullptr;
}

const IClipboard::Text& EmptyText() {
    static const IClipboard::Text empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

bool CopyToClipboard(IClipboard& clipboard, int32_t format, IClipboard::Text text) {
    return clipboard.SetText(format, std::move(text));
}

bool RWCopyToClipboard(std::string payload, const std::string& plainText) {
    return ReportAndSwallow(kModule, "RWCopyToClipboard", false, [&] {
        const ServiceCall running(service::Clipboard);
        const auto clipboard = Clipboard();
        int32_t& registered = RWRuntime::Current()->PrivateClipboardFormat();
        if (registered == 0) registered = clipboard->RegisterFormat(kPrivateFormatName);
        OpenClipboard open(*clipboard);
        if (!open.IsOpen() || !clipboard->Empty()) return false;
        auto text = std::make_shared<const std::string>(std::move(payload));
        if (registered == 0) return CopyToClipboard(*clipboard, clipboardformat::Text, std::move(text));
        if (!CopyToClipboard(*clipboard, registered, std::move(text))) return false;
        // The plain text is a courtesy to other programs: the copy stands without it.
        if (!plainText.empty()) {
            CopyToClipboard(*clipboard, clipboardformat::Text, std::make_shared<const std::string>(plainText));
        }
        return true;
    });
}

IClipboard::Text RWGetClipboard(bool plainText) {
    return ReportAndSwallow(kModule, "RWGetClipboard", EmptyText(), [&] {
        IClipboard::Text text = ReadRaw(plainText);
        if (!text) return EmptyText();
        const void* nul = std::memchr(text->data(), '\0', text->size());
        if (!nul) return text;
        const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - text->data());
        return IClipboard::Text(std::make_shared<const std::string>(text->substr(0, length)));
    });
}

bool RWClipboardBeginsWith(std::string_view prefix) {
    return ReportAndSwallow(kModule, "RWGetClipboard", false, [&] {
        const IClipboard::Text text = ReadRaw(false);
        // A NUL inside the prefix ends the text before it, so it cannot match either.
        return text && std::string_view(*text).substr(0, prefix.size()) == prefix;
    });
}

uint64_t RWClipboardStamp() {
    return ReportAndSwallow(kModule, "RWClipboardStamp", uint64_t{0}, [&] {
        const bool privateFormat = ReadFormat(false) != clipboardformat::Text;
        const uint64_t changes = ServiceCall::Run(service::Clipboard, [] { return Clipboard()->ChangeCount(); });
        return changes * 2 + (privateFormat ? 1 : 0);
    });
}

}  // namespace rw
