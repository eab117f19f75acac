#pragma once

#include <cstdint>

#include "reportwriting/ErrorInfo.h"

// What the library says when the server refused to take back what it had been told, so that it
// may now hold other than the model: the host is to reload the document from the server rather
// than go on with one that may differ from it.

namespace rw {

// "The server refused to take the edit back as well: the document and the server may now differ.
// Reload the document from the server."
inline constexpr int32_t kOutOfStepMessage = 10790;

// `errorInfo` becomes the out-of-step error, reported under `className` and `procedure`: the
// server's number, source and help kept, its reason the first line and message 10790 the second.
// An error that says so already stays as it is and is not reported again. Never raises.
void RWSayOutOfStep(ErrorInfoPtr& errorInfo, const char* className, const char* procedure);
// Whether `errorInfo` says that the document and the server may differ.
bool RWSaysOutOfStep(const ErrorInfoPtr& errorInfo);

}  // namespace rw
