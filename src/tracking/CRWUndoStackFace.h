#pragma once

#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWUndoStack.h"

namespace rw {

class CRWDocument;
class CRWUndoStack;

// The undo log as the host sees it. It holds the document weakly, behind the door (RWDoorway), and
// finds the document's undo log on every call, so a face kept after the document is gone or torn
// down raises 91. Every failure reaches the host as a ComError.
class CRWUndoStackFace : public IZEPRWUndoStack, private RWDoorway<CRWDocument> {
public:
    explicit CRWUndoStackFace(std::weak_ptr<CRWDocument> document);

    std::shared_ptr<IZEPIterator> GetRedoIterator() override;
    std::shared_ptr<IZEPIterator> GetUndoIterator() override;
    void Redo(int32_t count) override;
    int32_t RedoCount() override;
    void StartRecording(int32_t& group, const std::string& caption) override;
    void StopRecording(int32_t group, const std::string& text) override;
    void Undo(int32_t count) override;
    int32_t UndoCount() override;

private:
    // Runs `call` on the document's undo log, which stays alive for the call; the call works on
    // the whole document (an undo or a redo may reach anything of it).
    template <class Call>
    auto Forward(Call&& call);
};

}  // namespace rw
