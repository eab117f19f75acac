/*
 * Past the linear limit, the set's insertion itself tells a new name from a repeated one.
 */
#include "platform/xml/XMLAttributeNames.h"

namespace rw {

bool XMLAttributeNames::AddToSet(std::string_view name) { return set_.insert(name).second; }

}  // namespace rw
