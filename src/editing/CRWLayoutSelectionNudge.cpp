#include <cmath>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/IRWField.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/NotificationLock.h"
#include "tracking/UndoGroup.h"
#include "tracking/WalkThenSummarise.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutSelection";

// What a nudge and a resize caption their step with and announce.
struct ShiftKind {
    const char* procedure;
    int32_t oneCaption;  // message ids of the undo step for one field and for several
    int32_t severalCaption;
    int32_t horizontalProperty;
    int32_t verticalProperty;
};

constexpr ShiftKind kNudge{"Nudge", 2482, 2481, 70, 187};
constexpr ShiftKind kResize{"Resize", 2478, 2480, 214, 57};

}  // namespace

void CRWLayoutSelection::Nudge(bool horizontal, double distance, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, kNudge.procedure, errorInfo, status, [&] {
        // Refusals, not failures: the host turns the bare status into its own error.
        if (mode_ != RWSelectionMode::Fields || distance == 0.0 || !std::isfinite(distance)) return RWStatus::Failed;
        return ShiftSelectedFields(true, horizontal, distance);
    });
}

void CRWLayoutSelection::Resize(bool width, double distance, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, kResize.procedure, errorInfo, status, [&] {
        if (mode_ != RWSelectionMode::Fields || !std::isfinite(distance)) return RWStatus::Failed;
        return ShiftSelectedFields(false, width, distance);
    });
}

RWStatus CRWLayoutSelection::ShiftSelectedFields(bool moves, bool horizontal, double distance) {
    const ShiftKind& kind = moves ? kNudge : kResize;
    CRWDocument& document = Document();
    std::shared_ptr<CRWSelectedFieldsIterator> fields;
    HostCall([&](ErrorInfoPtr& info, RWStatus& status) {
        RWRequire(selected_, "selected fields")->GetIterator(fields, info, status);
    });
    RWRequire(fields, "walk over the selected fields");

    // One read of every field before anything changes: a field that is gone stops the command
    // here, and the clamp needs the selection's extent along the axis.
    double low = 0.0;
    double high = 0.0;
    for (bool first = true; fields->MoveNext(); first = false) {
        const auto field = CurrentField(*fields);
        const double start = horizontal ? field->Left() : field->Top();
        const double end = start + (horizontal ? field->Width() : field->Height());
        low = first || start < low ? start : low;
        high = first || end > high ? end : high;
    }
    double d = distance;
    if (moves) {
        // The far edge is clamped last, so a selection wider than the document keeps its far edge in.
        if (low + d < 0.0) d = -low;
        if (high + d > document.MaxWidth()) d = document.MaxWidth() - high;
    }
    const double dx = horizontal ? d : 0.0;
    const double dy = horizontal ? 0.0 : d;

    std::shared_ptr<CRWFieldsCollection> changed;
    HostCall([&](ErrorInfoPtr& info, RWStatus& status) { document.GetFieldsCollection(changed, info, status); });
    const std::string caption = RWGenerateMacroCaption(Layout(), RWResourceText(kind.oneCaption),
                                                       RWResourceText(kind.severalCaption), true, false, 0);
    UndoGroup group(document.UndoStack(), caption);
    NotificationLock lock(*RWRequire(document.Observers(), "observers of the document"));
    WalkThenSummarise(
        [&] {
            fields->Reset();
            while (fields->MoveNext()) {
                const auto field = CurrentField(*fields);
                if (moves) {
                    field->Move(field->Left() + dx, field->Top() + dy);
                } else {
                    field->Resize(field->Width() + dx, field->Height() + dy);
                }
                HostCall([&](ErrorInfoPtr& info, RWStatus& status) { changed->Add(field->ID(), info, status); });
            }
        },
        [&] {
            lock.Unlock();
            ErrorInfoPtr info;
            RWStatus sent = RWStatus::Failed;
            const int32_t property = horizontal ? kind.horizontalProperty : kind.verticalProperty;
            document.Observers()->OnChangeFieldsProp(changed, property, info, sent);
            group.Close();
        });
    return RWStatus::Done;
}

}  // namespace rw
