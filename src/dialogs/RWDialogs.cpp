#include "dialogs/RWDialogs.h"

#include <utility>

#include "reportwriting/RWError.h"

namespace rw {

namespace {
// The dialogs issue installs the library's forms; until then a host or a test installs its own.
thread_local std::shared_ptr<IRWDialogs> threadDialogs;
}  // namespace

IRWDialogs& RWDialogs() {
    if (!threadDialogs) throw RWError::MissingObject("dialogs");
    return *threadDialogs;
}

ScopedDialogs::ScopedDialogs(std::shared_ptr<IRWDialogs> dialogs)
    : previous_(std::exchange(threadDialogs, std::move(dialogs))) {}

ScopedDialogs::~ScopedDialogs() { threadDialogs = std::move(previous_); }

}  // namespace rw
