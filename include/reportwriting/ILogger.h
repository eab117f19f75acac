#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// Trace levels the library logs at.
namespace loglevel {
inline constexpr int32_t Error = 1;
inline constexpr int32_t Trace = 32;
}  // namespace loglevel

// The function trace and the error log.
class ILogger : public virtual IUnknown {
public:
    virtual void Initialize(const std::string& componentName, const Variant& option) = 0;
    // Writes `format` with %1, %2, … replaced by inserts[0], inserts[1], …
    virtual void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) = 0;
    // Whether a line at `level` would be written at all, so callers skip building it when not.
    virtual bool IsEnabled(int32_t level) const = 0;
};

}  // namespace rw
