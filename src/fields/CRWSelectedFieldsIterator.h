#pragma once

#include "reportwriting/IZEPIterator.h"

namespace rw {

// Walks the selected fields of a layout. MoveNext compares with the selection's count at the time
// of the call, so fields selected during the walk are visited. Current is the field at the
// position as IRWField, one re-pointed object per field kind valid until the next step, and null
// outside 1..count.
class CRWSelectedFieldsIterator : public IZEPIterator {};

}  // namespace rw
