#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// A source of texts unique in the process. The library asks it for one when a batch of server
// changes is opened on a document's manipulator by a program built on the library's internal
// classes (the tests are such programs): the id names that batch, and only its accept commits it.
// A host that has only the public headers opens no batch: the library opens one for each of its
// calls that changes the document, named by a count of the document's own, and asks the generator
// nothing for it.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class IIdGenerator : public virtual IUnknown {
public:
    // A text never handed out before in this process.
    virtual std::string NewId() = 0;
};

}  // namespace rw
