#include "core/modRWCommon.h"

#include "reportwriting/RWError.h"

namespace rw {

void RWRaiseError(const ErrorInfoPtr& errorInfo) {
    if (!errorInfo) throw ComError(errors::ObjectRequired, "The failure left no error information");
    throw ComError(errorInfo->Number(), errorInfo->Description(), errorInfo->Source(),
                   errorInfo->HelpFile(), errorInfo->HelpContext());
}

}  // namespace rw
