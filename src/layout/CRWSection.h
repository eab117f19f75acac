#pragma once

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "layout/RWSectionType.h"

namespace rw {

// A band of a layout, or one of the document's own page header and footer.
class CRWSection : public IRWObject {
public:
    // Fixed when the section is constructed.
    virtual RWSectionType SectionType() = 0;
    // Terminates the section's subsections with `mode`; with a whole-document teardown the
    // section itself stays in the registry. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
