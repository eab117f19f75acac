/*
 * Rebuilds a layout's flat section list by appending its bands in drawing order. Reset adds the
 * page and report sections itself and hands the group levels to ProcessObject of the base list,
 * while Collect appends the one section it is given.
 */
#include "layout/CRWLayoutSections.h"

#include "core/CRWDocument.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSectionsFace.h"
#include "layout/CRWSection.h"

namespace rw {

RWStatus CRWLayoutSections::Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr&) {
    Append(section);
    return RWStatus::Done;
}

void CRWLayoutSections::Reset(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(ClassName(), "Reset", errorInfo, status, [&] {
        Restart();
        auto& layout = Layout();
        Append(ShownPageSection(RWSectionType::PageHeader));
        Append(layout.ReportHeader());
        // A failure here returns before either footer is appended.
        if (RWCallFailed(errorInfo, *this, &RWLayoutFlatList::ProcessObject,
                         std::shared_ptr<IRWObject>(RWRequire(layout.Groups(), "group levels"))))
            return RWStatus::Failed;
        Append(layout.ReportFooter());
        Append(ShownPageSection(RWSectionType::PageFooter));
        return RWStatus::Done;
    });
}

}  // namespace rw
