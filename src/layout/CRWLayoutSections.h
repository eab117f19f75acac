#pragma once

#include "layout/CRWLayoutSectionsIterator.h"
#include "layout/CRWSection.h"
#include "layout/RWLayoutFlatList.h"

namespace rw {

class CRWLayoutSectionsFace;

// A layout's sections in drawing order: the page header in use, the report header, the group
// headers outermost first, the detail sections, the group footers innermost first, the report
// footer and the page footer in use. Hidden sections are listed too. The layout rebuilds it
// (Reset) after every change of its bands.
class CRWLayoutSections : public RWTypedFlatList<CRWLayoutSections, CRWSection, CRWLayoutSectionsIterator,
                                                 CRWLayoutSectionsFace> {
public:
    CRWLayoutSections() : RWTypedFlatList("CRWLayoutSections") {}

    // Rebuilds the list from the layout's bands. Status 3 at the first failure, the list holding
    // what was appended before it.
    void Reset(ErrorInfoPtr& errorInfo, RWStatus& status);

protected:
    RWStatus Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo) override;
};

}  // namespace rw
