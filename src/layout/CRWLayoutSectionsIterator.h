#pragma once

#include "layout/RWLayoutFlatList.h"

namespace rw {

class CRWLayoutSections;

// Walks a layout's flat section list in drawing order. Current is the CRWSection at the position.
class CRWLayoutSectionsIterator : public RWFlatListIterator<CRWLayoutSections> {};

}  // namespace rw
