#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/ILogger.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWError.h"

namespace rw {

// Receives every trapped error and hands back the error information the library passes on.
class IErrorHandler : public virtual IUnknown {
public:
    virtual void HandleError(RWError& error, const std::string& productCaption,
                             const std::string& componentCaption, const std::string& className,
                             const std::string& procedureName, int32_t line,
                             std::shared_ptr<ILogger>& logger, ErrorInfoPtr& errorInfo) = 0;
};

}  // namespace rw
