#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/CControlList.h"
#include "platform/server/CFieldNodeList.h"
#include "platform/server/CGroupByUnitList.h"
#include "platform/server/CServerObject.h"
#include "platform/server/CSortList.h"
#include "platform/server/CThresholdSetList.h"

namespace rw::server {

// What a definition node holds beyond its place in the tree and its formats. A band's
// subsections hold none of it, so a node makes this block when something is first set and keeps
// only a pointer: a node stays a few cache lines, which a large batch removal reads and lets go.
struct NodeExtras {
    std::string name;
    int32_t pageByStyle = 0;
    std::string currentElement;
    std::string currentNodeKey;
    UnknownPtr content;
    std::shared_ptr<CGroupByUnitList> units;
    std::shared_ptr<CFieldNodeList> fields;
    std::shared_ptr<CSortList> sorts;
    std::shared_ptr<CControlList> controls;
    std::shared_ptr<IServerObject> templateObject;
    std::shared_ptr<IServerObject> linkedTemplate;
    CThresholdSetSlot thresholds;
};

}  // namespace rw::server
