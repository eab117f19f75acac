#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IPictureFetcher.h"
#include "reportwriting/RWError.h"

namespace rw {

// What a picture load delivers: the picture, or the error that stopped it.
struct PictureOutcome {
    PictureDispPtr picture;
    std::optional<RWError> error;
};

// One picture fetched and decoded on the worker pool. The job owns everything the worker
// touches, so a caller that stops waiting leaves nothing behind that the worker still uses.
class CPictureJob {
public:
    using Clock = std::chrono::steady_clock;
    enum class Route { File, Download };

    // Queues the load of `source` by `route` through `fetcher` (null is refused with 91).
    static std::shared_ptr<CPictureJob> Start(Route route, std::string source,
                                              std::shared_ptr<IPictureFetcher> fetcher,
                                              const PictureLimits& limits);

    // The outcome once the job ends, or a Timeout error when `deadline` passes first; then the
    // job is told to stop and its outcome is dropped.
    PictureOutcome Wait(Clock::time_point deadline);

private:
    CPictureJob(Route route, std::string source, std::shared_ptr<IPictureFetcher> fetcher,
                const PictureLimits& limits);
    void Run();
    PictureOutcome Load();

    const Route route_;
    const std::string source_;
    const std::shared_ptr<IPictureFetcher> fetcher_;
    const PictureLimits limits_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<PictureOutcome> outcome_;
};

}  // namespace rw
