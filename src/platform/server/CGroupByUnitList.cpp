/*
 * Keeps group-by units in the order they were added; Add wraps each object with its unit type, and
 * Item checks positions before indexing.
 */
#include "platform/server/CGroupByUnitList.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IGroupByUnit> CGroupByUnitList::Item(int32_t position) const {
    return units_[CheckPosition(position, units_.size(), "The group-by level")];
}

void CGroupByUnitList::Add(std::shared_ptr<IServerObject> object, int32_t unitType) {
    units_.push_back(std::make_shared<CGroupByUnit>(std::move(object), unitType));
}

}  // namespace rw::server
