#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view HelpViewer = "{3E0B7A52-9C1D-4F6E-8A27-5D4C0B19E6F3}";
}

// Shows a topic of a help file for the dialogs. A host opens it in whatever viewer it has; the
// file name is data to look up, never a command to run.
class IHelpViewer : public virtual IUnknown {
public:
    // `command` 1 asks for the topic numbered `topic`. False when the topic cannot be shown.
    virtual bool ShowHelp(int64_t windowHandle, const std::string& helpFile, int32_t command,
                          int32_t topic) = 0;
};

}  // namespace rw
