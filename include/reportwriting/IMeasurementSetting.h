#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw::clsid {
inline constexpr std::string_view MeasurementSetting = "{9B2F61C4-7D3A-4E58-B0A1-2C6E4F8D1A37}";
}  // namespace rw::clsid

namespace rw {

// The system's measurement setting as text: "0" metric, "1" US. A host may register its own under
// clsid::MeasurementSetting.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class IMeasurementSetting : public virtual IUnknown {
public:
    // Nothing when the system has no setting; the text as the system keeps it otherwise, which the
    // library reads as a number.
    virtual std::optional<std::string> Value() = 0;
};

}  // namespace rw
