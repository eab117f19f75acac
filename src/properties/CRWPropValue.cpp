/*
 * Fills in a pair under a trap that reports failures instead of raising them.
 */
#include "properties/CRWPropValue.h"

#include "core/modRWErrorTrap.h"

namespace rw {

void CRWPropValue::Initialize(int32_t prop, const Variant& value) {
    ReportAndSwallow("CRWPropValue", "Initialize", false, [&] {
        // Copied before the id is set, so a copy that throws leaves the old id.
        value_ = value;
        prop_ = prop;
        return true;
    });
}

}  // namespace rw
