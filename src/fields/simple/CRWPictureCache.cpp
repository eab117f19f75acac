/*
 * Keeps loaded pictures by source text under a byte budget and fetches the ones it lacks, singly
 * or many at once. The list holds the pictures in order of use and the index points into it, so
 * both change together, along with the running byte total. A lookup moves its entry to the front,
 * and keeping a new picture evicts from the back. Single loads go through a dialog form, while
 * batch loads start picture jobs themselves and wait for them under one deadline.
 */
#include "fields/simple/CRWPictureCache.h"

#include "core/modRWErrorTrap.h"
#include "fields/simple/frmRWDialogs.h"
#include "fields/simple/zorRWAsyncRead.h"
#include "platform/picture/PictureLoader.h"
#include "platform/picture/PictureSettings.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWPictureCache";
constexpr int32_t kLoaded = 1;

CRWPictureCache::Loaded LoadedPicture(const PictureDispPtr& picture) {
    CRWPictureCache::Loaded loaded;
    loaded.status = kLoaded;
    loaded.picture = picture;
    // Sizes arrive in HIMETRIC and are answered in inches, so a height of 5080 becomes 2.0.
    loaded.height = zorRWAsyncRead::InchesFromHimetric(picture->Height());
    loaded.width = zorRWAsyncRead::InchesFromHimetric(picture->Width());
    return loaded;
}

// Reports the error a load failed with and answers it as that load's result.
CRWPictureCache::Loaded FailedPicture(const RWError& error) {
    CRWPictureCache::Loaded loaded;
    // Throwing inside the trap sends a job's failure through the usual reporting and fills the
    // error information; the status keeps its default of 2.
    Trapped(kClass, "LoadPictures", loaded.errorInfo, [&]() -> RWStatus { throw error; });
    return loaded;
}

}  // namespace

CRWPictureCache::CRWPictureCache(int64_t capacityBytes) : capacity_(capacityBytes) {}

const CRWPictureCache::Loaded* CRWPictureCache::Find(const std::string& source) {
    const auto found = index_.find(source);
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    // The pointer returned below lasts until that entry is evicted or the cache is cleared.
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->loaded;
}

void CRWPictureCache::Keep(const std::string& source, const Loaded& loaded) {
    if (loaded.status != kLoaded || !loaded.picture || index_.contains(source)) return;
    const auto bytes = static_cast<int64_t>(loaded.picture->EncodedBytes().size() + source.size());
    // Tested before evicting, since a picture larger than the whole budget would otherwise empty
    // the cache and still not fit.
    if (bytes > capacity_) return;
    while (bytes_ + bytes > capacity_ && !entries_.empty()) {
        bytes_ -= entries_.back().bytes;
        index_.erase(entries_.back().source);
        entries_.pop_back();
    }
    entries_.push_front(Entry{source, loaded, bytes});
    // A later hit must not hand out error information left over from the load that filled the
    // entry.
    entries_.front().loaded.errorInfo.reset();
    index_.emplace(source, entries_.begin());
    bytes_ += bytes;
}

void CRWPictureCache::Clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

int32_t CRWPictureCache::LoadPicture(PictureDispPtr& picture, double& height, double& width,
                                     const std::string& source, ErrorInfoPtr& errorInfo) {
    if (const Loaded* kept = Find(source)) {
        picture = kept->picture;
        height = kept->height;
        width = kept->width;
        return kLoaded;
    }
    frmRWDialogs form;
    const int32_t status = form.LoadPicture(picture, height, width, source, errorInfo);
    if (status == kLoaded) Keep(source, Loaded{status, picture, height, width, nullptr});
    return status;
}

std::unordered_map<std::string, CRWPictureCache::Loaded> CRWPictureCache::FetchMissing(
    const std::vector<std::string>& sources) {
    const PictureLimits limits = ReadPictureLimits();
    // One deadline covers the whole batch: with a limit of 5000 ms, a first wait of 3000 ms leaves
    // 2000 ms for the rest.
    const auto deadline = CPictureJob::Clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    std::unordered_map<std::string, std::shared_ptr<CPictureJob>> jobs;
    std::unordered_map<std::string, Loaded> results;
    for (const auto& source : sources) {
        if (source.empty() || index_.contains(source) || jobs.contains(source) || results.contains(source)) continue;
        const auto route = zorRWAsyncRead::IsDownloadSource(source) ? CPictureJob::Route::Download
                                                                     : CPictureJob::Route::File;
        // A load that cannot start becomes that source's result, and the other sources still go
        // ahead. Having a result also stops a repeat of the source from being tried and reported
        // again.
        try {
            jobs.emplace(source, StartPictureLoad(route, source, limits));
        } catch (const RWError& error) {
            results.emplace(source, FailedPicture(error));
        }
    }
    // Waiting begins only after the last job has started, which lets the loads overlap.
    for (auto& [source, job] : jobs) {
        PictureOutcome outcome = job->Wait(deadline);
        results.emplace(source, outcome.picture ? LoadedPicture(outcome.picture)
                                                : FailedPicture(outcome.error ? *outcome.error
                                                                              : RWError::MissingObject("picture")));
    }
    return results;
}

std::vector<CRWPictureCache::Loaded> CRWPictureCache::LoadPictures(const std::vector<std::string>& sources) {
    const std::unordered_map<std::string, Loaded> fetched = FetchMissing(sources);
    std::vector<Loaded> results;
    results.reserve(sources.size());
    for (const auto& source : sources) {
        const auto found = fetched.find(source);
        if (found != fetched.end()) {
            results.push_back(found->second);
        } else if (const Loaded* kept = source.empty() ? nullptr : Find(source)) {
            results.push_back(*kept);
        } else {
            results.emplace_back();
        }
    }
    // Kept only after the answers are copied: adding earlier could evict a picture that the fetch
    // had skipped as already kept, and its source would then answer as not loaded.
    for (const auto& [source, loaded] : fetched) Keep(source, loaded);
    return results;
}

}  // namespace rw
