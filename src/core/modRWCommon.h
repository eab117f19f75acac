#pragma once

#include "reportwriting/ErrorInfo.h"

namespace rw {

// Raises the error that `errorInfo` describes to the caller as a ComError (number, source,
// description, help file, help context). Error 91 when `errorInfo` is null.
[[noreturn]] void RWRaiseError(const ErrorInfoPtr& errorInfo);

}  // namespace rw
