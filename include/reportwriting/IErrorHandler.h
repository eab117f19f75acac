#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/ILogger.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// Receives every trapped error and hands back the error information the library passes on.
//
// A report alone is not a failure of the host's call. The handler hears every refusal the library
// meets in a call, also one the library got past: a commit the server refused once and took when
// asked again is reported (from AcceptPendingManipulations) although the call stood whole, as an
// Undo(3) that undid all three steps. Whether the call failed, its member says as its comment
// says: it raises, or answers status 3; a setter that reports a refused value keeps the old one,
// which its getter answers; Undo and Redo, which raise nothing for a refused step, leave it
// counted (IZEPRWUndoStack.h). Whether the document and the server may now differ, so that the host
// should reload the document from the server, message 10790 says ("The server refused to take
// the edit back as well: …"): in the failure a member raises or answers, and, where it raises
// nothing, in what the handler heard during the call.
//
// The handler may edit the document, or undo and redo, while it hears of a failure in a call. An
// edit it makes is an edit of its own: it stands on the server as in the document, a step of its
// own in the undo history, whatever becomes of the call; where the call cannot then fall whole
// without it, the call falls with it, on both sides, or the host is told message 10790. An Undo or
// a Redo it asks for waits for the call to end, and runs before the call returns. What the call
// works on it cannot remove: the layout the call works in or anything of it (a strip, a level, a
// panel, a field), or, while any call runs, a dataset; each is refused with error 10
// (errors::TemporarilyLocked), as is anything the handler asks for from inside a service the
// library only waits on (IClipboard.h). The host's code that asked hears such a refusal the way
// the member it called tells its failures: raised, answered, or, by a member that tells them only
// to this handler, reported here, once: a refusal the handler's own call meets while it hears of
// one is not reported again, so a handler that answers a refusal with another call cannot go on
// without end. A refusal of a call from another thread (errors::WrongThread) is never reported:
// this handler belongs to the document's thread. The end
// of the document it asks for comes once the call has returned. DisplayError shows a message to the
// user: what the host does while it shows one is held as IMessageBox.h says.
class IErrorHandler : public virtual IUnknown {
public:
    // Records or shows a failure the library trapped in `procedureName` of `className`. It may
    // fill `errorInfo` (null on entry) with the error information the library then passes on:
    // to the caller's error-information argument, and to the host as the error a member raises.
    // Left null (a reporter that only logs), the library passes on the error as it was trapped,
    // its source "Report Writing Library" when it had none. What the handler does to `error`
    // itself is not read back. A failure of the handler reaches the caller of the procedure.
    virtual void HandleError(RWError& error, const std::string& productCaption,
                             const std::string& componentCaption, const std::string& className,
                             const std::string& procedureName, int32_t line,
                             std::shared_ptr<ILogger>& logger, ErrorInfoPtr& errorInfo) = 0;
    // Shows the error to the user as a message of `style` (message-box style) under `title`;
    // an empty `text` shows the error's own description. Answers the error information the
    // caller keeps (the one given, or a new one when the display itself failed).
    virtual ErrorInfoPtr DisplayError(const ErrorInfoPtr& error, int32_t style, const std::string& text,
                                      const std::string& title) = 0;
    // What the server's object-selection dialog runs in for the session; `code` names the use.
    // May be null.
    virtual UnknownPtr BrowsingContext(const UnknownPtr& session, int32_t code) = 0;
    // The help file of `helpFileId`: status 1 with `helpFile` filled, or status 3 with
    // `callContext` describing why there is none.
    virtual void GetHelpFile(int32_t helpFileId, std::string& helpFile, std::shared_ptr<ICallContext>& callContext,
                             RWStatus& status) = 0;
    // Announces a dialog form as it is prepared (`flag` True); nothing is read back.
    virtual void RegisterDialog(const UnknownPtr& form, bool flag) = 0;
    // The server's well-known folder of that number for the session: status 1 and the folder, or
    // status 3 with `errorInfo` and no folder when the session has none. `browser` is not used.
    virtual void GetSystemFolder(const UnknownPtr& session, int32_t folderId, std::shared_ptr<IFolder>& folder,
                                 ErrorInfoPtr& errorInfo, const UnknownPtr& browser, RWStatus& status) = 0;
};

}  // namespace rw
