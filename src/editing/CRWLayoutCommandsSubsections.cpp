/*
 * Offers and runs the adding of a subsection before or after the selected one. The query rules out
 * sections of the Detail type; the command hands the work to the section's own subsection list and
 * returns that list's status.
 */
#include <memory>

#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";

}  // namespace

void CRWLayoutCommands::QueryCmdAddSubsection(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdAddSubsection", errorInfo, status, [&] {
        // Without a selected subsection, enabled keeps the value the caller passed in.
        if (const auto subsection = Selection().SelectedSubsection()) {
            enabled = RWRequire(subsection->Section(), "section")->SectionType() != RWSectionType::Detail;
        }
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdAddSubsection(bool after, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdAddSubsection", errorInfo, status, [&] {
        const auto subsection = RWRequire(Selection().SelectedSubsection(), "selected subsection");
        CRWSubsections& subsections =
            *RWRequire(RWRequire(subsection->Section(), "section")->Subsections(), "subsections");
        std::shared_ptr<CRWSubsection> added;
        // Starts as Failed, so only a status set by the list can report success. The new
        // subsection comes back in added, which is not used further here.
        RWStatus made = RWStatus::Failed;
        if (after) {
            subsections.AddAfter(subsection->ID(), added, errorInfo, made);
        } else {
            subsections.AddBefore(subsection->ID(), added, errorInfo, made);
        }
        return made;
    });
}

}  // namespace rw
