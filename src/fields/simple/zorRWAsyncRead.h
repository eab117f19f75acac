#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/picture/CPictureJob.h"
#include "reportwriting/IzorRWAsyncRead.h"

namespace rw {

// The picture-loading control. It keeps the picture of the current load only until the load
// ends; the caller receives its own reference.
class zorRWAsyncRead : public IzorRWAsyncRead {
public:
    ~zorRWAsyncRead() override;

    RWStatus LoadPicture(PictureDispPtr& picture, double& height, double& width,
                         const std::string& source, ErrorInfoPtr& errorInfo) override;

    // The completion of the control's download: keeps the delivered picture as the control's.
    // A delivery without a picture is reported, and the control keeps none (nor the cause, for
    // the load to fail with).
    void UserControl_AsyncReadComplete(const PictureOutcome& delivered);
    // Releases the control's picture; never fails.
    void UserControl_Terminate();

    // Whether `source` is downloaded rather than loaded as a file: it starts with one of the
    // download prefixes, letter case as written.
    static bool IsDownloadSource(std::string_view source);
    // Natural size in inches of a HIMETRIC length, in single precision as the control scales it.
    static double InchesFromHimetric(int32_t himetric);
    // Registers the control under its class id, unless a host or a test registered one already.
    static void RegisterClass();

private:
    void Release();
    void LoadSource(const std::string& source);

    PictureDispPtr picture_;
    double height_ = 0;
    double width_ = 0;
    std::optional<RWError> deliveredError_;
};

}  // namespace rw
