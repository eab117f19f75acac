#pragma once

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"

namespace rw {

// One page of a panel stack; it holds fields of its own. A panel has only the common field
// properties.
class CRWFieldPanel : public virtual IRWField,
                      public virtual IRWObject,
                      public virtual IRWFieldContainer {};

}  // namespace rw
