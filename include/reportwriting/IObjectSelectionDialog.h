#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/ICommonDialog.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view ObjectSelectionDialog = "{50F080F9-99DD-11D2-8E21-00C04F8E7133}";
}

// Lets the user pick the source of a picture: a file through the file dialog control it is
// given, or an address.
class IImageSourceDialog : public virtual IUnknown {
public:
    // Shows the dialog over `owner` with `fileDialog` prepared by the caller. Answers 2 when the
    // user cancelled, 3 when the dialog failed (its error information left in `context`), and
    // any other value when the user chose: the choice is then `fileDialog`'s FileName.
    virtual int32_t Show(UnknownPtr& owner, ICommonDialog& fileDialog, int32_t& options,
                         std::shared_ptr<ICallContext>& context) = 0;
};

// What the object-selection dialog offers on its next run.
class IObjectSelection : public virtual IUnknown {
public:
    // Offers objects of that subtype; `flag` is the dialog's own setting.
    virtual void AddSubtype(int32_t subtype, bool flag) = 0;
    // Two settings whose meaning is the dialog's.
    virtual void SetBooleanOption(bool value) = 0;
    virtual void SetLongOption(int32_t value) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Offers objects of that type; `flag` is the dialog's own setting. Status 1, or 3 with
    // `errorInfo` when the dialog cannot offer the type.
    virtual void AddObjectType(int32_t& objectType, bool& flag, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // The dialog's title on its next SelectObject.
    virtual void SetTitle(const std::string& title) = 0;
    // Shows the dialog, marking `object` (or nothing) and starting in `folder` (or the root). Status
    // 1 with the chosen object in `object`, 2 when the user cancelled (both arguments as they
    // were), 3 with `errorInfo` when the dialog failed.
    virtual void SelectObject(const std::shared_ptr<IServerSession>& session, std::shared_ptr<IServerObject>& object,
                              std::shared_ptr<IFolder>& folder, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

// The outside object-selection dialog: picks a server object, or hands out its image-source
// dialog.
//
// The library shows it inside a call of the host's, and the host's own events may run while it
// waits: a call of the document the host makes then is a step of that call, held as a handler's is
// (IErrorHandler.h). What it changes stands on both sides or the host is told to reload (message
// 10790); it is logged with the call where the call stands (inside the undo group the call has
// open, else a step of its own) and never taken back with the edit that asked; an Undo or a Redo
// waits for the call to end. Removing what the call works on (the layout it works in or anything
// of it, a dataset) is refused with error 10 (errors::TemporarilyLocked); ending the document ends
// it once the call has returned.
// The same holds for its image-source dialog.
class IObjectSelectionDialog : public virtual IUnknown {
public:
    // Never null; raises when the dialog cannot be made.
    virtual std::shared_ptr<IImageSourceDialog> ImageSourceDialog() = 0;
    // The settings of the next Run; the same object each time.
    virtual std::shared_ptr<IObjectSelection> Selection() = 0;
    // Lets the user pick an object of the session, in `browsingContext`. Answers 2 when the user
    // cancelled, 3 when the dialog failed (its error information left in `context`), and any
    // other value when `picked` holds the chosen object.
    virtual int32_t Run(const std::shared_ptr<IServerSession>& session, std::shared_ptr<IServerObject>& picked,
                        const UnknownPtr& browsingContext, std::shared_ptr<ICallContext>& context) = 0;
};

}  // namespace rw
