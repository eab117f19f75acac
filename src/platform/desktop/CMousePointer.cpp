/*
 * Writes each pointer set into a shared integer, then passes it to the optional presenter.
 */
#include "platform/desktop/CMousePointer.h"

namespace rw {

namespace {
const CMousePointer::Store& ProcessStore() {
    // Built on first use and held by every instance constructed with a null store.
    static const CMousePointer::Store store = std::make_shared<int32_t>(mousepointer::Default);
    return store;
}
}  // namespace

CMousePointer::CMousePointer(Store store, Presenter presenter)
    : store_(store ? std::move(store) : ProcessStore()), presenter_(std::move(presenter)) {}

void CMousePointer::SetPointer(int32_t pointer) {
    *store_ = pointer;
    if (presenter_) presenter_(pointer);
}

}  // namespace rw
