#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/forms/CControl.h"
#include "platform/forms/CListItem.h"

namespace rw {

// A list view in report style: items with keys (hashed, without regard to ASCII case, unique
// when given), one selected item at most, columns with widths, and editing of an item's text
// that code starts and the user ends. Positions count from 1. A position that is not there
// raises 35600, a key that is not there 35601, a key already there 35602; nothing changes then.
class CListView : public CControl {
public:
    explicit CListView(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::ListView, index) {}
    ~CListView() override;

    // Inserts an item at `position` (0 or one past the last appends) and answers it.
    CListItem& AddItem(int32_t position, const std::string& key, const std::string& text, int32_t smallIcon = 0);
    // Removes the item at `position`. When it was selected, the item now at its place (else the
    // new last) is selected instead.
    void RemoveItem(int32_t position);
    void ClearItems();
    int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
    CListItem& Item(int32_t position);
    CListItem& ItemByKey(std::string_view key);
    // The item under `key`, or null.
    CListItem* FindItem(std::string_view key);

    CListItem* SelectedItem() const { return selected_; }
    // Marks `item` (an item of this list, or null for none) selected; raises no event.
    void SelectItem(CListItem* item);
    // The user's click on the item at `position`: it is selected and ItemClick is raised.
    void ClickItem(int32_t position);
    // Scrolls `item` into view; ScrolledItem is the item last scrolled to.
    void EnsureVisible(CListItem& item);
    CListItem* ScrolledItem() const { return scrolled_; }

    // Starts editing the selected item's text; 5 when no item is selected.
    void StartLabelEdit();
    CListItem* EditingItem() const { return editing_; }
    // Ends the editing with the user's text: AfterLabelEdit decides, and unless it cancels, the
    // item takes the text as it came back. 5 when no editing runs.
    void EndLabelEdit(const std::string& newText);

    void AddColumn(float width);
    float ColumnWidth(int32_t column) const;
    void SetColumnWidth(int32_t column, float width);

    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide) { Change(hideSelection_, hide, FormProperty::HideSelection); }

private:
    friend class CListItem;
    struct TransparentHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    void Renumber(size_t from);
    void Forget(CListItem& item);
    size_t At(int32_t position, size_t count) const;

    std::vector<std::shared_ptr<CListItem>> items_;
    std::unordered_map<std::string, CListItem*, TransparentHash, std::equal_to<>> byKey_;  // folded keys
    CListItem* selected_ = nullptr;
    CListItem* scrolled_ = nullptr;
    CListItem* editing_ = nullptr;
    std::vector<float> columns_;
    bool hideSelection_ = true;
};

}  // namespace rw
