#pragma once

#include "layout/RWLayoutFlatList.h"

namespace rw {

class CRWLayoutSubsections;

// Walks a layout's flat subsection list in drawing order. Current is the CRWSubsection at the
// position.
class CRWLayoutSubsectionsIterator : public RWFlatListIterator<CRWLayoutSubsections> {};

}  // namespace rw
