#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "layout/RWSectionType.h"
#include "reportwriting/server/ServerConstants.h"
#include "platform/xml/XMLDOMElement.h"

// What the band classes share: the document they are bound to, new children in the object
// registry, lookups of children and of elements below an element.
namespace rw {

// The document a band object is bound to; 91 before Construct or after Terminate.
inline CRWDocument& RWBoundDocument(CRWDocument* document) {
    if (!document) throw RWError::MissingObject("document");
    return *document;
}

// A new `Model` constructed with `id` (empty: a new one) and `args`, registered as the last child
// of `parentId`. Null, with `errorInfo`, when either step fails.
template <class Model, class... Args>
std::shared_ptr<Model> RWNewChild(CRWDocument& document, const std::string& parentId, const std::string& id,
                                  ErrorInfoPtr& errorInfo, Args&&... args) {
    auto made = std::make_shared<Model>();
    if (RWCallFailed(errorInfo, *made, &Model::Construct, document, id, std::forward<Args>(args)...) ||
        RWCallFailed(errorInfo, *RWRequire(document.Storage(), "object registry"), &CRWStorage::Add1,
                     std::shared_ptr<IRWObject>(made), parentId))
        return nullptr;
    return made;
}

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

// The registry parent of `id` as `T` when it has that object type; null otherwise, and null for an
// object not bound to a document.
template <class T>
std::shared_ptr<T> RWParentOfType(CRWDocument* document, const std::string& id, RWObjectType type) {
    if (!document || !document->Storage()) return nullptr;
    const auto parent = document->Storage()->GetParent(id);
    return parent && parent->ObjectType() == type ? QueryInterface<T>(parent) : nullptr;
}

// The nearest registry ancestor of `id` as `T` with that object type, kept in `cache` once found.
template <class T>
std::shared_ptr<T> RWCachedAncestor(std::weak_ptr<T>& cache, CRWDocument* document, const std::string& id,
                                    RWObjectType type) {
    if (auto cached = cache.lock()) return cached;
    if (!document || !document->Storage()) return nullptr;
    auto found = QueryInterface<T>(document->Storage()->GetAncestor(id, type));
    cache = found;
    return found;
}

// Every child section of `ownerId`, in order; none for an object not bound to a document. A
// teardown walks these rather than one section per kind, so that a second section of a kind that a
// definition gave a body or a level does not stay registered once its owner is gone.
inline std::vector<std::shared_ptr<CRWSection>> RWSectionsOf(CRWDocument* document, const std::string& ownerId) {
    return document && document->Storage() ? document->Storage()->Sections(ownerId)
                                            : std::vector<std::shared_ptr<CRWSection>>{};
}

// The child section of `ownerId` of that kind; null when there is none.
inline std::shared_ptr<CRWSection> RWSectionOf(CRWDocument* document, const std::string& ownerId, RWSectionType kind) {
    return document && document->Storage() ? document->Storage()->FindSection(ownerId, kind) : nullptr;
}

}  // namespace rw
