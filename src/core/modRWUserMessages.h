#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/Variant.h"

// What the library shows the user: questions and warnings through the message box component,
// failures through the error reporter, always under the product's caption.

namespace rw {

// The text of a resource id; raises when the catalogue has none.
std::string RWResourceText(int32_t resourceId);
// The text of a resource with its placeholders %1… filled by `inserts` in order.
std::string RWFormatResource(int32_t resourceId, std::vector<Variant> inserts);
// Shows `text` with `style` (message-box style) and answers the button chosen. Raises when the
// message box cannot be made.
int32_t RWMsgBox(const std::string& text, int32_t style);
// Asks a Yes/No question (style 36); true when the user answered Yes.
bool RWAskYesNo(const std::string& text);
// Shows a failure while an operation goes on (style 48, the error's own text) and answers the
// error information the display hands back. Never raises: a display that fails answers `error`.
ErrorInfoPtr RWDisplayError(const ErrorInfoPtr& error);

}  // namespace rw
