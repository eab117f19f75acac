/*
 * Keeps a drop-down list's entries and selection together, telling the form's listeners of changes
 * and raising Click when SetListIndex moves the selection.
 */
#include "platform/forms/CComboBox.h"

#include "platform/forms/CForm.h"
#include "platform/forms/FormErrors.h"

namespace rw {

int32_t CComboBox::AddItem(const std::string& text, int32_t itemData) {
    entries_.push_back({text, itemData});
    Notify(FormProperty::List);
    return ListCount() - 1;
}

void CComboBox::Clear() {
    // An empty list can have no selection, since SetListIndex refuses positions without an entry,
    // so there is nothing to report.
    if (entries_.empty()) return;
    entries_.clear();
    Notify(FormProperty::List);
    // Goes through Change rather than SetListIndex, so the selection is dropped without a Click.
    Change(listIndex_, -1, FormProperty::ListIndex);
}

const CComboBox::Entry& CComboBox::At(int32_t position) const {
    if (position < 0 || position >= ListCount())
        throw RWError(formerrors::InvalidArrayIndex, "The list " + Reference() + " has no entry " + std::to_string(position));
    return entries_[static_cast<size_t>(position)];
}

const std::string& CComboBox::List(int32_t position) const { return At(position).text; }
int32_t CComboBox::ItemData(int32_t position) const { return At(position).itemData; }

void CComboBox::SetItemData(int32_t position, int32_t itemData) {
    // Called for its range check alone; it returns a const entry, which could not be written.
    At(position);
    Change(entries_[static_cast<size_t>(position)].itemData, itemData, FormProperty::List);
}

void CComboBox::SetListIndex(int32_t position) {
    if (position < -1 || position >= ListCount())
        throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: the list " + Reference() + " has no entry " + std::to_string(position));
    if (Change(listIndex_, position, FormProperty::ListIndex) && Form()) Form()->Events().RaiseClick(*this);
}

std::string CComboBox::ShownText() const { return listIndex_ < 0 ? std::string() : List(listIndex_); }

}  // namespace rw
