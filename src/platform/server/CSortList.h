#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/server/CSortEntry.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw::server {

// The sort entries of a group-by level or of a detail strip's field group, in order. Written in
// place (Clear, Add), the list is held whole as it stands (InPlaceWrites): its entries, not what an
// entry holds, which only an entry just added is given.
class CSortList : public ISortList, public std::enable_shared_from_this<CSortList> {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
    std::shared_ptr<ISortSource> Item(int32_t position) const override;
    void Clear() override;
    std::shared_ptr<ISortSource> Add(int32_t sortType, int32_t reserved) override;

    const std::vector<std::shared_ptr<CSortEntry>>& Entries() const { return entries_; }
    std::shared_ptr<CSortEntry> Append(int32_t sortType);

private:
    void HoldAsItStands();

    std::vector<std::shared_ptr<CSortEntry>> entries_;
    uint64_t heldEra_ = 0;  // the era it was last held in
};

}  // namespace rw::server
