/*
 * The setters store a new value first and then have the owning list notify Items; an item without
 * a list changes silently. Selection is not stored here but read from the list's own pointer.
 */
#include "platform/forms/CListItem.h"

#include "platform/forms/CListView.h"

namespace rw {

void CListItem::Changed() const {
    if (list_) list_->Notify(FormProperty::Items);
}

void CListItem::SetText(const std::string& text) {
    if (text_ == text) return;
    text_ = text;
    Changed();
}

void CListItem::SetSmallIcon(int32_t smallIcon) {
    if (smallIcon_ == smallIcon) return;
    smallIcon_ = smallIcon;
    Changed();
}

bool CListItem::Selected() const { return list_ && list_->SelectedItem() == this; }

void CListItem::SetSelected(bool selected) {
    if (!list_) return;
    if (selected) {
        list_->SelectItem(this);
    } else if (Selected()) {
        // Reached only when this item is the selected one, so deselecting never clears another
        // item's selection.
        list_->SelectItem(nullptr);
    }
}

}  // namespace rw
