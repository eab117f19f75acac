#pragma once

#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IGroupByInformation.h"

namespace rw {

class CRWDocument;
class CRWGroup;

// Finds the elements of one group-by level in the document's live instance: from the outermost
// group-by down along the current element of each level, to the level whose key is the level's.
class CRWGroupElements {
public:
    // Keeps the document and the level's ID. Status 1.
    void Construct(CRWDocument& document, const std::string& groupId, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The level's element list; null, reported, when the walk meets no level of the level's key
    // (a level whose node is not in the instance) or the document has no instance. Never raises.
    std::shared_ptr<IElementList> Elements();
    // The level of the ID, looked up at first use; null once the registry does not hold it.
    std::shared_ptr<CRWGroup> Group();
    // Sets `list` to the first group-by information from `node` down whose key equals the level's
    // key (exact); a walk that runs out of levels is reported and leaves `list` null.
    void FindGroupByElements(const std::shared_ptr<IGroupByInformation>& node, std::shared_ptr<IElementList>& list);
    // Releases the document and the level.
    void Terminate();

private:
    CRWDocument* document_ = nullptr;  // the document owns its registry and so the level
    std::weak_ptr<CRWGroup> group_;
    std::string groupId_;
};

}  // namespace rw
