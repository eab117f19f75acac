#pragma once

#include <cstdint>
#include <map>
#include <memory>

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

private:
    std::map<int32_t, std::shared_ptr<CPropertySet>> sets_;
};

}  // namespace rw::server
