/*
 * Answers and carries out delete, copy, cut, duplicate and paste for whatever the layout selection
 * holds. Copy and duplicate both turn the selection into one text payload; copy hands it to the
 * clipboard, while duplicate gives it straight to PasteFields, which paste also calls with the
 * clipboard's text. Cut is a copy followed by a delete. A delete runs inside a WholeEdit, and the
 * selection is cleared only once the edit's End has answered Done.
 */
#include <memory>
#include <string>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWKeptSelection.h"
#include "editing/modRWClipboard.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWFields.h"
#include "fields/simple/CRWFieldText.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "platform/desktop/WaitPointer.h"
#include "reportwriting/IMessageBox.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/UndoGroup.h"
#include "tracking/WholeEdit.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
constexpr int32_t kDeleteFieldCaption = 2495;
constexpr int32_t kDeleteFieldsCaption = 2496;
constexpr int32_t kConfirmSubsectionDelete = 973;
// The start of the payload's root tag: enough to offer paste without reading the payload.
constexpr std::string_view kPayloadStart = "<eO";

// The text a copy puts beside the payload: a lone text field's own text, else nothing.
std::string PlainTextOf(CRWLayoutSelection& selection) {
    const auto field = selection.SelectedField();
    // An empty answer does not stop a copy: the payload still goes to the clipboard with no plain
    // text beside it.
    if (!field || field->FieldType() != RWFieldType::Text) return {};
    return RWRequire(RWCastToFieldText(field), "text field")->Text();
}

// The payload of what is selected, written into one new buffer.
bool WritePayload(CRWLayoutSelection& selection, std::string& payload, ErrorInfoPtr& errorInfo) {
    std::shared_ptr<CRWStringConcatenator> buffer;
    // Starting at Failed makes a save that returns without setting its status count as a failure.
    RWStatus written = RWStatus::Failed;
    selection.SaveToXML(buffer, errorInfo, written);
    // The buffer starts out null and is touched only after a Done; on failure the caller's payload
    // keeps its old content.
    if (written != RWStatus::Done) return false;
    payload = buffer->TakeString();
    return true;
}

// What a delete that stood answers: nothing is selected.
RWStatus ClearSelection(CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo) {
    // The status of the clearing becomes the status of the delete, although the edit has already
    // ended by then.
    RWStatus cleared = RWStatus::Failed;
    selection.Clear(errorInfo, cleared);
    return cleared;
}

}  // namespace

// ---- Queries ----

void CRWLayoutCommands::QueryCmdDelete(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdDelete", errorInfo, status, [&] {
        CRWLayoutSelection& selection = Selection();
        // In a mode other than these two, enabled keeps the value the caller passed in.
        if (selection.Mode() == RWSelectionMode::Fields) {
            enabled = true;
        } else if (selection.Mode() == RWSelectionMode::Subsection) {
            const auto section = RWRequire(selection.SelectedSubsection(), "selected subsection")->Section();
            // A section keeps at least one subsection: with a count of 1 the command is off, with
            // 2 it is on.
            enabled = RWRequire(RWRequire(section, "section")->Subsections(), "subsections")->Count() >= 2;
        }
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::QueryCmdPaste(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdPaste", errorInfo, status, [&] {
        // The clipboard is looked at only when something is selected, because the mode test comes
        // first and short-circuits.
        enabled = Selection().Mode() != RWSelectionMode::None && RWClipboardBeginsWith(kPayloadStart);
        return RWStatus::Done;
    });
}

// ---- Operations ----

void CRWLayoutCommands::ExecuteCmdCopy(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdCopy", errorInfo, status, [&] {
        CRWLayoutSelection& selection = Selection();
        std::string payload;
        if (!WritePayload(selection, payload, errorInfo)) return RWStatus::Failed;
        // The payload is moved away here, which is harmless to the second argument whatever the
        // evaluation order: PlainTextOf reads the selection, not the payload.
        if (!RWCopyToClipboard(std::move(payload), PlainTextOf(selection)))
            throw RWError(errors::InvalidProcedureCall, "The clipboard did not take the copy");
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdCut(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdCut", errorInfo, status, [&] {
        RWStatus copied = RWStatus::Failed;
        ExecuteCmdCopy(errorInfo, copied);
        // The delete may start only after the clipboard has taken the copy; otherwise a failed
        // copy would lose the selected content.
        if (copied != RWStatus::Done) return RWStatus::Failed;
        RWStatus deleted = RWStatus::Failed;
        ExecuteCmdDelete(errorInfo, deleted);
        return deleted;
    });
}

void CRWLayoutCommands::ExecuteCmdDelete(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdDelete", errorInfo, status, [&] {
        // Lives until the delete returns, so it also spans the confirmation box of a subsection
        // delete.
        WaitPointer wait;
        switch (Selection().Mode()) {
            case RWSelectionMode::Fields:
                return DeleteSelectedFields(errorInfo);
            case RWSelectionMode::Subsection:
                return DeleteSelectedSubsection(errorInfo);
            default:
                throw RWError(errors::InvalidProcedureCall, "Only fields or a subsection can be deleted");
        }
    });
}

