#pragma once

#include <cstdint>

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/IRWFieldTitleBar.h"

namespace rw {

// A stack of panels of which one shows at a time, with a title bar.
class CRWFieldPanelStack : public virtual IRWField,
                           public virtual IRWObject,
                           public virtual IRWFieldContainer,
                           public virtual IRWFieldTitleBar {
public:
    virtual int32_t RoundedCornerRadius() = 0;
    virtual bool RoundedCorners() = 0;
    virtual bool RoundedCornersOnTopOnly() = 0;
    virtual int32_t TitleBarDisplay() = 0;
};

}  // namespace rw
