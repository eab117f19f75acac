#include "properties/CRWPropValues.h"

namespace rw {

void CRWPropValues::Initialize(const UnknownPtr& owner) { owner_ = owner; }

int32_t CRWPropValues::Count() { return 0; }

}  // namespace rw
