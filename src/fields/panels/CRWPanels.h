#pragma once

#include "core/IRWObject.h"
#include "fields/IRWFields.h"

namespace rw {

// The panels of one panel stack, in order. ItemByID answers the panel (CRWFieldPanel) of that ID
// and null when no panel of the stack has it.
class CRWPanels : public virtual IRWFields, public virtual IRWObject {};

}  // namespace rw
