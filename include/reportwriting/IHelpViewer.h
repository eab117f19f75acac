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
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, the documents take no call from it on its thread (a
// member of their objects, an undo or a redo, a save, a load, the end of a document or an undo
// group), each refused with error 10 (errors::TemporarilyLocked), which changes nothing and is not
// reported to the error reporter.
class IHelpViewer : public virtual IUnknown {
public:
    // `command` 1 asks for the topic numbered `topic`. False when the topic cannot be shown.
    virtual bool ShowHelp(int64_t windowHandle, const std::string& helpFile, int32_t command,
                          int32_t topic) = 0;
};

}  // namespace rw
