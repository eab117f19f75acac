#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// A document's undo history as the host sees it. Every member raises a ComError when it fails,
// with error 91 once the document is gone or torn down.
class IZEPRWUndoStack : public virtual IUnknown {
public:
    // The undo manager's iterators, handed on unchanged.
    virtual std::shared_ptr<IZEPIterator> GetRedoIterator() = 0;
    virtual std::shared_ptr<IZEPIterator> GetUndoIterator() = 0;
    // Redoes `count` steps with the logging of changes off; it is back as it was afterwards, also
    // when the redo fails.
    virtual void Redo(int32_t count) = 0;
    virtual int32_t RedoCount() = 0;
    // Opens an undo group and writes its id into `group`.
    virtual void StartRecording(int32_t& group, const std::string& caption) = 0;
    // Closes the group; a non-empty `text` names the finished step.
    virtual void StopRecording(int32_t group, const std::string& text) = 0;
    // Undoes `count` steps, as Redo.
    virtual void Undo(int32_t count) = 0;
    virtual int32_t UndoCount() = 0;
};

}  // namespace rw
