#include "platform/desktop/WaitPointer.h"

#include "platform/com/ServiceCall.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw {

WaitPointer::WaitPointer(int32_t shown) {
    const ServiceCall running(service::MousePointer);
    pointer_ = CreateComponent<IMousePointer>(clsid::MousePointer);
    previous_ = pointer_->Pointer();
    pointer_->SetPointer(shown);
}

WaitPointer::~WaitPointer() {
    try {
        const ServiceCall running(service::MousePointer);
        pointer_->SetPointer(previous_);
    } catch (...) {
        // A host pointer that refuses the change must not turn a finished edit into a failure.
    }
}

}  // namespace rw
