/*
 * Loads one picture on a worker thread while the caller waits with a deadline. Start queues Run,
 * which has Load fetch and decode the source and then stores the outcome under the mutex; Wait
 * sleeps until that outcome appears or the deadline passes. The cancel flag runs the other way,
 * from Wait to the fetcher and the decoder.
 */
#include "platform/picture/CPictureJob.h"
#include "platform/com/ServiceCall.h"

#include <new>

#include "platform/picture/CPicture.h"
#include "platform/picture/CPictureWorkerPool.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/PictureErrors.h"

namespace rw {

CPictureJob::CPictureJob(Route route, std::string source, std::shared_ptr<IPictureFetcher> fetcher,
                         const PictureLimits& limits)
    : route_(route), source_(std::move(source)), fetcher_(std::move(fetcher)), limits_(limits) {}

std::shared_ptr<CPictureJob> CPictureJob::Start(Route route, std::string source,
                                                std::shared_ptr<IPictureFetcher> fetcher,
                                                const PictureLimits& limits) {
    if (!fetcher) throw RWError::MissingObject("picture fetcher");
    std::shared_ptr<CPictureJob> job(new CPictureJob(route, std::move(source), std::move(fetcher), limits));
    // The task holds its own reference, so the job lives until Run returns even if the caller has
    // dropped it.
    CPictureWorkerPool::Instance().Submit([job] { job->Run(); });
    return job;
}

// Turns every exception into an error in the outcome. Run is a pool task, and an exception that
// left it would end the process.
PictureOutcome CPictureJob::Load() {
    PictureOutcome outcome;
    try {
        std::vector<uint8_t> bytes = ServiceCall::Run(service::PictureFetcher, [&] {
            return route_ == Route::Download ? fetcher_->Download(source_, limits_, cancelled_)
                                             : fetcher_->ReadFile(source_, limits_, cancelled_);
        });
        DecodedPicture decoded = DecodePicture(bytes, limits_, &cancelled_);
        outcome.picture = std::make_shared<CPicture>(decoded.format, std::move(bytes), decoded.pixels.width,
                                                     decoded.pixels.height, limits_);
    } catch (const RWError& error) {
        outcome.error = error;
    } catch (const std::bad_alloc&) {
        outcome.error = RWError(errors::OutOfMemory, "Out of memory");
    } catch (const std::exception& error) {
        outcome.error = RWError(errors::InvalidProcedureCall, error.what());
    } catch (...) {
        outcome.error = RWError(errors::InvalidProcedureCall, "Unknown failure");
    }
    return outcome;
}

void CPictureJob::Run() {
    // A job whose caller gave up before it started is not worth starting.
    PictureOutcome outcome = cancelled_.load() ? PictureOutcome{} : Load();
    {
        // Stored under the mutex that Wait holds while testing outcome_, so the notification
        // cannot slip in between its test and its sleep.
        std::lock_guard lock(mutex_);
        outcome_ = std::move(outcome);
    }
    done_.notify_all();
}

PictureOutcome CPictureJob::Wait(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The predicate covers a job that ended before the wait began as well as spurious wake-ups. It
    // is tested once more at the deadline, so an outcome that is just in time is still returned.
    if (done_.wait_until(lock, deadline, [this] { return outcome_.has_value(); })) return *outcome_;
    cancelled_ = true;
    PictureOutcome timedOut;
    timedOut.error = PictureError(picture_errors::Timeout,
                                  "The picture load passed its time limit of " +
                                      std::to_string(limits_.timeoutMs) + " ms: " + source_);
    return timedOut;
}

}  // namespace rw
