#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWSubsections.h"

namespace rw {

class CRWSubsections;

// A section's strips as the host sees them; each member forwards to the collection's own and
// raises a failed edit's error.
class CRWSubsectionsFace : public IZEPRWSubsections, public RWModelFace<CRWSubsections> {
public:
    using RWModelFace::RWModelFace;
    std::shared_ptr<IZEPRWSubsection> Add() override;
    std::shared_ptr<IZEPRWSubsection> AddAfter(const std::string& referenceID) override;
    std::shared_ptr<IZEPRWSubsection> AddBefore(const std::string& referenceID) override;
    int32_t Count() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWSubsection> Item(const std::string& id) override;
    void Remove(const std::string& id) override;
};

}  // namespace rw
