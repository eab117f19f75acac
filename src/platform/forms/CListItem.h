#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reportwriting/Variant.h"

namespace rw {

class CListView;

// An item of a list view: its key (empty for none), text, small image and tag. An item taken out
// of its list keeps its values and answers position 0.
class CListItem {
public:
    CListItem(CListView* list, std::string key, std::string text, int32_t smallIcon)
        : list_(list), key_(std::move(key)), text_(std::move(text)), smallIcon_(smallIcon) {}

    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int32_t SmallIcon() const { return smallIcon_; }
    void SetSmallIcon(int32_t smallIcon);
    const Variant& Tag() const { return tag_; }
    void SetTag(Variant tag) { tag_ = std::move(tag); }
    // The position in the list, from 1; 0 once removed.
    int32_t Index() const { return list_ ? static_cast<int32_t>(position_ + 1) : 0; }
    CListView* List() const { return list_; }
    bool Selected() const;
    // Marks the item selected (or not) without raising ItemClick.
    void SetSelected(bool selected);

private:
    friend class CListView;
    void Changed() const;

    CListView* list_;
    size_t position_ = 0;
    std::string key_;
    std::string text_;
    int32_t smallIcon_;
    Variant tag_;
};

}  // namespace rw
