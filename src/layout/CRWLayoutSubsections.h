#pragma once

#include <memory>
#include <string>

#include "layout/CRWLayoutSubsectionsIterator.h"
#include "layout/RWLayoutFlatList.h"

namespace rw {

class CRWLayoutSubsectionsFace;
class CRWSubsection;

// A layout's subsections in drawing order: those of the page header and footer in use, of the
// report header and footer and of the group and detail sections. A section that is not visible
// lists none, unless it is one of the document's own page sections; with the document's page
// sections in use, their strips are listed only while the layout's own page section is visible.
// The members stay virtual so that tests can stand in for the list.
class CRWLayoutSubsections : public RWLayoutFlatList, public std::enable_shared_from_this<CRWLayoutSubsections> {
public:
    CRWLayoutSubsections() : RWLayoutFlatList("CRWLayoutSubsections") {}

    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct.
    std::shared_ptr<CRWLayoutSubsectionsFace> Face();
    // Nothing (the miss reported) for an ID that is not listed.
    std::shared_ptr<CRWSubsection> ItemByID(const std::string& id);
    // Nothing (the miss reported) outside 1..Count.
    std::shared_ptr<CRWSubsection> ItemByIndex(int32_t index);
    // Appends the subsection under its ID. Status 3 for a missing strip or an ID already listed.
    void Add(const std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new iterator over the list. Status 3 with `errorInfo` when it cannot be made.
    virtual void GetIterator(std::shared_ptr<CRWLayoutSubsectionsIterator>& iterator, ErrorInfoPtr& errorInfo,
                             RWStatus& status);
    // Rebuilds the list from the layout's bands. Status 3 at the first failure, the list holding
    // what was appended before it.
    void Reset(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the strips of a shown section (one of the document's page sections, or a visible
    // one) in their order. Status 3 at the first failure.
    void ProcessSection(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo, RWStatus& status);

protected:
    RWStatus Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo) override;

private:
    std::weak_ptr<CRWLayoutSubsectionsFace> face_;
};

}  // namespace rw
