/*
 * Keeps the entries of a choice list and changes their values by position, with one bounds check
 * behind both reading and choosing.
 */
#include "platform/dialogs/CPropertiesDialogList.h"

#include "reportwriting/RWError.h"

namespace rw {

namespace {

// One entry as the library reads it back: its value.
class CPropertiesDialogEntry : public IPropertiesDialogSections {
public:
    explicit CPropertiesDialogEntry(int32_t value) : value_(value) {}
    int32_t Value() const override { return value_; }

private:
    int32_t value_;
};

}  // namespace

std::shared_ptr<IPropertiesDialogSections> CPropertiesDialogList::Item(int32_t position) {
    // The value is copied, so an entry handed out earlier does not follow a later Choose.
    return std::make_shared<CPropertiesDialogEntry>(At(position).value);
}

void CPropertiesDialogList::Choose(int32_t position, int32_t value) { At(position).value = value; }

CPropertiesDialogList::Entry& CPropertiesDialogList::At(int32_t position) {
    // With three entries, 1 to 3 pass and 0 or 4 raises.
    if (position < 1 || position > static_cast<int32_t>(entries_.size())) {
        throw RWError(9, "Subscript out of range");
    }
    return entries_[static_cast<size_t>(position - 1)];
}

}  // namespace rw
