#pragma once

#include "core/IRWObject.h"

namespace rw {

// The grouping objects of one group-by level, in order.
class CRWGroupUnits : public virtual IRWObject {};

}  // namespace rw
