/*
 * Builds the limits of a picture load by laying environment variables over the defaults of
 * PictureLimits.
 */
#include "platform/picture/PictureSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace rw {

namespace {

constexpr int32_t kConnectTimeoutMs = 5000;

template <class T>
T PositiveSetting(const char* name, T fallback) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    T value{};
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    // The whole text must be a number that fits T: "5000" is taken, while "5000ms", "0", "-1", an
    // empty text and an overflowing number give the fallback.
    return error == std::errc() && rest == end && value > 0 ? value : fallback;
}

}  // namespace

PictureLimits ReadPictureLimits() {
    PictureLimits limits;
    limits.timeoutMs = PositiveSetting("RW_PICTURE_TIMEOUT_MS", limits.timeoutMs);
    // Needs the final total: 3000 in all leaves 3000 for connecting, 15000 leaves 5000.
    limits.connectTimeoutMs = std::min(kConnectTimeoutMs, limits.timeoutMs);
    limits.maxBytes = PositiveSetting("RW_PICTURE_MAX_BYTES", limits.maxBytes);
    return limits;
}

}  // namespace rw
