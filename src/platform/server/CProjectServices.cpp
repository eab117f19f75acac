/*
 * Hands out the project's property sets by number, making each on first request and keeping it, so
 * later callers share the same set.
 */
#include "platform/server/CProjectServices.h"

#include <string>

#include "platform/server/ServerCommon.h"
#include "platform/server/ServerPropertySchema.h"

namespace rw::server {

std::shared_ptr<IPropertySet> CProjectServices::PropertySet(int32_t number) {
    const auto found = sets_.find(number);
    if (found != sets_.end()) return found->second;
    // Only this public call refuses unknown numbers; Set makes an empty set for them, which this
    // call then finds and returns.
    if (!FindProjectSchemaSet(number)) {
        Fail(failures::BadIndex, "The project has no property set " + std::to_string(number));
    }
    return Set(number);
}

std::shared_ptr<CPropertySet> CProjectServices::Set(int32_t number) {
    auto& set = sets_[number];
    if (!set) {
        const SchemaSet* schema = FindProjectSchemaSet(number);
        set = schema ? std::make_shared<CPropertySet>(*schema)
                     : std::make_shared<CPropertySet>(std::string(), std::string());
    }
    return set;
}

}  // namespace rw::server
