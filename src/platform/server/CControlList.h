#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/CServerObject.h"
#include "platform/server/OrderedChildren.h"
#include "reportwriting/Variant.h"

namespace rw::server {

// One control of a control node: the selector itself (the first) or one of its targets.
struct CControl : OrderedSlot {
    const std::string& Key() const { return key; }

    std::string key;
    int32_t kind = 1;
    int32_t index = -1;
    std::shared_ptr<IServerObject> target;
    Variant value;
    std::string name;
    std::shared_ptr<CFormatObject> format;
};

// The controls of a control node in order, found by key in constant time.
using CControlList = KeyedOrderedList<CControl>;

}  // namespace rw::server
