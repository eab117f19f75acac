#include "tracking/CRWCommand.h"

#include <string_view>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/modRWExecuteCommand.h"
#include "properties/modRWProperties.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/EditBatch.h"
#include "tracking/RWCommandRecords.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWCommand";

std::string MessageText(int32_t resourceId) {
    return RWRequire(RWRuntime::Current()->MessageService(), "message service")
        ->GetString(resourceId);
}

std::string BuildCaption(const RWCommandCaption& caption, INameValueList& params) {
    switch (caption.source) {
        case RWCaptionSource::Resource: return MessageText(caption.resourceId);
        case RWCaptionSource::GroupCaption: {
            // A level's removal does not carry its caption, so the add that undoes it fills in
            // whatever the list answers for the absent name.
            std::vector<Variant> inserts{params.Item(kParamGroupCaption)};
            return RWRequire(RWRuntime::Current()->Formatter(), "message formatter")
                ->Format(MessageText(caption.resourceId), inserts);
        }
        case RWCaptionSource::PropertyName:
            return RWGetPropertyName(params.Item(kParamProperty).ToLong());
        case RWCaptionSource::Fixed: return caption.text;
    }
    return {};
}

// The name whose value an inverse takes for `name`: value records exchange old and new value.
std::string_view InverseSource(std::string_view name) {
    if (name == kParamNewValue) return kParamOldValue;
    if (name == kParamOldValue) return kParamNewValue;
    return name;
}

int32_t FailureResult(const ErrorInfoPtr& errorInfo) {
    const int32_t number = errorInfo ? errorInfo->Number() : 0;
    return number != 0 ? number : errors::InvalidProcedureCall;
}

}  // namespace

void CRWCommand::Initialize(std::weak_ptr<CRWDocument> document, int32_t commandType,
                            std::shared_ptr<INameValueList> params) {
    document_ = std::move(document);
    commandType_ = commandType;
    params_ = std::move(params);
    const RWCommandRecord* record = FindCommandRecord(commandType);
    caption_ = record ? BuildCaption(record->caption, *RWRequire(params_, "parameter list"))
                      : std::string();
}

std::shared_ptr<CRWCommand> CRWCommand::CreateInverse() {
    const RWCommandRecord& record = CommandRecord(commandType_);
    const auto listFactory = RWRequire(RWRuntime::Here().ListFactory(), "list factory");
    auto params = RWRequire(listFactory->NewList(), "parameter list");
    auto& own = *RWRequire(params_, "parameter list");
    for (const char* name : record.params) {
        if (!name) break;
        params->Add(name, own.Item(std::string(InverseSource(name))));
    }
    auto inverse = std::make_shared<CRWCommand>();
    inverse->Initialize(document_, static_cast<int32_t>(record.inverse), std::move(params));
    return inverse;
}

// The replay's own failures are reported by the replay; what fails before it is reported here. A
// command found gone answers 0 from then on without replaying: the manager lets it go.
template <class Pick>
int32_t CRWCommand::Replay(const char* procedure, bool undoing, Pick&& pick) {
    if (const int32_t refused = Refused()) return refused;
    if (gone_) return 0;
    // Nothing is thrown through the host's undo manager, not even a failure of the error reporter.
    return TrapSilently(errors::InvalidProcedureCall, [&] {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        RunTraced(kClass, procedure, errorInfo, status, [&] {
            const auto document = document_.lock();
            if (!document) throw RWError::MissingObject("document of the undo command");
            if (const auto& undoStack = document->UndoStack()) {
                undoStack->ReplayingRecord(undoing,
                                           RWReplayMakesAnew(static_cast<RWCommandType>(commandType_), undoing));
                undoStack->Noting(*this);
            }
            // A step of the undo or redo it is part of (a host call of its own when a host's manager
            // replays it alone): a record that fails leaves nothing it sent on the server.
            EditBatch batch(document.get());
            const CRWDocumentManipulator::Replaying replaying(document->DocumentManipulator(false));
            CRWCommand& command = pick();
            Variant reserved;
            RWStatus replayed = ExecuteUndoCommand(*document, command, reserved, errorInfo);
            if (command.gone_) gone_ = true;
            return batch.End(errorInfo, replayed);
        });
        if (status == RWStatus::Failed) {
            if (const auto document = document_.lock(); document && document->UndoStack())
                document->UndoStack()->ReplayFailed(undoing);
            return FailureResult(errorInfo);
        }
        if (gone_) {
            ReportGone(procedure);
        } else {
            stands_ = !undoing;
        }
        return 0;
    });
}

int32_t CRWCommand::Refused() const {
    try {
        Pass();
        return 0;
    } catch (const RWError& refused) {
        return refused.Number();
    }
}

void CRWCommand::Execute() {
    HostReportAndSwallow(kClass, "Execute", 0, [&] {
        Pass();
        Undo();
        return 0;
    });
}

void CRWCommand::ReportGone(const char* procedure) const {
    ReportAndSwallow(kClass, procedure, 0, [&]() -> int {
        throw RWError(errors::InvalidProcedureCall, "\"" + caption_ +
                                                        "\" has nothing left to replay: what it changed is gone from "
                                                        "the document, and it leaves the undo history");
    });
}

int32_t CRWCommand::Undo() {
    std::shared_ptr<CRWCommand> inverse;  // lives only for the replay
    return Replay("Undo", true, [&]() -> CRWCommand& {
        inverse = CreateInverse();
        return *inverse;
    });
}

int32_t CRWCommand::Redo() {
    return Replay("Redo", false, [this]() -> CRWCommand& { return *this; });
}

}  // namespace rw
