#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWSection.h"

namespace rw {

class CRWSection;

// A section as the host sees it; each member forwards to the section's own.
class CRWSectionFace : public IZEPRWSection, public IZEPRWObject, public RWModelFace<CRWSection> {
public:
    using RWModelFace::RWModelFace;
    bool Expanded() override;
    void SetExpanded(bool value) override;
    // Empty for a section outside a group-by level.
    std::string GroupID() override;
    std::string ID() override;
    bool IsShared() override;
    UnknownPtr Layout() override;
    std::string Name() override;
    int32_t SectionType() override;
    std::shared_ptr<IZEPRWSubsections> Subsections() override;
    ZEPRWObjectType Type() override { return Passed(ZEPRWObjectType::Section); }
};

}  // namespace rw
