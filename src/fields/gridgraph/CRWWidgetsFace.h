#pragma once

#include <memory>

#include "reportwriting/IZEPRWWidgets.h"

namespace rw {

class CRWWidgets;

// The widget catalogue as the host sees it; every failure reaches the host as a ComError.
class CRWWidgetsFace : public IZEPRWWidgets {
public:
    explicit CRWWidgetsFace(std::shared_ptr<CRWWidgets> widgets) : widgets_(std::move(widgets)) {}

    int32_t Count(int32_t list) override;
    std::shared_ptr<IZEPRWWidget> Item(int32_t list, int32_t position) override;

private:
    std::shared_ptr<CRWWidgets> widgets_;
};

}  // namespace rw
