#include "dialogs/RWDialogs.h"

#include "core/RWRuntime.h"
#include "reportwriting/RWError.h"

namespace rw {

IRWDialogs& RWDialogs() {
    const auto& dialogs = RWRuntime::Current()->Dialogs();
    if (!dialogs) throw RWError::MissingObject("dialogs");
    return *dialogs;
}

ScopedDialogs::ScopedDialogs(std::shared_ptr<IRWDialogs> dialogs)
    : ScopedRuntimeSlot(&RWRuntime::Dialogs, std::move(dialogs)) {}

}  // namespace rw
