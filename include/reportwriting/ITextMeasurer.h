#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// How wide and high a text shows on a form, in twips. Forms size their self-sizing labels with
// it, so a host measures with its own fonts and a test with numbers of its choosing.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class ITextMeasurer : public virtual IUnknown {
public:
    // Both may raise; a form then leaves the label's size as it was.
    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;
};

}  // namespace rw
