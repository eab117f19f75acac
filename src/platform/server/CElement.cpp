/*
 * Finds the level below an element by handing its key back to the level the element belongs to.
 */
#include "platform/server/CElement.h"

#include "platform/server/CGroupByInformation.h"

namespace rw::server {

std::shared_ptr<IGroupByInformation> CElement::GroupByInformation(const UnknownPtr&) const {
    return level_->Inner(key_);
}

}  // namespace rw::server
