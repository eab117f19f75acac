/*
 * Enlarges the layout where selected fields stick out of it, first the heights of subsections,
 * then the required width of the layout. The bottom check gathers the needed heights in one walk
 * over the fields and applies them in a second walk over the subsections, inside an undo group.
 * The width change has no undo group here; a callback left with the document manipulator puts the
 * old widths back when a call falls.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/IRWField.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWSubsection.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kGrowSubsectionsCaption = 1124;

}  // namespace

void CRWLayoutCommands::ExecuteCmdCheckEdges(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdCheckEdges", errorInfo, status, [&] {
        // In other modes there are no fields to measure, and the command counts as done.
        if (Selection().Mode() != RWSelectionMode::Fields) return RWStatus::Done;
        RWStatus checked = RWStatus::Failed;
        CheckBottomEdges(errorInfo, checked);
        // Only Failed stops the command; another status lets the width check run, and the result
        // is then reported as Done.
        if (checked == RWStatus::Failed) return RWStatus::Failed;
        CheckRightEdges(errorInfo, checked);
        return checked == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

void CRWLayoutCommands::CheckBottomEdges(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CheckBottomEdges", errorInfo, status, [&] {
        // The largest overhanging bottom edge per subsection ID; a hashed map keeps the pass linear.
        std::unordered_map<std::string, double> bottoms;
        const auto fields = WalkSelectedFields();
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "selected field");
            const double bottom = field->Top() + field->Height();
            const auto subsection = RWRequire(field->Subsection(), "subsection of the field");
            // A field that ends exactly on the subsection's edge needs no growth. This comparison
            // is exact, unlike the one for the right edge.
            if (bottom <= subsection->Height()) continue;
            const auto [stored, added] = bottoms.try_emplace(subsection->ID(), bottom);
            // try_emplace leaves an existing entry alone, so the larger edge is merged in here.
            // With a height of 100 and fields ending at 120 and 150, the subsection is set once,
            // to 150.
            if (!added) stored->second = std::max(stored->second, bottom);
        }
        // Leaving before the group opens means that no undo step is started when nothing
        // overhangs.
        if (bottoms.empty()) return RWStatus::Done;

        if (!layout_) throw RWError::MissingObject("layout of the commands");
        std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
        HostCall([&](ErrorInfoPtr& walkError, RWStatus& walked) {
            RWRequire(layout_->Subsections(), "subsections of the layout")->GetIterator(subsections, walkError, walked);
        });
        RWRequire(subsections, "walk over the subsections");
        // The heights go in the layout's own order, so undo and the notifications follow the page.
        UndoGroup group(Document().UndoStack(), RWResourceText(kGrowSubsectionsCaption));
        while (subsections->MoveNext()) {
            const auto subsection = RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection");
            const auto bottom = bottoms.find(subsection->ID());
            // Subsections without an entry are skipped. Entries exist only for edges beyond the
            // current height, so this pass only grows.
            if (bottom != bottoms.end()) subsection->SetHeight(bottom->second);
        }
        group.Close();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::CheckRightEdges(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "CheckRightEdges", errorInfo, status, [&] {
        if (!layout_) throw RWError::MissingObject("layout of the commands");
        const auto properties = RWRequire(layout_->Properties(), "properties of the layout");
        const double right = Selection().SelectionRight();
        // Agreeing to six places counts as equal, so a width read back from text does not creep.
        if (RWCompareDoubles(right, properties->RequiredWidth()) <= 0) return RWStatus::Done;
        // Both widths are read before the change, because the callback below needs the old values.
        const double width = properties->Width();
        const double required = properties->RequiredWidth();
        // The document's maximum caps the width: with a right edge of 900 and a maximum of 800 it
        // becomes 800, and the field still overhangs.
        properties->SetRequiredWidth(std::min(right, Document().MaxWidth()));
        // No record takes the widths back: a call that falls, the fields taken back, does.
        if (const auto manipulator = Document().DocumentManipulator(false)) {
            // The callback can run after this method has returned, so it holds the numbers by
            // value. The weak pointer keeps it from prolonging the life of the properties; if they
            // are gone, it does nothing.
            manipulator->OnCallFalls([kept = std::weak_ptr<CRWLayoutProperties>(properties), width, required] {
                if (const auto widened = kept.lock()) {
                    widened->SetWidth(width);
                    widened->SetRequiredWidth(required);
                }
            });
        }
        return RWStatus::Done;
    });
}

}  // namespace rw
