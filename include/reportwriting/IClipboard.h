#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view Clipboard = "{3F6A2D90-5B1E-4C7A-8E34-9D0B7C21A6F4}";
}

namespace clipboardformat {
// The standard plain-text format, always there without registration.
inline constexpr int32_t Text = 1;
}  // namespace clipboardformat

// The system clipboard: texts kept under numbered formats, readable and writable only while this
// instance holds it open. Texts are UTF-8 and handed out shared and immutable, so a reader of a
// large payload copies nothing.
//
// The library calls it inside a call of the host's, at a point where that call's work is half
// done, and only waits on it: while it runs, no object the library hands out (the document, any of
// its parts, an undo command, a value list, a factory) takes a call from it on its thread: every
// member refuses with error 10 (errors::TemporarilyLocked), naming this service, before anything
// is touched, so nothing changes (docs/host-faces.md, "One door"). The host's code that asked
// hears the refusal once, as the member tells its failures: raised, answered as a status 3, or,
// by a member that tells them only to the error reporter, reported there.
class IClipboard : public virtual IUnknown {
public:
    using Text = std::shared_ptr<const std::string>;

    // The number of the format registered under `name`; the same name always gives the same
    // number. 0 when it cannot be registered (an empty name).
    virtual int32_t RegisterFormat(const std::string& name) = 0;
    // Takes the clipboard for this instance. False while another holder has it open; true when
    // this one holds it already.
    virtual bool Open() = 0;
    // Lets the clipboard go; false when this instance did not hold it.
    virtual bool Close() = 0;
    // Drops every text. False, nothing dropped, unless this instance holds it open.
    virtual bool Empty() = 0;
    // Keeps `text` under `format`, replacing what it held. False, nothing kept, unless this
    // instance holds it open and the format is not 0.
    virtual bool SetText(int32_t format, Text text) = 0;
    // The text under `format`; null when there is none or this instance does not hold it open.
    virtual Text GetText(int32_t format) = 0;
    // Rises with every change of the contents.
    virtual uint64_t ChangeCount() const = 0;
};

}  // namespace rw
