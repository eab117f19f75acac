/*
 * Holds the error that the library throws: a number and description, with source and help details.
 */
#include "reportwriting/RWError.h"

namespace rw {

// The base is initialized first and copies the description, so moving it into the member
// afterwards is harmless.
RWError::RWError(int32_t number, std::string description, std::string source,
                 std::string helpFile, int32_t helpContext)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

RWError RWError::MissingObject(const std::string& what) {
    return RWError(errors::ObjectRequired, "Object variable not set: " + what);
}

}  // namespace rw
