/*
 * Fits a label to its caption: switching sizing on, or changing the caption while it is on,
 * measures the text.
 */
#include "platform/forms/CLabel.h"
#include "platform/com/ServiceCall.h"

#include "platform/forms/FormServices.h"

namespace rw {

void CLabel::SetAutoSize(bool autoSize) {
    if (Change(autoSize_, autoSize, FormProperty::AutoSize) && autoSize_) FitCaption();
}

void CLabel::CaptionChanged() {
    if (autoSize_) FitCaption();
}

void CLabel::FitCaption() {
    float width = 0;
    float height = 0;
    {
        const ServiceCall running(service::TextMeasurer);
        auto& measurer = TextMeasurer();
        width = measurer.TextWidth(Caption());
        height = measurer.TextHeight(Caption());
    }
    // Set outside the block, once the ServiceCall has ended.
    SetWidth(width);
    SetHeight(height);
}

}  // namespace rw
