#pragma once

#include <utility>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

// Calling the library's procedures that answer through trailing error-information and status
// arguments, as one step of a larger procedure.
namespace rw {

// Calls `object.member(args..., errorInfo, status)` and answers whether it failed; the error
// information of a failure is left in `errorInfo`.
template <class Object, class Member, class... Args>
bool RWCallFailed(ErrorInfoPtr& errorInfo, Object& object, Member member, Args&&... args) {
    RWStatus status = RWStatus::Failed;
    (object.*member)(std::forward<Args>(args)..., errorInfo, status);
    return status == RWStatus::Failed;
}

// Calls `object.member(args..., errorInfo, status)` for a step whose outcome the caller does not
// look at: the procedure reports its own failure.
template <class Object, class Member, class... Args>
void RWCallIgnoringStatus(Object& object, Member member, Args&&... args) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    (object.*member)(std::forward<Args>(args)..., errorInfo, status);
}

// The same, for a step whose outcome matters only as done or not (a take-back the server may
// refuse): answers whether it was done.
template <class Object, class Member, class... Args>
bool RWCallDone(Object& object, Member member, Args&&... args) {
    ErrorInfoPtr errorInfo;
    return !RWCallFailed(errorInfo, object, member, std::forward<Args>(args)...);
}

}  // namespace rw
