/*
 * Flattens a layout's bands into one list of their strips. Reset visits the page header, report
 * header, group levels, report footer and page footer; the page and report sections pass through
 * Collect to ProcessSection, which appends a section's strips or skips the section.
 */
#include "layout/CRWLayoutSubsections.h"

#include "core/CRWDocument.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsectionsFace.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"

namespace rw {

void CRWLayoutSubsections::ProcessSection(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    status = Trapped(ClassName(), "ProcessSection", errorInfo, [&] {
        auto& shown = *RWRequire(section, "section");
        // A shared section is not tested here, because Reset has already judged it by the layout's
        // own page section.
        if (!shown.IsShared() && !shown.Visible()) return RWStatus::Done;
        const auto subsections = shown.Subsections();
        if (!subsections) return RWStatus::Done;  // a section never read has no strips
        const auto strips = subsections->GetIterator();
        while (strips->MoveNext()) Append(strips->Current());
        return RWStatus::Done;
    });
}

RWStatus CRWLayoutSubsections::Collect(const std::shared_ptr<CRWSection>& section, ErrorInfoPtr& errorInfo) {
    // Starts as Failed, so a call that never sets the status counts as a failure.
    RWStatus status = RWStatus::Failed;
    ProcessSection(section, errorInfo, status);
    return status;
}

void CRWLayoutSubsections::Reset(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(ClassName(), "Reset", errorInfo, status, [&] {
        Restart();
        auto& layout = Layout();
        const bool master = RWRequire(layout.Properties(), "layout properties")->UseMasterPageHeaderFooter();
        // The document's page sections are shown in a layout only while its own are visible.
        const auto page = [&](RWSectionType type) {
            // With the master sections in use and the layout's own header hidden, this answers
            // Done without listing anything, and the build goes on to the report header.
            const auto own = type == RWSectionType::PageHeader ? layout.PageHeader() : layout.PageFooter();
            if (master && !RWRequire(own, "page section")->Visible()) return RWStatus::Done;
            return Collect(ShownPageSection(type), errorInfo);
        };
        // The && chain fixes the drawing order and stops at the first failure: if the report
        // header fails, neither the groups nor the footers are tried.
        const bool built = page(RWSectionType::PageHeader) != RWStatus::Failed &&
                           Collect(layout.ReportHeader(), errorInfo) != RWStatus::Failed &&
                           !RWCallFailed(errorInfo, *this, &RWLayoutFlatList::ProcessObject,
                                         std::shared_ptr<IRWObject>(RWRequire(layout.Groups(), "group levels"))) &&
                           Collect(layout.ReportFooter(), errorInfo) != RWStatus::Failed &&
                           page(RWSectionType::PageFooter) != RWStatus::Failed;
        return built ? RWStatus::Done : RWStatus::Failed;
    });
}

}  // namespace rw
