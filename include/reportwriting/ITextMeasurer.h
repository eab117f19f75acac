#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// How wide and high a text shows on a form, in twips. Forms size their self-sizing labels with
// it, so a host measures with its own fonts and a test with numbers of its choosing.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, the documents take no call from it on its thread (a
// member of their objects, an undo or a redo, a save, a load, the end of a document or an undo
// group), each refused with error 10 (errors::TemporarilyLocked), which changes nothing and is not
// reported to the error reporter.
class ITextMeasurer : public virtual IUnknown {
public:
    // Both may raise; a form then leaves the label's size as it was.
    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;
};

}  // namespace rw
