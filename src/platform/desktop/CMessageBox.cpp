/*
 * Passes each message to the presenter if one is set, and otherwise picks an answer from the style
 * alone.
 */
#include "platform/desktop/CMessageBox.h"

namespace rw {

int32_t CMessageBox::Show(const std::string& text, int32_t style, const std::string& title) {
    return presenter_ ? presenter_(text, style, title) : CautiousAnswer(style);
}

int32_t CMessageBox::CautiousAnswer(int32_t style) {
    // Only the low three bits choose the buttons: a style of 36 is treated as 4.
    switch (style & 7) {
        case msgbox::YesNo: return msgbox::No;
        case msgbox::OkCancel:
        case msgbox::YesNoCancel:
        case 5: return msgbox::Cancel;  // retry or cancel
        default: return msgbox::Ok;
    }
}

}  // namespace rw
