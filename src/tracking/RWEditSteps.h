#pragma once

#include "tracking/CRWUndoStack.h"

namespace rw {

// What a host call held, as the steps it makes once kept: what a host's handler of an edit's
// events logged (RWEditOrigin) outside every step of that edit joins the edit's own step it heard
// of, the edit's next (an edit announces a change before it logs it), else its last before: one
// step, where the later of the two stood, under the edit's own caption. The rest stays as it was
// held, the edit's steps as many as before. A hold with a group still open or one of the host's
// closed in it is answered as it is: those groups decide its steps.
CRWUndoStack::Held RWEditSteps(CRWUndoStack::Held held);

}  // namespace rw
