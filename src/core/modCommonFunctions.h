#pragma once

#include <string>

#include "reportwriting/ErrorInfo.h"

namespace rw {

class RWRuntime;

// Initialises the message service and then creates and initialises the logger and the formatter
// of `runtime`. False, with the logger and formatter left as they were, when the message service
// reports failure; false with `errorInfo` set when anything else fails.
bool InitLoggingAndMessaging(RWRuntime& runtime, const std::string& componentName,
                             const std::string& initText, ErrorInfoPtr& errorInfo);

}  // namespace rw
