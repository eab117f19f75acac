#pragma once

#include <cstdint>
#include <string_view>

namespace rw {

// What sets each of the library's own dialog forms apart within their common frame.
struct RWLibraryFormTraits {
    const char* name;
    int32_t helpTopic;         // 0: Help looks the help file up and opens no topic
    int16_t buttons;           // the cmdAction array: 0 OK, 1 Cancel, 2 Help, then the form's own
    bool handlesEscape;        // Escape without modifiers cancels
    bool keyPreview;           // the form sees every key before the focused control
    bool unloadsOnClose;       // OK and Cancel unload the form (else they hide it)
    bool registersDialog;      // announced to the error reporter while it loads
    bool tabIndexSetsTabStop;  // SetTabIndex switches the tab stop on as well
};

// The row of the form named `formName`; 9 when the library has no such form.
const RWLibraryFormTraits& RWLibraryFormTraitsOf(std::string_view formName);

}  // namespace rw
