/*
 * Keeps a list's items in order, with a key index and raw pointers to the selected, scrolled-to
 * and edited item. The vector owns the items, so removing or clearing passes each one through
 * Forget first, which drops the index entry and the pointers to it. Each item caches its position,
 * so inserting and removing renumber from the place of the change. Clicks and finished edits raise
 * events on the form, whose handlers may alter the list before control returns.
 */
#include "platform/forms/CListView.h"

#include "platform/com/FoldedKey.h"
#include "platform/com/modTextRules.h"
#include "platform/forms/CForm.h"
#include "platform/forms/FormErrors.h"

namespace rw {

CListView::~CListView() {
    // Items are shared, so one may outlive the list; with a null list_ it no longer calls into it.
    for (const auto& item : items_) item->list_ = nullptr;
}

size_t CListView::At(int32_t position, size_t count) const {
    if (position < 1 || static_cast<size_t>(position) > count)
        throw RWError(formerrors::IndexOutOfBounds, "The list " + Reference() + " has no item " + std::to_string(position));
    return static_cast<size_t>(position - 1);
}

CListItem& CListView::AddItem(int32_t position, const std::string& key, const std::string& text, int32_t smallIcon) {
    // An insertion is checked against one more than the count: with 3 items, position 4 gives
    // index 3, the end, and position 5 is refused.
    const size_t at = position == 0 ? items_.size() : At(position, items_.size() + 1);
    std::string folded;
    if (!key.empty()) {
        folded = FoldAscii(key);
        if (byKey_.count(folded)) throw RWError(formerrors::KeyNotUnique, "Key is not unique in collection: " + key);
    }
    auto item = std::make_shared<CListItem>(this, key, text, smallIcon);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    if (!key.empty()) byKey_.emplace(std::move(folded), item.get());
    Renumber(at);
    Notify(FormProperty::Items);
    return *item;
}

void CListView::RemoveItem(int32_t position) {
    const size_t at = At(position, items_.size());
    const auto item = items_[at];
    const bool wasSelected = selected_ == item.get();
    if (wasSelected) selected_ = nullptr;  // told once, below, with its successor
    Forget(*item);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(at);
    Notify(FormProperty::Items);
    if (!wasSelected) return;
    if (items_.empty()) {
        // selected_ is already null, so Change would see no difference; the notice is sent
        // directly.
        Notify(FormProperty::SelectedItem);
    } else {
        // Removing item 2 of 3 gives at 1 and selects the former third; removing item 3 gives at
        // 2, held to 1, the new last.
        SelectItem(items_[std::min(at, items_.size() - 1)].get());
    }
}

void CListView::ClearItems() {
    if (items_.empty()) return;
    for (const auto& item : items_) Forget(*item);
    items_.clear();
    byKey_.clear();
    Notify(FormProperty::Items);
}

// Takes the item out of every reference the list keeps; its key and position go with it.
void CListView::Forget(CListItem& item) {
    if (!item.key_.empty()) {
        const auto found = byKey_.find(FoldedKey(item.key_).View());
        if (found != byKey_.end()) byKey_.erase(found);
    }
    if (selected_ == &item) SelectItem(nullptr);
    if (scrolled_ == &item) scrolled_ = nullptr;
    if (editing_ == &item) Change(editing_, static_cast<CListItem*>(nullptr), FormProperty::LabelEdit);
    // Cleared last, so the item still belongs to the list while the changes above are reported.
    item.list_ = nullptr;
}

void CListView::Renumber(size_t from) {
    // An insertion or removal at from leaves earlier positions as they were; when from equals the
    // size nothing is left to number.
    for (size_t position = from; position < items_.size(); ++position) items_[position]->position_ = position;
}

CListItem& CListView::Item(int32_t position) { return *items_[At(position, items_.size())]; }

CListItem* CListView::FindItem(std::string_view key) {
    if (key.empty()) return nullptr;
    const auto found = byKey_.find(FoldedKey(key).View());
    return found == byKey_.end() ? nullptr : found->second;
}

CListItem& CListView::ItemByKey(std::string_view key) {
    if (auto* item = FindItem(key)) return *item;
    throw RWError(formerrors::ElementNotFound, "The list " + Reference() + " has no item " + std::string(key));
}

void CListView::SelectItem(CListItem* item) {
    // A removed item has a null list_, so it is refused just like one from another list.
    if (item && item->list_ != this) throw RWError(errors::InvalidProcedureCall, "The item is not in the list " + Reference());
    Change(selected_, item, FormProperty::SelectedItem);
}

void CListView::ClickItem(int32_t position) {
    const auto item = items_[At(position, items_.size())];  // kept alive should the handler remove it
    SelectItem(item.get());
    if (Form()) Form()->Events().RaiseItemClick(*this, *item);
}

void CListView::EnsureVisible(CListItem& item) {
    if (item.list_ != this) throw RWError(errors::InvalidProcedureCall, "The item is not in the list " + Reference());
    Change(scrolled_, &item, FormProperty::VisibleItem);
}

void CListView::StartLabelEdit() {
    if (!selected_) throw RWError(errors::InvalidProcedureCall, "The list " + Reference() + " has no selected item to edit");
    Change(editing_, selected_, FormProperty::LabelEdit);
}

void CListView::EndLabelEdit(const std::string& newText) {
    if (!editing_) throw RWError(errors::InvalidProcedureCall, "No item of the list " + Reference() + " is being edited");
    // position_ leads from the raw pointer back to the owning shared_ptr, which relies on Renumber
    // having run after each insertion and removal.
    const auto item = items_[editing_->position_];  // kept alive should the handler remove it
    // Editing ends before the event, so the handler finds none running and may start another.
    Change(editing_, static_cast<CListItem*>(nullptr), FormProperty::LabelEdit);
    int16_t cancel = 0;
    std::string text = newText;
    if (Form()) Form()->Events().RaiseAfterLabelEdit(*this, cancel, text);
    // The handler may have removed the item.
    if (cancel == 0 && item->list_ == this) item->SetText(text);
}

void CListView::AddColumn(float width) {
    if (width < 0) throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a width is never negative");
    columns_.push_back(width);
    Notify(FormProperty::ColumnWidth);
}

float CListView::ColumnWidth(int32_t column) const { return columns_[At(column, columns_.size())]; }

void CListView::SetColumnWidth(int32_t column, float width) {
    // The column is checked first: a missing one raises 35600 even when the width is negative too.
    const size_t at = At(column, columns_.size());
    if (width < 0) throw RWError(formerrors::InvalidPropertyValue, "Invalid property value: a width is never negative");
    Change(columns_[at], width, FormProperty::ColumnWidth);
}

}  // namespace rw
