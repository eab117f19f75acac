#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view PictureFetcher = "{8C1E5A3B-2F47-4D9A-B6E0-71C93D5A0F28}";
}

// How far one picture load may go. Read from the settings on the host's thread for each load.
struct PictureLimits {
    int32_t timeoutMs = 15000;         // the whole load, fetch and decode
    int32_t connectTimeoutMs = 5000;   // establishing a connection, within the whole
    int64_t maxBytes = 32 << 20;       // the picture's file
    int32_t maxSide = 16384;           // decoded pixels a side
    int64_t maxPixels = 100'000'000;   // decoded pixels in all
};

// Brings the bytes of a picture's file. The library calls it on a worker thread, several loads
// at once, so an implementation must be safe to call from any thread. Every member raises an
// RWError with the cause (see the picture error numbers) when it cannot bring the whole file
// within `limits`, and gives up soon after `cancelled` turns true.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on the worker thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
// It must not call a document at all: the worker thread is not the document's, and every call
// from it is refused with errors::WrongThread (IZEPRWDocument.h).
class IPictureFetcher : public virtual IUnknown {
public:
    // An address with a download prefix ("http://", "www.", "https://", "ftp://", "file://"),
    // used as it stands.
    virtual std::vector<uint8_t> Download(const std::string& address, const PictureLimits& limits,
                                          const std::atomic<bool>& cancelled) = 0;
    // Any other source, taken as a file name.
    virtual std::vector<uint8_t> ReadFile(const std::string& fileName, const PictureLimits& limits,
                                          const std::atomic<bool>& cancelled) = 0;
};

// Run-time error numbers of picture loading, carried by the RWError a load fails with.
namespace picture_errors {
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t PathFileAccess = 75;   // a directory, device, FIFO or unreadable file
inline constexpr int32_t InvalidPicture = 481;  // not a whole, valid picture of a known format
inline constexpr int32_t Timeout = 31001;       // the time limit passed
inline constexpr int32_t SizeLimit = 31002;     // the file or the decoded picture is too large
inline constexpr int32_t RefusedRedirect = 31003;  // a redirect elsewhere than http or https
inline constexpr int32_t DownloadFailed = 31004;   // an HTTP error status, a refused connection
inline constexpr int32_t RefusedAddress = 31005;   // a scheme other than http, https, ftp, file
}  // namespace picture_errors

}  // namespace rw
