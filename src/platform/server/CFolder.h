#pragma once

#include <memory>
#include <vector>

#include "reportwriting/server/IServerObject.h"

namespace rw::server {

// A folder of the repository: the objects filed in it, in filing order.
class CFolder : public IFolder {
public:
    void File(std::shared_ptr<IServerObject> object) { objects_.push_back(std::move(object)); }
    const std::vector<std::shared_ptr<IServerObject>>& Objects() const { return objects_; }

private:
    std::vector<std::shared_ptr<IServerObject>> objects_;
};

}  // namespace rw::server
