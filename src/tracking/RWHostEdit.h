#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "tracking/EditBatch.h"

namespace rw {

// Runs the body of a host-facing member as one host call: what it sends goes to the server in one
// batch (EditBatch), which ends when the body does. The call's answer stands unless its end fails:
// a commit the server refused, or a call that must tell the host that the document and the server
// may differ (message 10790 after the server's own reason); that error then reaches the caller as
// an RWError in place of the body's answer, or of the error the body raised. A call made while
// another runs (a host's handler of an event) is a step of that one. Without a document, `body`
// runs alone.
template <class Body>
auto RWHostEdit(CRWDocument* document, Body&& body) {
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
// fails at its end answers 3 with the error it ends with.
template <class Body>
RWStatus RWHostEditStatus(CRWDocument* document, ErrorInfoPtr& errorInfo, Body&& body) {
    EditBatch call(document ? document->DocumentManipulator(true) : nullptr, EditBatch::Host{});
    const RWStatus status = std::forward<Body>(body)();
    const EditBatch::Ending ending = call.EndHostCall(status == RWStatus::Failed ? errorInfo : nullptr);
    if (ending.status == RWStatus::Done) return status;
    errorInfo = ending.error;
    return RWStatus::Failed;
}

}  // namespace rw
