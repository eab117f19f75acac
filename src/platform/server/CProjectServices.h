#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/server/CPropertySet.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

// The project's property sets by number (58 the font defaults, 56 the currency defaults).
class CProjectServices : public IProjectServices {
public:
    std::shared_ptr<IPropertySet> PropertySet(int32_t number) override;

    // The set of that number: kept, made from its definition, or else made empty.
    std::shared_ptr<CPropertySet> Set(int32_t number);
    const std::map<int32_t, std::shared_ptr<CPropertySet>>& Sets() const { return sets_; }
    // A set a store file gave, which a save writes back even while it holds nothing (a set that
    // only a reading made is not written): stores of earlier releases hold every set a document
    // had read, <set number="56" />, and open and save back as they were.
    void KeepStored(int32_t number) { stored_.insert(number); }
    bool Stored(int32_t number) const { return stored_.count(number) != 0; }

private:
    std::map<int32_t, std::shared_ptr<CPropertySet>> sets_;
    std::set<int32_t> stored_;
};

}  // namespace rw::server
