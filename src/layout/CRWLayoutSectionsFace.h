#pragma once

#include <memory>
#include <string>

#include "layout/RWModelFace.h"
#include "reportwriting/IZEPRWLayoutSections.h"

namespace rw {

class CRWLayoutSections;

// A layout's flat sections list as the host sees it; each member forwards to the list's own.
class CRWLayoutSectionsFace : public IZEPRWLayoutSections, public RWModelFace<CRWLayoutSections> {
public:
    using RWModelFace::RWModelFace;
    int32_t Count() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWSection> Item(const std::string& id) override;
};

}  // namespace rw
