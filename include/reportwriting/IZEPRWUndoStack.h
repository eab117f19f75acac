#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// A document's undo history as the host sees it. Every member raises a ComError when the call
// fails, with error 91 once the document is gone or torn down, and with what the undo manager
// raises. A step whose replay is refused (by the server, or by the model for a change that no
// longer fits the document) is not such a failure: Undo and Redo raise nothing, leave that step
// where it was, undo or redo no further, and report the refusal through the error reporter, so
// the host's error handler (IErrorHandler, registered under clsid::ErrorHandler) hears it. The
// host learns of it there, and from the counts: the step is still counted to undo (to redo).
// A report alone is not a failure of the call: the handler hears every refusal the library meets
// in the call, also one it got past, such as a commit the server refused once and took when asked
// again (reported from AcceptPendingManipulations) while every step stood, as an Undo(3) that
// undid all three. Whether a step stood the counts say (UndoCount and RedoCount before and after
// the call); whether to reload, message 10790 below.
// Each step goes to the server whole or not at all. When the server refuses to take back what a
// refused step had replayed, or to commit a step that stood, what the handler hears carries
// message 10790, "The server refused to take the edit back as well: the document and the server
// may now differ. Reload the document from the server.": the host should then reload the
// document from the server rather than go on with it.
// Undo and Redo asked for by a handler of the host's while a call of the host's runs (an observer
// of its events, the error handler hearing of a refusal in it), or while another Undo or Redo runs,
// wait for that call to end and run then, before it returns: the counts read inside the handler are
// those from before. So do those asked for while the library asks the user (IMessageBox.h). From
// inside a service the library only waits on (IClipboard.h), Undo, Redo, StartRecording and
// StopRecording raise 10 (errors::TemporarilyLocked) and change nothing.
class IZEPRWUndoStack : public virtual IUnknown {
public:
    // The undo manager's iterators, handed on unchanged.
    virtual std::shared_ptr<IZEPIterator> GetRedoIterator() = 0;
    virtual std::shared_ptr<IZEPIterator> GetUndoIterator() = 0;
    // Redoes up to `count` steps, one at a time, with the logging of changes off; it is back as it
    // was afterwards, also when the redo fails. Ends at a step whose replay is refused (above).
    virtual void Redo(int32_t count) = 0;
    virtual int32_t RedoCount() = 0;
    // Opens an undo group in the host's undo manager and writes its id into `group`. Opened in a
    // handler of an event while an edit runs, it takes in that edit's records too, logged as the
    // edit ends.
    virtual void StartRecording(int32_t& group, const std::string& caption) = 0;
    // Closes the group; a non-empty `text` names the finished step. Closed in a handler while an
    // edit runs, it closes after the records the edit logged so far, as the edit ends; a group the
    // manager does not have open is then reported through the error handler, not raised.
    virtual void StopRecording(int32_t group, const std::string& text) = 0;
    // Undoes up to `count` steps, as Redo.
    virtual void Undo(int32_t count) = 0;
    virtual int32_t UndoCount() = 0;
};

}  // namespace rw
