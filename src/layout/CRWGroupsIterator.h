#pragma once

#include "reportwriting/IZEPIterator.h"

namespace rw {

// Walks the group-by levels of one layout in pre-order, outermost first. Current is the CRWGroup
// at the position.
class CRWGroupsIterator : public IZEPIterator {};

}  // namespace rw
