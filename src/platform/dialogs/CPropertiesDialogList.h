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

private:
    std::vector<Entry> entries_;
};

}  // namespace rw
