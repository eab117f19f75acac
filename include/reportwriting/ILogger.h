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
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, the documents take no call from it on its thread (a
// member of their objects, an undo or a redo, a save, a load, the end of a document or an undo
// group), each refused with error 10 (errors::TemporarilyLocked), which changes nothing and is not
// reported to the error reporter.
// A line the library would log while the logger runs (a read of the logger's own) is dropped,
// and an error reported then reaches the error reporter with no logger.
class ILogger : public virtual IUnknown {
public:
    virtual void Initialize(const std::string& componentName, const Variant& option) = 0;
    // Writes `format` with %1, %2, … replaced by inserts[0], inserts[1], …
    virtual void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) = 0;
    // Whether a line at `level` would be written at all, so callers skip building it when not.
    virtual bool IsEnabled(int32_t level) const = 0;
};

}  // namespace rw
