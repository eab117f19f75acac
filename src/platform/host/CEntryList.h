#pragma once

#include <string>

#include "core/InlineVector.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/RWError.h"

namespace rw {

// The object, property-id and id lists: entries appended in order, read back by 1-based position.
// A notification's list names one object or property, so the first two are held in place.
template <class Interface, class Entry, class Param = const Entry&>
class CEntryList : public Interface {
public:
    void Add(Param entry) override { entries_.push_back(entry); }
    int32_t Count() override { return static_cast<int32_t>(entries_.size()); }
    Entry Item(int32_t index) override {
        if (index < 1 || index > Count()) {
            throw RWError(errors::SubscriptOutOfRange,
                          "No list entry at position " + std::to_string(index));
        }
        return entries_[static_cast<size_t>(index) - 1];
    }

private:
    InlineVector<Entry, 2> entries_;
};

using CObjectList = CEntryList<IObjectList, UnknownPtr>;
using CPropertyIdList = CEntryList<IPropertyIdList, int32_t, int32_t>;
using CIdList = CEntryList<IIdList, std::string>;

}  // namespace rw
