#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWExactCast.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWClipboardPayload.h"
#include "editing/modRWClipboard.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/IRWField.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldKind.h"
#include "fields/simple/CRWFieldShape.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/HeldRecords.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
// The attribute groups paste formatting reads: formatting, size and what is the kind's own.
constexpr int32_t kFormattingGroup = 4;
constexpr int32_t kNoGroup = 0;
// The step's caption: a change of several fields' properties.
constexpr int32_t kPasteFormattingCaption = 1239;

// The field the walk stands on, as the kind it is.
std::shared_ptr<CRWFieldKind> SelectedKind(CRWSelectedFieldsIterator& fields) {
    return RWRequire(QueryInterfaceByClass<CRWFieldKind>(fields.Current()), "selected field");
}

// What was read for fields of `type`; null when nothing was yet.
const RWFieldXMLLoad* LoadFor(const std::vector<RWFieldXMLLoad>& loads, int32_t type) {
    const auto found = std::find_if(loads.begin(), loads.end(), [&](const RWFieldXMLLoad& load) { return load.fieldType == type; });
    return found == loads.end() ? nullptr : &*found;
}

// The clipboard's payload, checked as paste checks it, against the pasting document.
RWClipboardPayload ReadPayload(CRWDocument& document) {
    const auto definition = RWRequire(QueryInterface<IServerObject>(document.VKBDocumentDefinition()),
                                      "document definition");
    const IClipboard::Text text = RWGetClipboard(false);
    return RWClipboardPayload(*text, definition->ID());
}

// What the source gives each kind of the selected fields, read once per kind before the first
// field changes. Raises 5 unless every selected field can read the source's formatting.
std::vector<RWFieldXMLLoad> ReadForEveryKind(const XMLDOMElement& source, CRWSelectedFieldsIterator& fields) {
    std::vector<RWFieldXMLLoad> loads;
    while (fields.MoveNext()) {
        // Only the first field of a kind is bound to a handle: the others need only their kind.
        const int32_t type = fields.CurrentFieldType();
        if (LoadFor(loads, type)) continue;
        const auto field = SelectedKind(fields);
        const std::string reason = CheckFieldXMLAttributes(source, type, kFormattingGroup, kNoGroup);
        if (!reason.empty()) throw RWError(errors::InvalidProcedureCall, "The copied formatting does not fit: " + reason);
        loads.push_back(field->ReadFromXML(source, kFormattingGroup, kNoGroup));
    }
    fields.Reset();
    return loads;
}

// The rounded-corner flags of the shapes a paste loads, as they were before. A load sets the flag
// with no undo record, so taking back what the loads logged would leave it as loaded: it is put
// back first, as it was set after the values the records give back (a shape with rounded corners
// refuses the transparent back style a record may give back).
class CornersBeforeLoad {
public:
    CornersBeforeLoad() = default;
    CornersBeforeLoad(const CornersBeforeLoad&) = delete;
    CornersBeforeLoad& operator=(const CornersBeforeLoad&) = delete;
    // Puts back what was neither kept nor put back. Never raises.
    ~CornersBeforeLoad() {
        TrapSilently(0, [&] {
            PutBack();
            return 0;
        });
    }

    // Notes the flag of `field` when it is a shape.
    void Note(const std::shared_ptr<CRWFieldKind>& field) {
        if (auto shape = RWCastToFieldShape(field)) {
            const bool rounded = shape->RoundedCorners();
            noted_.emplace_back(std::move(shape), rounded);
        }
    }
    // The loads stand: nothing is put back.
    void Keep() { noted_.clear(); }
    // The noted flags go back, the latest load first.
    void PutBack() {
        for (auto at = noted_.rbegin(); at != noted_.rend(); ++at) at->first->SetRoundedCorners(at->second);
        noted_.clear();
    }

private:
    std::vector<std::pair<std::shared_ptr<CRWFieldShape>, bool>> noted_;
};

}  // namespace

// ---- Paste formatting ----

void CRWLayoutCommands::QueryCmdPasteFormatting(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdPasteFormatting", errorInfo, status, [&] {
        bool pasteEnabled = false;
        RWStatus asked = RWStatus::Failed;
        QueryCmdPaste(pasteEnabled, errorInfo, asked);
        if (asked == RWStatus::Failed) return RWStatus::Failed;
        if (!pasteEnabled || Selection().Mode() != RWSelectionMode::Fields) return RWStatus::Done;

        // A stamp of 0 tells nothing apart: the clipboard could not be asked, or never changed.
        const uint64_t stamp = RWClipboardStamp();
        if (!pasteFormatting_.known || pasteFormatting_.stamp != stamp || stamp == 0) {
            PasteFormattingVerdict verdict;
            verdict.stamp = stamp;
            Trapped(kClass, "QueryCmdPasteFormatting", verdict.refusal, [&] {
                verdict.enabled = ReadPayload(Document()).HoldsAtMostOneField();
                return RWStatus::Done;
            });
            verdict.known = true;
            pasteFormatting_ = std::move(verdict);
        }
        if (pasteFormatting_.refusal) {
            errorInfo = pasteFormatting_.refusal;
            return RWStatus::Failed;
        }
        enabled = pasteFormatting_.enabled;
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdPasteFormatting(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdPasteFormatting", errorInfo, status, [&] {
        const RWClipboardPayload payload = ReadPayload(Document());
        if (payload.Fields().empty()) throw RWError(errors::InvalidProcedureCall, "The clipboard holds no field");
        const auto fields = WalkSelectedFields();
        const std::vector<RWFieldXMLLoad> loads = ReadForEveryKind(payload.Fields().front(), *fields);
        // One step that stands whole: what the loads log is held until every field took the
        // formatting, and a field that fails takes back what the fields before it took. The loads
        // change the model alone, so no server batch is needed.
        const auto undoLog = RWRequire(Document().UndoStack(), "undo log");
        UndoGroup step(undoLog, RWResourceText(kPasteFormattingCaption));
        HeldRecords held(undoLog);
        CornersBeforeLoad corners;
        while (fields->MoveNext()) {
            const auto field = SelectedKind(*fields);
            corners.Note(field);
            // A field of another kind that joined the selection meanwhile reads the element itself.
            const RWFieldXMLLoad* load = LoadFor(loads, static_cast<int32_t>(field->FieldType()));
            const RWStatus loaded = load ? field->LoadFromXML(*load, errorInfo)
                                         : field->LoadFromXML(payload.Fields().front(), kFormattingGroup, kNoGroup, errorInfo);
            if (loaded != RWStatus::Done) {
                corners.PutBack();
                held.TakeBack();
                return RWStatus::Failed;
            }
        }
        corners.Keep();
        held.Keep();
        step.Close();
        return RWStatus::Done;
    });
}

// ---- Restore image size ----

void CRWLayoutCommands::QueryCmdRestoreImageSize(bool& enabled, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "QueryCmdRestoreImageSize", errorInfo, status, [&] {
        if (const auto field = SingleSelectedField()) {
            const auto image = RWCastToFieldImage(field);
            enabled = image && image->Picture() != nullptr;
        }
        return RWStatus::Done;
    });
}

void CRWLayoutCommands::ExecuteCmdRestoreImageSize(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ExecuteCmdRestoreImageSize", errorInfo, status, [&] {
        const auto field = RWRequire(SingleSelectedField(), "selected field");
        RWRequire(RWCastToFieldImage(field), "selected image field")->RestoreSize();
        return RWStatus::Done;
    });
}

}  // namespace rw
