/*
 * Finds one level's live element list by walking down from the document's outermost group-by
 * information until a node's key equals the level's COMKey. Construct must come first, because the
 * lookups use the document and level ID it stores. Elements supplies the starting node;
 * FindGroupByElements walks and reports its own failures, so Elements returns whatever list it
 * left.
 */
#include "layout/CRWGroupElements.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWGroup.h"
#include "layout/RWBandLookups.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace {

// The name the finder's trace lines and reports have always carried.
constexpr const char* kClass = "CRWGroupByElements";

}  // namespace

void CRWGroupElements::Construct(CRWDocument& document, const std::string& groupId, ErrorInfoPtr& errorInfo,
                                 RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        groupId_ = groupId;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWGroup> CRWGroupElements::Group() {
    // Held weakly because the level owns this finder through a shared pointer; an owning pointer
    // here would close a cycle.
    if (auto held = group_.lock()) return held;
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    auto found = QueryInterface<CRWGroup>(storage.GetObject(groupId_));
    group_ = found;
    return found;
}

std::shared_ptr<IElementList> CRWGroupElements::Elements() {
    return TracedReportAndSwallow(kClass, "Elements", std::shared_ptr<IElementList>(), [&] {
        const auto instance = RWRequire(RWBoundDocument(document_).VKBDocumentInstance(), "document instance");
        std::shared_ptr<IElementList> list;
        FindGroupByElements(instance->GroupByInformation(), list);
        return list;
    });
}

// Loops rather than recursing: a chain of any depth costs constant stack.
void CRWGroupElements::FindGroupByElements(const std::shared_ptr<IGroupByInformation>& node,
                                           std::shared_ptr<IElementList>& list) {
    list = TracedReportAndSwallow(kClass, "FindGroupByElements", std::shared_ptr<IElementList>(), [&] {
        const std::string key = RWRequire(Group(), "group level")->COMKey();
        // For a level keyed C under outer levels A and B, the walk steps through two current
        // elements and stops at the third node.
        for (auto at = node;; at = RWRequire(at->CurrentElement(), "current element")->GroupByInformation(nullptr)) {
            if (RWRequire(at, "group-by information")->Key() == key)
                return RWRequire(QueryInterface<IElementList>(at), "element list");
        }
    });
}

void CRWGroupElements::Terminate() {
    document_ = nullptr;
    group_.reset();
}

}  // namespace rw
