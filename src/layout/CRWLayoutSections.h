#pragma once

#include <memory>
#include <string>

#include "layout/CRWLayoutSectionsIterator.h"
#include "layout/RWLayoutFlatList.h"

namespace rw {

class CRWLayoutSectionsFace;

// A layout's sections in drawing order: the page header in use, the report header, the group
// headers outermost first, the detail sections, the group footers innermost first, the report
// footer and the page footer in use. Hidden sections are listed too. The layout rebuilds it
// (Reset) after every change of its bands.
class CRWLayoutSections : public RWLayoutFlatList, public std::enable_shared_from_this<CRWLayoutSections> {
public:
    CRWLayoutSections() : RWLayoutFlatList("CRWLayoutSections") {}

    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct.
    std::shared_ptr<CRWLayoutSectionsFace> Face();
    // Nothing (the miss reported) for an ID that is not listed.
    std::shared_ptr<CRWSection> ItemByID(const std::string& id);
    // Nothing (the miss reported) outside 1..Count.
    std::shared_ptr<CRWSection> ItemByIndex(int32_t index);
    // Appends the section under its ID. Status 3 for a missing section or an ID already listed.
    void Add(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new iterator over the list. Status 1.
    void GetIterator(std::shared_ptr<CRWLayoutSectionsIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Rebuilds the list from the layout's bands. Status 3 at the first failure, the list holding
    // what was appended before it.
    void Reset(ErrorInfoPtr& errorInfo, RWStatus& status);

protected:
    RWStatus Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo) override;

private:
    std::weak_ptr<CRWLayoutSectionsFace> face_;
};

}  // namespace rw
