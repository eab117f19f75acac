#pragma once

#include "reportwriting/IZEPIterator.h"

namespace rw {

// Walks a layout's flat subsection list in band order. Current is the CRWSubsection at the
// position.
class CRWLayoutSubsectionsIterator : public IZEPIterator {};

}  // namespace rw
