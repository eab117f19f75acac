#pragma once

#include "layout/CRWLayoutSubsectionsIterator.h"
#include "layout/CRWSubsection.h"
#include "layout/RWLayoutFlatList.h"

namespace rw {

class CRWLayoutSubsectionsFace;
class CRWSection;

// A layout's subsections in drawing order: those of the page header and footer in use, of the
// report header and footer and of the group and detail sections. A section that is not visible
// lists none, unless it is one of the document's own page sections; with the document's page
// sections in use, their strips are listed only while the layout's own page section is visible.
// The members stay virtual so that tests can stand in for the list.
class CRWLayoutSubsections : public RWTypedFlatList<CRWLayoutSubsections, CRWSubsection,
                                                    CRWLayoutSubsectionsIterator, CRWLayoutSubsectionsFace> {
public:
    CRWLayoutSubsections() : RWTypedFlatList("CRWLayoutSubsections") {}

    // Rebuilds the list from the layout's bands. Status 3 at the first failure, the list holding
    // what was appended before it.
    void Reset(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the strips of a shown section (one of the document's page sections, or a visible
    // one) in their order. Status 3 at the first failure.
    void ProcessSection(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo, RWStatus& status);

protected:
    RWStatus Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo) override;
};

}  // namespace rw
