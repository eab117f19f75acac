#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// A source of texts unique in the process (the ids of the host's batches).
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, the documents take no call from it on its thread (a
// member of their objects, an undo or a redo, a save, a load, the end of a document or an undo
// group), each refused with error 10 (errors::TemporarilyLocked), which changes nothing and is not
// reported to the error reporter.
class IIdGenerator : public virtual IUnknown {
public:
    // A text never handed out before in this process.
    virtual std::string NewId() = 0;
};

}  // namespace rw
