#pragma once

#include <memory>
#include <string>

#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "platform/xml/XMLDOMElement.h"

// Lookups the band classes share: children in the object registry and elements below an element.
namespace rw {

// The first registry child of `id` with that object type; null when there is none.
inline std::shared_ptr<IRWObject> RWFirstChildOfType(CRWStorage& storage, const std::string& id, RWObjectType type) {
    const auto children = storage.GetChildren(id);
    while (children->MoveNext()) {
        auto object = QueryInterface<IRWObject>(children->Current());
        if (object && object->ObjectType() == type) return object;
    }
    return nullptr;
}

// The first element named `name` below `element`; a null element when there is none.
inline XMLDOMElement RWFirstElementBelow(const XMLDOMElement& element, const char* name) {
    const auto found = element.GetElementsByTagName(name);
    return found.empty() ? XMLDOMElement() : found.front();
}

}  // namespace rw
