#pragma once

#include "reportwriting/IZEPIterator.h"

namespace rw {

// Walks the fields one container holds directly. Current is the field as IRWField; a field kept
// as a record comes as a handle re-pointed at each step, valid until the next one.
class CRWFieldsIterator : public IZEPIterator {};

}  // namespace rw
