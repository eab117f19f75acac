#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view MessageBox = "{8E1F7D52-6A0B-4C8E-9B1D-3F2A5C7E4D10}";
}

// The buttons and icon of a message (added together) and the answers, as the platform numbers them.
namespace msgbox {
inline constexpr int32_t OkOnly = 0;
inline constexpr int32_t OkCancel = 1;
inline constexpr int32_t YesNoCancel = 3;
inline constexpr int32_t YesNo = 4;
inline constexpr int32_t Question = 32;
inline constexpr int32_t Exclamation = 48;
inline constexpr int32_t Information = 64;
inline constexpr int32_t DefaultButton2 = 256;
inline constexpr int32_t Ok = 1;
inline constexpr int32_t Cancel = 2;
inline constexpr int32_t Yes = 6;
inline constexpr int32_t No = 7;
}  // namespace msgbox

// Shows a modal message to the user and answers the button chosen.
//
// The library shows it inside a call of the host's, and the host's own events may run while it
// waits: a call of the document the host makes then is a step of that call, held as a handler's is
// (IErrorHandler.h). What it changes stands on both sides or the host is told to reload (message
// 10790); it is logged with the call where the call stands (inside the undo group the call has
// open, else a step of its own) and never taken back with the edit that asked; an Undo or a Redo
// waits for the call to end. Removing what the call works on (the layout it works in or anything
// of it, a dataset) is refused with error 10 (errors::TemporarilyLocked); ending the document ends
// it once the call has returned.
class IMessageBox : public virtual IUnknown {
public:
    virtual int32_t Show(const std::string& text, int32_t style, const std::string& title) = 0;
};

}  // namespace rw
