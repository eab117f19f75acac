#pragma once

#include "core/IRWObject.h"

namespace rw {

// One grouping object of a group-by level, with its sort.
class CRWGroupUnit : public virtual IRWObject {};

}  // namespace rw
