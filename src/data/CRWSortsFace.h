#pragma once

#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWSorts.h"

namespace rw {

class CRWSorts;

// The host's face of a sort list: forwards to the list; the sorts are their own faces.
class CRWSortsFace : public IZEPRWSorts, private RWDoorway<CRWSorts, std::shared_ptr<CRWSorts>> {
public:
    explicit CRWSortsFace(std::shared_ptr<CRWSorts> sorts) : RWDoorway(std::move(sorts)) {}

    std::shared_ptr<IZEPRWSort> Add(const std::shared_ptr<IServerObject>& object, const Variant& criterion,
                                    bool ascending, int32_t parentPosition) override;
    int32_t Count() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWSort> Item(int32_t index) override;

    // The list the face stands for.
    std::shared_ptr<CRWSorts> Sorts() const { return Represented(); }

};

}  // namespace rw
