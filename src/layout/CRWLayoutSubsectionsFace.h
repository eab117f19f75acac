#pragma once

#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/RWFlatListFace.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"

namespace rw {

// A layout's flat subsections list as the host sees it; each member forwards to the list's own.
class CRWLayoutSubsectionsFace : public RWFlatListFace<CRWLayoutSubsections, IZEPRWLayoutSubsections, IZEPRWSubsection,
                                                      CRWLayoutSubsectionsIterator> {
public:
    using RWFlatListFace::RWFlatListFace;
};

}  // namespace rw
