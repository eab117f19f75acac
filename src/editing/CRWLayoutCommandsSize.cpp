/*
 * Matches the selected fields to the smallest or largest width or height among them, or snaps them
 * to the document grid. The queries ask AnyFieldToSize whether there is anything to match. Both
 * matching commands end in SizeToReference, which walks the selection once to find the reference
 * size and a second time to apply it. A command's changes sit in one UndoGroup, so they form a
 * single undo step.
 */
#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/IRWField.h"
#include "fields/RWFieldType.h"
#include "fields/simple/CRWFieldLine.h"
#include "formatting/CRWDocumentProperties.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kSizeToGridCaption = 2708;
constexpr int32_t kHorizontalLine = 0;
constexpr int32_t kVerticalLine = 1;

constexpr int32_t kNarrowestCaption = 986;
constexpr int32_t kShortestCaption = 987;
constexpr int32_t kTallestCaption = 988;
constexpr int32_t kWidestCaption = 989;

// A width command passes over vertical lines and a height command over horizontal ones: a line's
// extent across it is no size to match.
int32_t SkippedOrientation(bool horizontal) { return horizontal ? kVerticalLine : kHorizontalLine; }

// The cast gives null for a field that is no line, so such a field is never skipped, whatever
// orientation is asked for.
bool IsLineOf(const std::shared_ptr<IRWField>& field, int32_t orientation) {
    const auto line = RWCastToFieldLine(field);
    return line && line->LineOrientation() == orientation;
}

}  // namespace

void CRWLayoutCommands::QueryCmdSizeToNarrowestOrWidest(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdSizeToNarrowestOrWidest", errorInfo, status, [&] {
        enabled = AnyFieldToSize(true);
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdSizeToShortestOrTallest(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdSizeToShortestOrTallest", errorInfo, status, [&] {
        enabled = AnyFieldToSize(false);
        return RWStatus::Done;
    });
}

// A lone field has nothing to match. From two fields on, one that would not be skipped is enough:
// two vertical lines give false for width, while a vertical line and a box give true.
bool CRWLayoutCommands::AnyFieldToSize(bool horizontal) {
    if (SelectedFieldCount() < 2) return false;
    const auto fields = WalkSelectedFields();
    while (fields->MoveNext()) {
        if (!IsLineOf(CurrentField(*fields), SkippedOrientation(horizontal))) return true;
    }
    return false;
}

void CRWLayoutCommands::ExecuteCmdSizeToGrid(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdSizeToGrid", errorInfo, status, [&] {
        // The walk, the properties and both grid steps are fetched before the undo group opens, so
        // a failure here leaves no step behind.
        const auto fields = WalkLiveSelectedFields();
        CRWDocument& document = Document();
        auto& properties = *RWRequire(document.Properties(), "document properties");
        const double gridX = properties.GridX();
        const double gridY = properties.GridY();
        UndoGroup group(document.UndoStack(), RWResourceText(kSizeToGridCaption));
        while (fields->MoveNext()) {
            const auto field = CurrentField(*fields);
            field->Move(SnapToGrid(field->Left(), gridX), SnapToGrid(field->Top(), gridY));
            field->Resize(SnapToGrid(field->Width(), gridX), SnapToGrid(field->Height(), gridY));
        }
        // Reached only when the whole loop succeeded; an exception skips it and leaves the open
        // group to its destructor.
        group.Close();
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdSizeToNarrowestOrWidest(bool narrowest, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdSizeToNarrowestOrWidest", errorInfo, status,
              [&] { return SizeToReference(narrowest ? kNarrowestCaption : kWidestCaption, true, narrowest); });
}

void CRWLayoutCommands::ExecuteCmdSizeToShortestOrTallest(bool shortest, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdSizeToShortestOrTallest", errorInfo, status,
              [&] { return SizeToReference(shortest ? kShortestCaption : kTallestCaption, false, shortest); });
}

RWStatus CRWLayoutCommands::SizeToReference(int32_t caption, bool horizontal, bool smallest) {
    const int32_t skipped = SkippedOrientation(horizontal);
    // The reference is read before the step opens, so a gone field stops the command unchanged.
    const auto fields = WalkSelectedFields();
    // This start value is never compared, because the first sized field replaces it. It survives
    // only if all fields were skipped, and then the second walk sets nothing either.
    double reference = -1.0;
    bool first = true;
    while (fields->MoveNext()) {
        const auto field = CurrentField(*fields);
        if (IsLineOf(field, skipped)) continue;
        const double size = GetWidthOrHeight(*field, horizontal);
        // With widths 30, 12 and 20 the narrowest goes 30, 12, 12, and the widest stays at 30.
        if (first || (smallest ? size < reference : size > reference)) reference = size;
        first = false;
    }
    UndoGroup group(Document().UndoStack(), RWResourceText(caption));
    // The same iterator serves both walks, so it has to go back to the start or the loop below
    // would find nothing.
    fields->Reset();
    while (fields->MoveNext()) {
        const auto field = CurrentField(*fields);
        if (IsLineOf(field, skipped)) continue;
        if (horizontal) {
            field->SetWidth(reference);
        } else {
            field->SetHeight(reference);
        }
    }
    group.Close();
    return RWStatus::Done;
}

}  // namespace rw
