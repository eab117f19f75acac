#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/server/CGroupByUnit.h"
#include "platform/server/CSortList.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// The units of a group-by section node, sharing the node's sort list.
class CGroupByUnitList : public IGroupByUnitList {
public:
    explicit CGroupByUnitList(std::shared_ptr<CSortList> sorts) : sorts_(std::move(sorts)) {}

    int32_t Count() const override { return static_cast<int32_t>(units_.size()); }
    std::shared_ptr<IGroupByUnit> Item(int32_t position) const override;
    std::shared_ptr<ISortList> Sorts() override { return sorts_; }

    void Add(std::shared_ptr<IServerObject> object, int32_t unitType);
    // Takes the last unit back.
    void RemoveLast() { units_.pop_back(); }
    const std::vector<std::shared_ptr<CGroupByUnit>>& Units() const { return units_; }

private:
    std::vector<std::shared_ptr<CGroupByUnit>> units_;
    std::shared_ptr<CSortList> sorts_;
};

}  // namespace rw::server
