#pragma once

#include <memory>
#include <string>

#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "core/modRWCommon.h"
#include "layout/RWSectionType.h"
#include "reportwriting/server/ServerConstants.h"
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

// The key of the first child of the content node `parentKey` whose node is a band of `kind`; a
// missing parent or child raises 91.
inline std::string RWChildSectionKey(const IRWServerDocument& document, const std::string& parentKey,
                                     RWSectionType kind) {
    ErrorInfoPtr errorInfo;
    std::shared_ptr<IDefinitionNode> parent;
    RWFindVKBNode(document, server::kTreeContent, parentKey, parent, errorInfo);
    const int32_t code = kSectionTypeRows[static_cast<int32_t>(kind)].serverCode;
    for (auto child = RWRequire(parent, "band node")->FirstChild(); child; child = child->NextSibling()) {
        const auto face = QueryInterface<ISectionNode>(child->Definition());
        if (face && face->SectionType() == code) return child->NodeKey();
    }
    throw RWError::MissingObject("section node");
}

}  // namespace rw
