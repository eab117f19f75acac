#include "tracking/CRWUndoStackFace.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWCallGrounds.h"

namespace rw {

CRWUndoStackFace::CRWUndoStackFace(std::weak_ptr<CRWDocument> document)
    : document_(std::move(document)) {}

template <class Call>
auto CRWUndoStackFace::Forward(Call&& call) {
    return HostPlain([&] {
        const auto document = document_.lock();
        if (!document) throw RWError::MissingObject("document");
        const auto undoStack = document->UndoStack();
        if (!undoStack) throw RWError::MissingObject("undo log of the document");
        return call(*undoStack);
    });
}

template <class Call>
void CRWUndoStackFace::Change(Call&& call) {
    HostPlain(ServiceCall::RefuseCallInside);
    Forward([&](CRWUndoStack& log) {
        // An undo or a redo may reach anything of the document.
        const RWCallGrounds::Held onGround(document_.lock().get(), {});
        call(log);
    });
}

std::shared_ptr<IZEPIterator> CRWUndoStackFace::GetRedoIterator() {
    return Forward([](CRWUndoStack& log) { return log.GetRedoIterator(); });
}

std::shared_ptr<IZEPIterator> CRWUndoStackFace::GetUndoIterator() {
    return Forward([](CRWUndoStack& log) { return log.GetUndoIterator(); });
}

void CRWUndoStackFace::Redo(int32_t count) {
    Change([&](CRWUndoStack& log) { log.Redo(count); });
}

int32_t CRWUndoStackFace::RedoCount() {
    return Forward([](CRWUndoStack& log) { return log.RedoCount(); });
}

void CRWUndoStackFace::StartRecording(int32_t& group, const std::string& caption) {
    Change([&](CRWUndoStack& log) { log.StartHostGroup(group, caption); });
}

void CRWUndoStackFace::StopRecording(int32_t group, const std::string& text) {
    Change([&](CRWUndoStack& log) { log.StopRecording(group, text); });
}

void CRWUndoStackFace::Undo(int32_t count) {
    Change([&](CRWUndoStack& log) { log.Undo(count); });
}

int32_t CRWUndoStackFace::UndoCount() {
    return Forward([](CRWUndoStack& log) { return log.UndoCount(); });
}

}  // namespace rw
