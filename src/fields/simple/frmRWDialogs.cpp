/*
 * Loads a picture through the picture-loading control and asks the user for a picture source
 * through a file dialog. Both controls are made on first use and held until the form unloads or is
 * destroyed. Errors are trapped at the two public operations, so the private helpers are free to
 * throw.
 */
#include "fields/simple/frmRWDialogs.h"

#include "core/modRWErrorTrap.h"
#include "fields/simple/zorRWAsyncRead.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IObjectSelectionDialog.h"

namespace rw {

namespace {

constexpr const char* kClass = "frmDialogs";
constexpr const char* kPictureFilter =
    "Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg, *.jpg)|*.jpeg; *jpg|GIF (*.gif)|*.gif";
constexpr int32_t kHideReadOnly = 4;
constexpr int32_t kCancelled = 2;
constexpr int32_t kFailed = 3;

}  // namespace

// Registration comes first because the control is later created by its class id.
frmRWDialogs::frmRWDialogs() { zorRWAsyncRead::RegisterClass(); }

IzorRWAsyncRead& frmRWDialogs::ctlAsyncRead() {
    if (!asyncRead_) asyncRead_ = CreateComponent<IzorRWAsyncRead>(clsid::zorRWAsyncRead);
    return *asyncRead_;
}

ICommonDialog& frmRWDialogs::ctlDialog() {
    if (!dialog_) dialog_ = CreateComponent<ICommonDialog>(clsid::CommonDialog);
    return *dialog_;
}

void frmRWDialogs::Unload() {
    asyncRead_.reset();
    dialog_.reset();
}

int32_t frmRWDialogs::LoadPicture(PictureDispPtr& picture, double& height, double& width,
                                  const std::string& source, ErrorInfoPtr& errorInfo) {
    TraceScope trace(kClass, "LoadPicture", TraceScope::Lines::LeaveOnly);
    int32_t result = 0;
    // The result is assigned only when the control's call returns, so a trapped error leaves it at
    // 0, distinct from the control's own statuses.
    Trapped(kClass, "LoadPicture", errorInfo, [&] {
        trace.Enter();
        result = static_cast<int32_t>(ctlAsyncRead().LoadPicture(picture, height, width, source, errorInfo));
        return RWStatus::Done;
    });
    return result;
}

void frmRWDialogs::ShowImageSourceDialog(std::string& source, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ShowImageSourceDialog", errorInfo, status, [&] {
        const AskingTheUser asking;
        ICommonDialog& fileDialog = ctlDialog();
        // These settings reach the user because the same dialog control is passed on to the
        // image-source dialog below.
        fileDialog.SetFileName(source);
        fileDialog.SetFilter(kPictureFilter);
        fileDialog.SetFlags(kHideReadOnly);
        switch (ShowOutsideDialog(errorInfo)) {
            case kCancelled: return RWStatus::NotApplicable;
            case kFailed: return RWStatus::Failed;
            // The caller's source is overwritten only on this path; cancelling or failing leaves
            // the proposed text in place.
            default: source = fileDialog.FileName(); return RWStatus::Done;
        }
    });
}

// Shows the image-source dialog of a new object-selection dialog; the error information goes in
// as the call context and comes back from it.
int32_t frmRWDialogs::ShowOutsideDialog(ErrorInfoPtr& errorInfo) {
    const auto selection = CreateComponent<IObjectSelectionDialog>(clsid::ObjectSelectionDialog);
    const auto imageSource = selection->ImageSourceDialog();
    if (!imageSource) throw RWError::MissingObject("image-source dialog");
    UnknownPtr owner;
    int32_t options = 0;
    // The cast gives null when there is no error information or it is not a call context; unless
    // the dialog supplies a context, the caller's error information then stays as it was.
    std::shared_ptr<ICallContext> context = std::dynamic_pointer_cast<ICallContext>(errorInfo);
    const int32_t result = imageSource->Show(owner, ctlDialog(), options, context);
    if (context) errorInfo = context->AsErrorInfo();
    return result;
}

}  // namespace rw
