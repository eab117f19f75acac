#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IPictureFetcher.h"

namespace rw {

// What every format reader is given: the file, the limits of the decoded picture, and the flag
// that tells it the caller stopped waiting.
struct PictureDecodeContext {
    std::span<const uint8_t> bytes;
    const PictureLimits& limits;
    const std::atomic<bool>* cancelled = nullptr;

    // Raises SizeLimit for a picture wider, taller or larger than the limits allow, and
    // InvalidPicture for one with no pixels; call it before allocating the pixels.
    void CheckSize(int64_t width, int64_t height) const;
    // Raises Timeout once the caller stopped waiting; readers call it between rows.
    void CheckCancelled() const;
    // The pixels of a picture of that size, all zero (transparent black), size checked first.
    PicturePixels NewPixels(int64_t width, int64_t height) const;
};

}  // namespace rw
