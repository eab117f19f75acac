/*
 * Implements a clipboard over a shared store whose `holder` pointer acts as the lock. Callers open
 * it, then empty, write or read, then close; those steps fail for an instance that is not the
 * holder. Registering a format needs no hold.
 */
#include "platform/desktop/CClipboard.h"

namespace rw {

namespace {

// Registered formats are numbered apart from the standard ones.
constexpr int32_t kFirstRegisteredFormat = 0xC000;

const std::shared_ptr<CClipboard::Store>& ProcessStore() {
    static const auto store = std::make_shared<CClipboard::Store>();
    return store;
}

}  // namespace

CClipboard::CClipboard(std::shared_ptr<Store> store) : store_(store ? std::move(store) : ProcessStore()) {}

// A holder that goes away must not leave the clipboard locked for everyone else.
CClipboard::~CClipboard() {
    if (Holding()) store_->holder = nullptr;
}

int32_t CClipboard::RegisterFormat(const std::string& name) {
    if (name.empty()) return 0;
    // The number is worked out from the size before insertion: the first name gets 0xC000, the
    // second 0xC001. A name already present keeps its number.
    const auto [entry, added] =
        store_->formats.try_emplace(name, kFirstRegisteredFormat + static_cast<int32_t>(store_->formats.size()));
    return entry->second;
}

bool CClipboard::Open() {
    // Opening again while holding succeeds but is not counted, so one Close releases it.
    if (store_->holder && !Holding()) return false;
    store_->holder = this;
    return true;
}

bool CClipboard::Close() {
    if (!Holding()) return false;
    store_->holder = nullptr;
    return true;
}

bool CClipboard::Empty() {
    if (!Holding()) return false;
    store_->texts.clear();
    ++store_->changes;
    return true;
}

bool CClipboard::SetText(int32_t format, Text text) {
    if (!Holding() || format == 0) return false;
    // A null text is stored as an empty string, so to a holder a null from GetText means that the
    // format has no entry.
    store_->texts[format] = text ? std::move(text) : std::make_shared<const std::string>();
    ++store_->changes;
    return true;
}

IClipboard::Text CClipboard::GetText(int32_t format) {
    if (!Holding()) return nullptr;
    const auto found = store_->texts.find(format);
    return found == store_->texts.end() ? nullptr : found->second;
}

}  // namespace rw
