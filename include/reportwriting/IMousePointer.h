#pragma once

#include <cstdint>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view MousePointer = "{9C3B6E21-47D8-4A5F-B0E2-6D19F84A73C5}";
}

// The pointer shapes the library sets, as the platform numbers them.
namespace mousepointer {
inline constexpr int32_t Default = 0;
inline constexpr int32_t Hourglass = 11;
}  // namespace mousepointer

// The application's mouse pointer: one for the whole process, whichever instance is asked.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class IMousePointer : public virtual IUnknown {
public:
    virtual int32_t Pointer() const = 0;
    // Any number is kept as given; the platform shows the default for one it does not know.
    virtual void SetPointer(int32_t pointer) = 0;
};

}  // namespace rw
