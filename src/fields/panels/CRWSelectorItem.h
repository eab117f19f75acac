#pragma once

#include "core/IRWObject.h"

namespace rw {

// One item of a selector's list.
class CRWSelectorItem : public virtual IRWObject {};

}  // namespace rw
