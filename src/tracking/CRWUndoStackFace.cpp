/*
 * Gives the host its undo and redo members by passing each one, as a small lambda, to Forward,
 * which finds the document's undo log and returns what the lambda answers.
 */
#include "tracking/CRWUndoStackFace.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

CRWUndoStackFace::CRWUndoStackFace(std::weak_ptr<CRWDocument> document) : RWDoorway(std::move(document)) {}

// The deduced return type lets one body serve void and value-returning members, but the definition
// must then stand above them.
template <class Call>
auto CRWUndoStackFace::Forward(Call&& call) {
    // HostPlain is outermost, so a failure to enter the document or find its log passes through it
    // too.
    return HostPlain([&] {
        return Enter([&](CRWDocument& document) {
            // Named so that it lasts until `call` returns; an unnamed temporary would end at once.
            const RWCallGrounds::Held onGround(&document, {});
            const auto undoStack = document.UndoStack();
            if (!undoStack) throw RWError::MissingObject("undo log of the document");
            return call(*undoStack);
        });
    });
}

std::shared_ptr<IZEPIterator> CRWUndoStackFace::GetRedoIterator() {
    return Forward([](CRWUndoStack& log) { return log.GetRedoIterator(); });
}

std::shared_ptr<IZEPIterator> CRWUndoStackFace::GetUndoIterator() {
    return Forward([](CRWUndoStack& log) { return log.GetUndoIterator(); });
}

// A zero or negative `count` reaches the log as given.
void CRWUndoStackFace::Redo(int32_t count) {
    Forward([&](CRWUndoStack& log) { log.Redo(count); });
}

int32_t CRWUndoStackFace::RedoCount() {
    return Forward([](CRWUndoStack& log) { return log.RedoCount(); });
}

// Captured by reference, `group` stays the host's own variable, so a value set there reaches the
// host.
void CRWUndoStackFace::StartRecording(int32_t& group, const std::string& caption) {
    Forward([&](CRWUndoStack& log) { log.StartHostGroup(group, caption); });
}

void CRWUndoStackFace::StopRecording(int32_t group, const std::string& text) {
    Forward([&](CRWUndoStack& log) { log.StopRecording(group, text); });
}

void CRWUndoStackFace::Undo(int32_t count) {
    Forward([&](CRWUndoStack& log) { log.Undo(count); });
}

int32_t CRWUndoStackFace::UndoCount() {
    return Forward([](CRWUndoStack& log) { return log.UndoCount(); });
}

}  // namespace rw
