/*
 * Carries the details of a thrown RWError in a shared object that can outlive the exception.
 */
#include "reportwriting/ErrorInfo.h"

#include "reportwriting/RWError.h"

namespace rw {

ErrorInfo::ErrorInfo(int32_t number, std::string description, std::string source,
                     int32_t helpContext, std::string helpFile)
    : number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      helpContext_(helpContext),
      helpFile_(std::move(helpFile)) {}

std::shared_ptr<ErrorInfo> ErrorInfo::From(const RWError& error) {
    // The help context goes before the help file here, the reverse of RWError's own constructor.
    return std::make_shared<ErrorInfo>(error.Number(), error.Description(), error.Source(),
                                       error.HelpContext(), error.HelpFile());
}

}  // namespace rw
