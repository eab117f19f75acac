#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlatKeyIndex.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

// An ordered list of server objects that the library fills and hands to the server.
class CServerObjectList : public IServerObjectList {
public:
    void Add(const std::shared_ptr<IServerObject>& object) override;
    int32_t Count() const override { return static_cast<int32_t>(objects_.size()); }
    std::shared_ptr<IServerObject> Item(const Variant& index) const override;

private:
    std::vector<std::shared_ptr<IServerObject>> objects_;
    // First of each ID, by folded ID; indexed on the first lookup by ID, so that a list only
    // walked by position never pays for it.
    mutable KeyMap<std::shared_ptr<IServerObject>> byId_;
    mutable std::size_t indexed_ = 0;  // objects_[0, indexed_) are in byId_
};

}  // namespace rw::server
