#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// One threshold set of a field: the formatting shown when its condition holds.
class IThresholdSet : public virtual IUnknown {
public:
    // The set's formatting; its property sets are reached by name ("FormattingBorder", ...).
    virtual std::shared_ptr<IFormatObject> Format() = 0;
    // Makes this set's content a copy of `source`'s. Fails with InvalidArgument for none and with
    // NoInterface for a set that is not the server's own.
    virtual void CopyFrom(const std::shared_ptr<IThresholdSet>& source) = 0;
    // The set's 1-based position in its list.
    virtual int32_t Index() const = 0;
    // Whether the server applies the set; a new set is enabled.
    virtual bool IsEnabled() const = 0;
};

// An ordered list of threshold sets, numbered from 1. Sets are only ever added.
class IThresholdSetList : public virtual IUnknown {
public:
    virtual int32_t Count() const = 0;
    // Fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<IThresholdSet> Item(int32_t position) const = 0;
    // Appends a new empty set and answers it; `reserved` is passed as 0.
    virtual std::shared_ptr<IThresholdSet> Add(int32_t reserved) = 0;
};

// What holds a threshold-set list: a field of a field group, and the root of the content tree,
// whose list is the pool that clipboard and undo payloads copy threshold sets into.
class IThresholdSetOwner : public virtual IUnknown {
public:
    // The list, made empty on first use.
    virtual std::shared_ptr<IThresholdSetList> ThresholdSets() = 0;
    // Replaces the list; fails with NoInterface for a list that is not the server's own and with
    // InvalidArgument for none.
    virtual void SetThresholdSets(const std::shared_ptr<IThresholdSetList>& list) = 0;
};

// A grid/graph template's entries that carry threshold sets of their own, in order.
class IThresholdEntries : public virtual IUnknown {
public:
    // Empty while the template has none; fails with ObjectNotFound once the template was deleted.
    virtual std::vector<std::shared_ptr<IThresholdSetOwner>> ThresholdEntries() = 0;
};

}  // namespace rw
