#pragma once

#include "layout/CRWSection.h"
#include "layout/CRWSectionFace.h"
#include "layout/CRWLayoutSections.h"
#include "layout/RWFlatListFace.h"
#include "reportwriting/IZEPRWLayoutSections.h"

namespace rw {

// A layout's flat sections list as the host sees it; each member forwards to the list's own.
class CRWLayoutSectionsFace : public RWFlatListFace<CRWLayoutSections, IZEPRWLayoutSections, IZEPRWSection,
                                                   CRWLayoutSectionsIterator> {
public:
    using RWFlatListFace::RWFlatListFace;
};

}  // namespace rw
