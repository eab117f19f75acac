#pragma once

#include <memory>
#include <string>

#include "layout/RWModelFace.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"

namespace rw {

class CRWLayoutSubsections;

// A layout's flat subsections list as the host sees it; each member forwards to the list's own.
class CRWLayoutSubsectionsFace : public IZEPRWLayoutSubsections, public RWModelFace<CRWLayoutSubsections> {
public:
    using RWModelFace::RWModelFace;
    int32_t Count() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWSubsection> Item(const std::string& id) override;
};

}  // namespace rw