// Removes the selected fields from the last key to the first as one undo step. The selection
// itself drives the loop: with three fields, left runs 3, 2, 1 and the loop ends at a count of 0.
RWStatus CRWLayoutCommands::DeleteSelectedFields(ErrorInfoPtr& errorInfo) {
    CRWDocument& document = Document();
    CRWLayoutSelection& selection = Selection();
    CRWStorage& storage = *RWRequire(document.Storage(), "object registry");
    const auto selected = RWRequire(selection.SelectedFields(), "selected fields");
    // Taken before the first removal, since the removals empty the selection that Restore has to
    // bring back.
    const RWKeptSelection chosen(selection);
    UndoGroup group(RWRequire(document.UndoStack(), "undo log"),
                    RWGenerateMacroCaption(Selection().Layout(), RWResourceText(kDeleteFieldCaption),
                                           RWResourceText(kDeleteFieldsCaption), true, false, 0));
    // The removals stand together or not at all, on the server as in the model.
    WholeEdit edit(document);
    // Starts at Done because the loop runs only while this holds; with nothing selected it goes to
    // End unchanged.
    RWStatus removed = RWStatus::Done;
    // Each removal takes its field out of the selection, so the last key is always the next one.
    for (int32_t left = selected->Count(); left > 0 && removed == RWStatus::Done; left = selected->Count()) {
        // Copied rather than referenced, because the removal below takes this key out of the
        // selection.
        const std::string id = *selected->IDAt(left);
        // The collection is looked up anew for each field, so fields with different parents can go
        // in one delete.
        const auto fields = RWRequire(QueryInterface<IRWFields>(storage.GetParent(id)), "field collection");
        int32_t index = -1;
        RWRequire(fields->Data(), "field records")->GetIndex(id, index, errorInfo, removed);
        // The row number is used only after a successful lookup; a failed one ends the loop with
        // nothing removed for this field.
        if (removed == RWStatus::Done) removed = fields->Remove(index, true, errorInfo);
        // The loop ends only through a shrinking count. If left is 3 and the count is still 3
        // after a removal, the same key would come up again without end.
        if (removed == RWStatus::Done && selected->Count() >= left)
            throw RWError(errors::InvalidProcedureCall, "A deleted field stayed selected");
    }
    // End receives the loop's result and returns the final one, so the code below must test this
    // value and not the loop's.
    removed = edit.End(removed, errorInfo);
    group.Close();
    if (removed != RWStatus::Done) {
        // The fields are back under their IDs: the user finds them selected as before.
        chosen.Restore();
        return RWStatus::Failed;
    }
    return ClearSelection(selection, errorInfo);
}

RWStatus CRWLayoutCommands::DeleteSelectedSubsection(ErrorInfoPtr& errorInfo) {
    CRWLayoutSelection& selection = Selection();
    const auto subsection = RWRequire(selection.SelectedSubsection(), "selected subsection");
    // The question comes before the edit is opened. The second button, Cancel, is the default, so
    // pressing Enter deletes nothing.
    const int32_t answer = RWMsgBox(RWResourceText(kConfirmSubsectionDelete),
                                    msgbox::OkCancel + msgbox::Information + msgbox::DefaultButton2);
    // Declining is not an error: the command reports Done, and the subsection stays in place and
    // selected.
    if (answer != msgbox::Ok) return RWStatus::Done;
    CRWDocument& document = Document();
    const auto subsections = RWRequire(QueryInterface<CRWSubsections>(
                                           RWRequire(document.Storage(), "object registry")->GetParent(subsection->ID())),
                                       "subsection list");
    // The strip goes, or nothing goes, on the server as in the model.
    WholeEdit edit(document);
    // Passed to End as it stands, so a removal that never sets its status ends the edit as failed.
    RWStatus removed = RWStatus::Failed;
    subsections->Remove(subsection->ID(), errorInfo, removed);
    if (edit.End(removed, errorInfo) != RWStatus::Done) return RWStatus::Failed;
    return ClearSelection(selection, errorInfo);
}

void CRWLayoutCommands::ExecuteCmdDuplicate(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdDuplicate", errorInfo, status, [&] {
        std::string payload;
        // The payload stays in this local string, so duplicating leaves the clipboard's content as
        // it was.
        if (!WritePayload(Selection(), payload, errorInfo)) return RWStatus::Failed;
        RWStatus pasted = RWStatus::Failed;
        PasteFields(payload, errorInfo, pasted);
        return pasted;
    });
}

void CRWLayoutCommands::ExecuteCmdPaste(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdPaste", errorInfo, status, [&] {
        const IClipboard::Text payload = RWGetClipboard(false);
        RWStatus pasted = RWStatus::Failed;
        // The text goes on unchecked: QueryCmdPaste compares only its first characters, so
        // PasteFields is the first here to receive it whole.
        PasteFields(*payload, errorInfo, pasted);
        return pasted;
    });
}

}  // namespace rw
