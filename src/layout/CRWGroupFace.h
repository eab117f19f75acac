/*
 * Declares what the host may read and change on a group-by level. The forwarding bodies stay in
 * the source file, so this header needs only a forward declaration of the model class and its
 * users do not depend on the model's headers.
 */
#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWObject.h"

namespace rw {

class CRWGroup;

// A group-by level as the host sees it; each member forwards to the level's own.
class CRWGroupFace : public IZEPRWGroup, public IZEPRWObject, public RWModelFace<CRWGroup> {
public:
    using RWModelFace::RWModelFace;
    std::string Caption() override;
    std::shared_ptr<IZEPRWGroup> Child() override;
    std::shared_ptr<IZEPRWSection> Detail() override;
    std::shared_ptr<IZEPRWSection> DetailFooter() override;
    std::shared_ptr<IZEPRWSection> DetailHeader() override;
    std::shared_ptr<IElementList> Elements() override;
    std::shared_ptr<IZEPRWSection> GroupFooter() override;
    std::shared_ptr<IZEPRWSection> GroupHeader() override;
    std::string ID() override;
    UnknownPtr Layout() override;
    std::shared_ptr<IZEPRWGroup> Next() override;
    // Read-only for the host: this face declares no setter for the style, while keep-together,
    // page breaks and page numbering each have one.
    int32_t PageByStyle() override;
    void SetCurrentElement(const std::shared_ptr<IElement>& element) override;
    int32_t KeepGroupTogether() override;
    void SetKeepGroupTogether(int32_t value) override;
    bool PageBreakBetweenGroups() override;
    void SetPageBreakBetweenGroups(bool value) override;
    bool RestartPageNumbering() override;
    void SetRestartPageNumbering(bool value) override;
    std::shared_ptr<IZEPRWGroupUnits> Units() override;
    // The type is a constant, so it is answered through Passed without asking the level.
    ZEPRWObjectType Type() override { return Passed(ZEPRWObjectType::Group); }
};

}  // namespace rw
