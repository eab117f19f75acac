#pragma once

#include "platform/forms/CControl.h"

namespace rw {

// A label. One that sizes itself takes the width and height the thread's text measurer gives its
// caption, whenever the caption changes or sizing is switched on; a measurer that fails leaves
// the size as it was and its error reaches the caller.
class CLabel : public CControl {
public:
    explicit CLabel(std::string name, int16_t index = -1) : CControl(std::move(name), ControlKind::Label, index) {}

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

private:
    void CaptionChanged() override;
    void FitCaption();

    bool autoSize_ = false;
};

}  // namespace rw
