#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IPictureDisp.h"

namespace rw {

// A document's pictures by their exact source text, so that a source loaded again (undo, paste,
// duplicate, one logo in many fields) is fetched once. Only loads that succeeded are kept; past
// the byte budget the least recently used pictures go. Used on the document's thread.
class CRWPictureCache {
public:
    static constexpr int64_t kDefaultCapacityBytes = int64_t{64} << 20;

    // What one load answered, in the shape of the picture-loading control's outputs.
    struct Loaded {
        int32_t status = 2;
        PictureDispPtr picture;
        double height = 0;
        double width = 0;
        ErrorInfoPtr errorInfo;
    };

    explicit CRWPictureCache(int64_t capacityBytes = kDefaultCapacityBytes);

    // As the hidden form's LoadPicture, answering a source already kept at once (status 1).
    int32_t LoadPicture(PictureDispPtr& picture, double& height, double& width, const std::string& source,
                        ErrorInfoPtr& errorInfo);

    // Loads many sources at once, one result per source in order: the distinct sources that are
    // not kept are fetched concurrently, and the call returns within the time limit. Each failed
    // source is reported once; empty sources answer 2 with nothing reported.
    std::vector<Loaded> LoadPictures(const std::vector<std::string>& sources);

    size_t Count() const { return entries_.size(); }
    int64_t Bytes() const { return bytes_; }
    void Clear();

private:
    struct Entry {
        std::string source;
        Loaded loaded;
        int64_t bytes = 0;
    };

    const Loaded* Find(const std::string& source);
    void Keep(const std::string& source, const Loaded& loaded);
    std::unordered_map<std::string, Loaded> FetchMissing(const std::vector<std::string>& sources);

    int64_t capacity_;
    int64_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace rw
