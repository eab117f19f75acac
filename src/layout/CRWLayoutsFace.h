#pragma once

#include <memory>
#include <string>

#include "layout/RWModelFace.h"
#include "reportwriting/IZEPRWLayouts.h"

namespace rw {

class CRWLayouts;

// The document's layouts as the host sees them; each member forwards to the list's own and
// answers 0 or null instead of raising.
class CRWLayoutsFace : public IZEPRWLayouts, public RWModelFace<CRWLayouts> {
public:
    using RWModelFace::RWModelFace;
    int32_t Count() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    UnknownPtr Item(const std::string& id) override;
};

}  // namespace rw
