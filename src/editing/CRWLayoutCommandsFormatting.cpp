#include <bitset>
#include <memory>
#include <string>

#include "core/CRWDocument.h"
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
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutCommands";
// The attribute groups paste formatting reads: formatting, size and what is the kind's own.
constexpr int32_t kFormattingGroup = 4;
constexpr int32_t kNoGroup = 0;

// The clipboard's payload, checked as paste checks it, against the pasting document.
RWClipboardPayload ReadPayload(CRWDocument& document) {
    const auto definition = RWRequire(QueryInterface<IServerObject>(document.VKBDocumentDefinition()),
                                      "document definition");
    const IClipboard::Text text = RWGetClipboard(false);
    return RWClipboardPayload(*text, definition->ID());
}

// Raises 5 unless every selected field can read the source's formatting: checked before the
// first field changes, once per kind.
void CheckFitsEveryKind(const XMLDOMElement& source, CRWSelectedFieldsIterator& fields) {
    std::bitset<16> checked;
    while (fields.MoveNext()) {
        const auto field = RWRequire(QueryInterface<IRWField>(fields.Current()), "selected field");
        const auto type = static_cast<std::size_t>(field->FieldType());
        if (type < checked.size() && checked.test(type)) continue;
        const std::string reason =
            CheckFieldXMLAttributes(source, static_cast<int32_t>(type), kFormattingGroup, kNoGroup);
        if (!reason.empty()) throw RWError(errors::InvalidProcedureCall, "The copied formatting does not fit: " + reason);
        if (type < checked.size()) checked.set(type);
    }
    fields.Reset();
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
        const XMLDOMElement& source = payload.Fields().front();
        const auto fields = WalkSelectedFields();
        CheckFitsEveryKind(source, *fields);
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "selected field");
            if (field->LoadFromXML(source, kFormattingGroup, kNoGroup, errorInfo) != RWStatus::Done)
                return RWStatus::Failed;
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
