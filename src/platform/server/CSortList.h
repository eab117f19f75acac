#pragma once

#include <memory>
#include <vector>

#include "platform/server/CSortEntry.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// The sort entries of a group-by level or of a detail strip's field group, in order.
class CSortList : public ISortList {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
    std::shared_ptr<ISortSource> Item(int32_t position) const override;
    void Clear() override { entries_.clear(); }
    std::shared_ptr<ISortSource> Add(int32_t sortType, int32_t reserved) override;

    const std::vector<std::shared_ptr<CSortEntry>>& Entries() const { return entries_; }
    std::shared_ptr<CSortEntry> Append(int32_t sortType);

private:
    std::vector<std::shared_ptr<CSortEntry>> entries_;
};

}  // namespace rw::server
