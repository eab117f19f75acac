#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWExactCast.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutCommands.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWClipboardPayload.h"
#include "editing/modRWClipboard.h"
#include "fields/CRWSelectedFieldsIterator.h"
#include "fields/FieldXMLAttributes.h"
#include "fields/IRWField.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
// The attribute groups paste formatting reads: formatting, size and what is the kind's own.
constexpr int32_t kFormattingGroup = 4;
constexpr int32_t kNoGroup = 0;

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
        while (fields->MoveNext()) {
            const auto field = SelectedKind(*fields);
            // A field of another kind that joined the selection meanwhile reads the element itself.
            const RWFieldXMLLoad* load = LoadFor(loads, static_cast<int32_t>(field->FieldType()));
            const RWStatus loaded = load ? field->LoadFromXML(*load, errorInfo)
                                         : field->LoadFromXML(payload.Fields().front(), kFormattingGroup, kNoGroup, errorInfo);
            if (loaded != RWStatus::Done) return RWStatus::Failed;
        }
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
