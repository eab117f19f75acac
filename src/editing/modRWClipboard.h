#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/IClipboard.h"

// The library's one way to the clipboard: the copied payload under a private format registered by
// name at the first copy, a copied text field's text beside it as plain text. Texts stay UTF-8.

namespace rw {

// Replaces the clipboard contents with `payload` under the private format and, when not empty,
// `plainText` under the text format. When the private format cannot be registered the payload
// goes under the text format and `plainText` is dropped; registration is tried again next time.
// Answers whether the payload was written: false when another holder has the clipboard open or it
// refuses to be emptied or written (a raised failure is reported).
bool RWCopyToClipboard(std::string payload, const std::string& plainText);
// The text under the private format; under the text format when `plainText` is asked or this
// runtime has not registered the private format yet. Cut before its first NUL. Empty (never null)
// when there is none or another holder has the clipboard open; a failure is reported and answers
// empty.
IClipboard::Text RWGetClipboard(bool plainText);
// Whether RWGetClipboard(false) begins with `prefix`, reading nothing past it.
bool RWClipboardBeginsWith(std::string_view prefix);
// Tells what RWGetClipboard(false) reads apart: it changes with every change of the contents
// and when the format read changes, and reads no text. A failure is reported and answers 0.
uint64_t RWClipboardStamp();
// Writes `text` under `format` into a clipboard this caller holds open; whether it was taken.
bool CopyToClipboard(IClipboard& clipboard, int32_t format, IClipboard::Text text);

}  // namespace rw
