#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class IServerSession;

// The designer settings of the user.
class IPreferenceGroup : public virtual IUnknown {
public:
    // 0 inches, 1 centimetres, any other value: follow the system's measurement setting.
    virtual int32_t RulerUnit() = 0;
    // 0 coarse, 1 medium, 2 fine; any other value is read as medium.
    virtual int32_t GridSize() = 0;
};

class IPreferenceItem : public virtual IUnknown {
public:
    virtual std::shared_ptr<IPreferenceGroup> Group() = 0;
};

// Reads the user's preferences once per document load.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class IPreferencesReader : public virtual IUnknown {
public:
    // Status 3 with `errorInfo` filled when the preferences cannot be read.
    virtual void Initialize(const std::shared_ptr<IServerSession>& session, ErrorInfoPtr& errorInfo,
                            RWStatus& status) = 0;
    // Raises 91 before a successful Initialize.
    virtual std::shared_ptr<IPreferenceItem> Root() = 0;
};

}  // namespace rw
