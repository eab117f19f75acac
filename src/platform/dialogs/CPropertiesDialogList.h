#pragma once

#include <string>
#include <vector>

#include "reportwriting/IPropertiesDialog.h"

namespace rw {

// A choice list of the properties dialog stand-in; the script reads its entries.
class CPropertiesDialogList : public IPropertiesDialogList {
public:
    struct Entry {
        std::string text;
        int32_t value;
    };

    void Add(const std::string& text, int32_t value) override { entries_.push_back({text, value}); }
    std::shared_ptr<IPropertiesDialogSections> Item(int32_t position) override;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The user's choice for the entry at a position from 1 (a section shown or hidden); raises 9
    // outside the entries.
    void Choose(int32_t position, int32_t value);

private:
    Entry& At(int32_t position);

    std::vector<Entry> entries_;
};

}  // namespace rw
