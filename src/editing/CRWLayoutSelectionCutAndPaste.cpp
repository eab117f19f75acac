/*
 * Moves the selected fields into another container by writing each record to XML, removing the
 * field from its source collection and adding it to the target from that XML. The checks and the
 * writing of all records come first, so a refusal there leaves the document untouched. The
 * removals and additions then run as one whole edit inside an undo group. On success the new
 * fields become the selection and the group is closed with its caption; on failure the former
 * selection is restored.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWKeptSelection.h"
#include "editing/RWLiveFieldContainer.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFields.h"
#include "platform/xml/XMLDOMDocument.h"
#include "tracking/UndoGroup.h"
#include "tracking/WholeEdit.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutSelection";
constexpr int32_t kMoveLoadMode = 1;
constexpr const char* kMoveCaption = "Move %1 accross";

// One selected field, written and read back before the move changes anything.
struct Moving {
    // The ID in the source container; the field made in the target gets another.
    std::string id;
    std::shared_ptr<IRWFields> source;
    XMLDOMElement element;
    double left = 0.0;
    double top = 0.0;
};

}  // namespace

void CRWLayoutSelection::RequireOutsideSelection(const std::string& id) {
    CRWStorage& storage = Storage();
    // Climbs from the target itself through its parents until the parent ID is empty. With panel P
    // selected and the target Q inside it, Q passes, then P is found in the set and the call
    // raises.
    for (std::string at = id; !at.empty(); at = storage.GetParentID(at)) {
        if (selected_->Contains(at))
            throw RWError(errors::InvalidProcedureCall, "The fields cannot move into '" + id + "', which they hold");
    }
}

void CRWLayoutSelection::CutAndPaste(const std::string& containerID, double dx, double dy, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    RunTraced(kClass, "CutAndPaste", errorInfo, status, [&] {
        if (mode_ != RWSelectionMode::Fields || !selected_)
            throw RWError(errors::InvalidProcedureCall, "Only selected fields can move across");
        CRWStorage& storage = Storage();
        const auto target = RWLiveFieldContainer(storage, containerID);
        if (!target) throw RWError(errors::InvalidProcedureCall, "'" + containerID + "' is no container of fields");
        RequireOutsideSelection(containerID);
        const auto targetFields = RWRequire(target->FieldCollection(), "fields of the container");

        // Every field is written and read back first, so a move that cannot be made changes nothing.
        std::vector<Moving> moving;
        moving.reserve(static_cast<std::size_t>(selected_->Count()));
        // One buffer serves all fields, so it is reset before each record; otherwise the parser
        // would be given several records in one text.
        CRWStringConcatenator buffer;
        HostCall([&](ErrorInfoPtr& info, RWStatus& done) { buffer.Initialize(1000, info, done); });
        // Positions count from 1: with three fields selected, `moving` holds them as 3, 2, 1, and
        // the new IDs are collected in that order.
        for (int32_t position = selected_->Count(); position >= 1; --position) {
            Moving field;
            field.id = *selected_->IDAt(position);
            const FieldRecord record = RecordOf(field.id);
            if (!record.table || record.stackPanel)
                throw RWError(errors::InvalidProcedureCall, "'" + field.id + "' cannot move on its own");
            field.source = RWRequire(QueryInterface<IRWFields>(storage.GetParent(field.id)), "field collection");
            buffer.Reset();
            HostCall([&](ErrorInfoPtr& info, RWStatus& done) { record.table->SaveToXML(record.row, buffer, info, done); });
            XMLDOMDocument parsed;
            parsed.Load(buffer.GetString());
            field.element = parsed.DocumentElement();
            // The position is read while the field still exists, as its removal precedes the
            // addition that needs it.
            const auto object = RWRequire(QueryInterface<IRWField>(storage.GetObject(field.id)), "field");
            field.left = object->Left();
            field.top = object->Top();
            moving.push_back(std::move(field));
        }

        std::shared_ptr<CRWFieldsCollection> moved;
        HostCall([&](ErrorInfoPtr& info, RWStatus& done) { Document().GetFieldsCollection(moved, info, done); });
        // Must be taken before the first removal, while the selection still names the fields under
        // their old IDs.
        const RWKeptSelection kept(*this);
        UndoGroup group(RWRequire(Document().UndoStack(), "undo log"), "");
        // The fields move together or not at all, on the server as in the model.
        WholeEdit edit(Document());
        const auto moveEach = [&] {
            for (const Moving& field : moving) {
                // Looked up afresh each round, because earlier removals and additions may have
                // shifted the rows since the first pass.
                int32_t row = -1;
                HostCall([&](ErrorInfoPtr& info, RWStatus& done) {
                    RWRequire(field.source->Data(), "field records")->GetIndex(field.id, row, info, done);
                });
                if (field.source->Remove(row, false, errorInfo) != RWStatus::Done) return RWStatus::Failed;
                // From here `row` stands for the new record's row in the target, from which its ID
                // is read below. A field at Left 2.0 with `dx` -0.5 lands at 1.5.
                if (targetFields->AddFromXML(row, field.element, kMoveLoadMode, errorInfo, field.left + dx,
                                             field.top + dy) != RWStatus::Done)
                    return RWStatus::Failed;
                RWStatus noted = RWStatus::Failed;
                moved->Add(RWRequire(targetFields->Data(), "field records")->ID(row), errorInfo, noted);
                if (noted != RWStatus::Done) return RWStatus::Failed;
            }
            return RWStatus::Done;
        };
        // The moves run first, as the argument; End then receives their result, so this branch
        // covers a failed move as well as a failed end.
        if (edit.End(moveEach(), errorInfo) != RWStatus::Done) {
            // The fields are back under their IDs: the user finds them selected as before.
            kept.Restore();
            return RWStatus::Failed;
        }
        RWStatus selected = RWStatus::Failed;
        SelectFields(moved, errorInfo, selected);
        if (selected != RWStatus::Done) return RWStatus::Failed;
        // The same template serves for one field and for several.
        group.Close(RWGenerateMacroCaption(Layout(), kMoveCaption, kMoveCaption, true, false, 0));
        return RWStatus::Done;
    });
}

}  // namespace rw
