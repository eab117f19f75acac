/*
 * Loads one picture from a download address or a file and answers it with its size in inches. A
 * load clears the control's state, fetches the picture into its members, measures it and copies
 * the results to the caller. A download is handed to the completion handler, which swallows its
 * own errors, so the load learns of a failure from the absent picture and the remembered error.
 */
#include "fields/simple/zorRWAsyncRead.h"

#include <array>

#include "core/modRWErrorTrap.h"
#include "platform/picture/PictureLoader.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw {

namespace {

constexpr const char* kClass = "zorAsyncRead";
constexpr float kHimetricPerInch = 2540.0F;

// The prefixes of the sources that are downloaded, in the order they are tried.
constexpr std::array<std::string_view, 5> kDownloadPrefixes = {"http://", "www.", "https://", "ftp://",
                                                               "file://"};

}  // namespace

zorRWAsyncRead::~zorRWAsyncRead() {
    // A destructor must not throw, not even when the error reporter fails.
    TrapSilently(0, [&] {
        UserControl_Terminate();
        return 0;
    });
}

bool zorRWAsyncRead::IsDownloadSource(std::string_view source) {
    for (const auto prefix : kDownloadPrefixes) {
        if (source.starts_with(prefix)) return true;
    }
    return false;
}

double zorRWAsyncRead::InchesFromHimetric(int32_t himetric) {
    // The division is done in single precision and then widened: 3810 gives 1.5.
    return static_cast<double>(static_cast<float>(himetric) / kHimetricPerInch);
}

void zorRWAsyncRead::RegisterClass() {
    auto& registry = ComponentRegistry::Instance();
    auto previous = registry.Register(clsid::zorRWAsyncRead, [] { return std::make_shared<zorRWAsyncRead>(); });
    // Registering answers the factory that was there before; putting it back lets an earlier
    // registration win, however often this runs.
    if (previous) registry.Register(clsid::zorRWAsyncRead, std::move(previous));
}

void zorRWAsyncRead::Release() {
    picture_.reset();
    height_ = 0;
    width_ = 0;
    // An error left from an earlier load would otherwise be thrown as the cause of the next
    // failure.
    deliveredError_.reset();
}

RWStatus zorRWAsyncRead::LoadPicture(PictureDispPtr& picture, double& height, double& width,
                                     const std::string& source, ErrorInfoPtr& errorInfo) {
    picture.reset();
    height = 0;
    width = 0;
    Release();
    TraceScope trace(kClass, "LoadPicture", TraceScope::Lines::LeaveOnly);
    const RWStatus status = Trapped(kClass, "LoadPicture", errorInfo, [&] {
        trace.Enter();
        // An empty source is no error: nothing is thrown, and the outputs stay cleared.
        if (source.empty()) return RWStatus::NotApplicable;
        LoadSource(source);
        picture = picture_;
        height = height_;
        width = width_;
        return RWStatus::Done;
    });
    // Whatever kept the load from finishing, the caller gets no picture, zero sizes and the same
    // not-applicable status; the error information tells a failure from an empty source.
    if (status == RWStatus::Done) return status;
    picture.reset();
    height = 0;
    width = 0;
    Release();
    return RWStatus::NotApplicable;
}

void zorRWAsyncRead::LoadSource(const std::string& source) {
    if (IsDownloadSource(source)) {
        UserControl_AsyncReadComplete(DownloadPicture(source));
    } else {
        picture_ = LoadPictureFromFile(source);
    }
    if (!picture_) {
        // The delivered error is preferred because it names the real cause; the missing-object
        // error covers a load that gave neither picture nor error.
        if (deliveredError_) throw *deliveredError_;
        throw RWError::MissingObject("picture");
    }
    height_ = InchesFromHimetric(picture_->Height());
    width_ = InchesFromHimetric(picture_->Width());
}

void zorRWAsyncRead::UserControl_AsyncReadComplete(const PictureOutcome& delivered) {
    TracedReportAndSwallow(kClass, "UserControl_AsyncReadComplete", 0, [&] {
        picture_.reset();
        if (delivered.error) {
            // Remembered before the throw, since the trap around this handler reports the error
            // and does not let it reach the load.
            deliveredError_ = delivered.error;
            throw *delivered.error;
        }
        if (!delivered.picture) throw RWError::MissingObject("downloaded picture");
        picture_ = delivered.picture;
        return 0;
    });
}

void zorRWAsyncRead::UserControl_Terminate() {
    TracedReportAndSwallow(kClass, "UserControl_Terminate", 0, [&] {
        Release();
        return 0;
    });
}

}  // namespace rw
