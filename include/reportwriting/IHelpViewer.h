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
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class IHelpViewer : public virtual IUnknown {
public:
    // `command` 1 asks for the topic numbered `topic`. False when the topic cannot be shown.
    virtual bool ShowHelp(int64_t windowHandle, const std::string& helpFile, int32_t command,
                          int32_t topic) = 0;
};

}  // namespace rw
