#include "platform/forms/CLabel.h"

#include "platform/forms/FormServices.h"

namespace rw {

void CLabel::SetAutoSize(bool autoSize) {
    if (Change(autoSize_, autoSize, FormProperty::AutoSize) && autoSize_) FitCaption();
}

void CLabel::CaptionChanged() {
    if (autoSize_) FitCaption();
}

void CLabel::FitCaption() {
    auto& measurer = TextMeasurer();
    const float width = measurer.TextWidth(Caption());
    const float height = measurer.TextHeight(Caption());
    SetWidth(width);
    SetHeight(height);
}

}  // namespace rw
