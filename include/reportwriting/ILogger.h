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
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
// The same holds at every level: the error log the error reporter writes through the logger it is
// handed is a call of this service as a trace line is. The logger is never called inside itself:
// a line the library would log while the logger runs (a read of the logger's own, a trace of a
// call it made) is dropped, and an error reported then reaches the error reporter with no logger;
// so a logger guarded by a mutex of its own, not a recursive one, cannot deadlock.
class ILogger : public virtual IUnknown {
public:
    virtual void Initialize(const std::string& componentName, const Variant& option) = 0;
    // Writes `format` with %1, %2, … replaced by inserts[0], inserts[1], …
    virtual void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) = 0;
    // Whether a line at `level` would be written at all, so callers skip building it when not.
    // Asked before every trace point, it only answers: it is the one member of the logger the
    // library calls outside the service's scope, to keep that check one call.
    virtual bool IsEnabled(int32_t level) const = 0;
};

}  // namespace rw
