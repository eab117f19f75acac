/*
 * Builds and throws the refusal that Pass raises when the calling thread differs from the door's.
 */
#include "core/RWDoor.h"

namespace rw {

void RWDoor::RefuseThread() {
    throw WrongThreadRefused(
        "A document and what it hands out are used from the thread that made the document; this call came from "
        "another thread and was refused, nothing changed.");
}

}  // namespace rw
