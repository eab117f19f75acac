#pragma once

#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWWidgets.h"

namespace rw {

class CRWWidgets;

// The widget catalogue as the host sees it; every failure reaches the host as a ComError.
class CRWWidgetsFace : public IZEPRWWidgets, private RWDoorway<CRWWidgets, std::shared_ptr<CRWWidgets>> {
public:
    explicit CRWWidgetsFace(std::shared_ptr<CRWWidgets> widgets) : RWDoorway(std::move(widgets)) {}

    int32_t Count(int32_t list) override;
    std::shared_ptr<IZEPRWWidget> Item(int32_t list, int32_t position) override;

};

}  // namespace rw
