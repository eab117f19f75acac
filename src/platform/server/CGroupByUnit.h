/*
 * Pairs a server object with the number of its unit type. Both are set at construction and only
 * read afterwards, and the unit shares ownership of the object, which therefore lives at least as
 * long as the unit.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {


// One object a group-by level groups by.
class CGroupByUnit : public IGroupByUnit {
public:
    CGroupByUnit(std::shared_ptr<IServerObject> object, int32_t unitType)
        : object_(std::move(object)), unitType_(unitType) {}

    std::shared_ptr<IServerObject> Object() const override { return object_; }
    int32_t GroupByUnitType() const override { return unitType_; }

private:
    std::shared_ptr<IServerObject> object_;
    int32_t unitType_;
};

}  // namespace rw::server
