#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/CControl.h"

namespace rw {

// A drop-down list without free text: entries with a number each (item data), and the selected
// entry, -1 for none. Choosing another entry, by code or by the user, raises Click. A position
// that is not an entry raises 381 (380 for the selection), changing nothing.
class CComboBox : public CControl {
public:
    explicit CComboBox(std::string name, int16_t index = -1)
        : CControl(std::move(name), ControlKind::ComboBox, index) {}

    // Appends an entry and answers its position.
    int32_t AddItem(const std::string& text, int32_t itemData = 0);
    // Empties the list; nothing is selected after it.
    void Clear();
    int32_t ListCount() const { return static_cast<int32_t>(entries_.size()); }
    const std::string& List(int32_t position) const;
    int32_t ItemData(int32_t position) const;
    void SetItemData(int32_t position, int32_t itemData);

    int32_t ListIndex() const { return listIndex_; }
    void SetListIndex(int32_t position);
    std::string ShownText() const override;

private:
    struct Entry {
        std::string text;
        int32_t itemData;
    };
    const Entry& At(int32_t position) const;

    std::vector<Entry> entries_;
    int32_t listIndex_ = -1;
};

}  // namespace rw
