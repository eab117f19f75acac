/*
 * Supplies the current runtime's dialogs, creating the default set on first use and storing it
 * there for later calls.
 */
#include "dialogs/RWDialogs.h"

#include "core/RWRuntime.h"
#include "dialogs/CRWDefaultDialogs.h"

namespace rw {

IRWDialogs& RWDialogs() {
    // This must stay a reference, or the new set would not reach the runtime's slot.
    auto& dialogs = RWRuntime::Current()->Dialogs();
    if (!dialogs) dialogs = std::make_shared<CRWDefaultDialogs>();
    return *dialogs;
}

ScopedDialogs::ScopedDialogs(std::shared_ptr<IRWDialogs> dialogs)
    : ScopedRuntimeSlot(&RWRuntime::Dialogs, std::move(dialogs)) {}

}  // namespace rw
