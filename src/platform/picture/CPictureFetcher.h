#pragma once

#include "reportwriting/IPictureFetcher.h"

namespace rw {

// The default fetcher. Files: regular files only (never a directory, device or FIFO), read up to
// the byte limit. Addresses: "file://" names a local file, read as above; the others download
// over http, https or ftp, within the time and byte limits, following at most 5 redirects and
// only to http or https. Nothing else is run or opened.
class CPictureFetcher : public IPictureFetcher {
public:
    CPictureFetcher();

    std::vector<uint8_t> Download(const std::string& address, const PictureLimits& limits,
                                  const std::atomic<bool>& cancelled) override;
    std::vector<uint8_t> ReadFile(const std::string& fileName, const PictureLimits& limits,
                                  const std::atomic<bool>& cancelled) override;

    // The local path a "file://" address names: an empty host or "localhost", then an absolute
    // path, percent-escapes decoded. Raises RefusedAddress for any other host or a bad escape.
    static std::string PathOfFileAddress(const std::string& address);
};

}  // namespace rw
