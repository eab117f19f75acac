#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/ICommonDialog.h"
#include "reportwriting/IzorRWAsyncRead.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The hidden form behind picture loading and the image-source dialog. It keeps no state of its
// own: a caller makes one for each use and lets it go afterwards.
class frmRWDialogs {
public:
    frmRWDialogs();

    // The picture-loading control's LoadPicture, its status passed on (1 or 2); 0 with the error
    // reported and `errorInfo` filled when the control cannot be made or its call fails.
    int32_t LoadPicture(PictureDispPtr& picture, double& height, double& width, const std::string& source,
                        ErrorInfoPtr& errorInfo);

    // Lets the user choose a picture source, proposing `source`. Done with the chosen source in
    // `source`; NotApplicable when the user cancelled and Failed with `errorInfo` when the dialog
    // failed, `source` unchanged in both.
    void ShowImageSourceDialog(std::string& source, ErrorInfoPtr& errorInfo, RWStatus& status);

    // The form's file dialog control, made on first use; raises 429 when it cannot be made.
    ICommonDialog& ctlDialog();
    // Lets go of the form's controls.
    void Unload();

private:
    IzorRWAsyncRead& ctlAsyncRead();
    int32_t ShowOutsideDialog(ErrorInfoPtr& errorInfo);

    std::shared_ptr<IzorRWAsyncRead> asyncRead_;
    std::shared_ptr<ICommonDialog> dialog_;
};

}  // namespace rw
