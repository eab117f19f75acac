#pragma once

#include <cstdint>

namespace rw {

// Which edit logged a record: each host call, and each edit of the host's own made inside one (the
// error reporter's, the one made while the library asks the user), has a serial of its own; a host's
// handler of the events of an edit (an observer) edits under that edit's serial, marked as the
// handler's. So the call's end can make one step of an edit and what its handlers did.
struct RWEditOrigin {
    uint64_t edit = 0;  // 0: logged outside every host call
    bool byHandler = false;
};

}  // namespace rw
