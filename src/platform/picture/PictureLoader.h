#pragma once

#include <string>

#include "platform/picture/CPictureJob.h"

namespace rw {

// Loading on the host's thread: the fetch and decode run on the worker pool, with the limits of
// the settings and the fetcher registered under clsid::PictureFetcher, and the caller waits at
// most the time limit.

// The platform's picture loader for a file name: the picture, or raises the cause.
PictureDispPtr LoadPictureFromFile(const std::string& fileName);

// The control's download of an address as a picture: delivers what came, picture or error.
PictureOutcome DownloadPicture(const std::string& address);

// Starts one load with `limits`, for callers that wait for several at once. Raises 429 when no
// fetcher can be made.
std::shared_ptr<CPictureJob> StartPictureLoad(CPictureJob::Route route, const std::string& source,
                                              const PictureLimits& limits);

}  // namespace rw
