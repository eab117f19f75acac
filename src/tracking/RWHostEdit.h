#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "tracking/EditBatch.h"
#include "tracking/RWCallGrounds.h"

namespace rw {

// Passes the door of `document` (RWDoor); without a document, the refusal inside a service alone.
inline void RWPassDoor(const CRWDocument* document) {
    if (document) {
        document->Door().Pass();
    } else {
        ServiceCall::RefuseCallInside();
    }
}

// Runs the body of a host-facing member as one host call: what it sends goes to the server in one
// batch (EditBatch), which ends when the body does. It passes the document's door first
// (RWDoor): asked for from inside a service the library is waiting on (ServiceCall), it raises
// error 10 and runs nothing; from another thread, errors::WrongThread. The call's answer stands unless
// its end fails: a commit the server refused, or a call that must tell the host that the document
// and the server may differ (message 10790 after the server's own reason); that error then reaches
// the caller as an RWError in place of the body's answer, or of the error the body raised. A call made while
// another runs (a host's handler of an event) is a step of that one; for as long as it runs it
// works on `ground` (the whole document unless given), which a call made inside it cannot remove
// (RWCallGrounds). Without a document, `body` runs alone.
template <class Body>
auto RWHostEdit(CRWDocument* document, Body&& body, RWCallGrounds::Ground ground = {}) {
    RWPassDoor(document);
    const RWCallGrounds::Held onGround(document, ground);
    EditBatch call(document ? document->DocumentManipulator(true) : nullptr, EditBatch::Host{});
    const auto end = [&call](const ErrorInfoPtr& error) {
        const EditBatch::Ending ending = call.EndHostCall(error);
        if (ending.status == RWStatus::Failed && ending.error != error) RWRaiseError(ending.error);
    };
    using Result = decltype(std::forward<Body>(body)());
    if constexpr (std::is_void_v<Result>) {
        try {
            std::forward<Body>(body)();
        } catch (...) {
            end(ErrorInfo::From(CurrentError()));
            throw;
        }
        end(nullptr);
    } else {
        std::optional<std::remove_cvref_t<Result>> result;
        try {
            result.emplace(std::forward<Body>(body)());
        } catch (...) {
            end(ErrorInfo::From(CurrentError()));
            throw;
        }
        end(nullptr);
        return std::move(*result);
    }
}

// The same for a member that answers a status with `errorInfo` and raises nothing: a call that
// fails at its end answers 3 with the error it ends with; one the door refuses, 3 with its
// refusal (10 inside a service, errors::WrongThread from another thread).
template <class Body>
RWStatus RWHostEditStatus(CRWDocument* document, ErrorInfoPtr& errorInfo, Body&& body,
                          RWCallGrounds::Ground ground = {}) {
    try {
        RWPassDoor(document);
    } catch (const RWError& refused) {
        errorInfo = ErrorInfo::From(refused);
        return RWStatus::Failed;
    }
    const RWCallGrounds::Held onGround(document, ground);
    EditBatch call(document ? document->DocumentManipulator(true) : nullptr, EditBatch::Host{});
    const RWStatus status = std::forward<Body>(body)();
    const EditBatch::Ending ending = call.EndHostCall(status == RWStatus::Failed ? errorInfo : nullptr);
    if (ending.status == RWStatus::Done) return status;
    errorInfo = ending.error;
    return RWStatus::Failed;
}

}  // namespace rw
