/*
 * Turns a file name or an address into a picture by starting a job and blocking until its outcome
 * or a deadline. Both routes share this path and differ in how a failed outcome is delivered: the
 * file load throws its error, the download returns it.
 */
#include "platform/picture/PictureLoader.h"

#include "platform/com/ServiceCall.h"
#include "platform/picture/PictureSettings.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw {

namespace {

PictureOutcome LoadAndWait(CPictureJob::Route route, const std::string& source) {
    const PictureLimits limits = ReadPictureLimits();
    // Fixed before the fetcher is made, so the time that takes counts too: with a limit of 15000
    // ms and 200 ms spent on it, 14800 are left to wait.
    const auto deadline = CPictureJob::Clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    return StartPictureLoad(route, source, limits)->Wait(deadline);
}

}  // namespace

std::shared_ptr<CPictureJob> StartPictureLoad(CPictureJob::Route route, const std::string& source,
                                              const PictureLimits& limits) {
    auto fetcher = ServiceCall::Run(service::PictureFetcher,
                                    [] { return CreateComponent<IPictureFetcher>(clsid::PictureFetcher); });
    return CPictureJob::Start(route, source, std::move(fetcher), limits);
}

PictureDispPtr LoadPictureFromFile(const std::string& fileName) {
    PictureOutcome outcome = LoadAndWait(CPictureJob::Route::File, fileName);
    if (outcome.error) throw *outcome.error;
    return outcome.picture;
}

PictureOutcome DownloadPicture(const std::string& address) {
    return LoadAndWait(CPictureJob::Route::Download, address);
}

}  // namespace rw
