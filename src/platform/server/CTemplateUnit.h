#pragma once

#include <memory>

#include "reportwriting/server/IServerObject.h"

namespace rw::server {


// One unit of a template: the repository object it stands for.
class CTemplateUnit : public ITemplateUnit {
public:
    explicit CTemplateUnit(std::shared_ptr<IServerObject> object) : object_(std::move(object)) {}
    std::shared_ptr<IServerObject> Object() const override { return object_; }

private:
    std::shared_ptr<IServerObject> object_;
};

}  // namespace rw::server
