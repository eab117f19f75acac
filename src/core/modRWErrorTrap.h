#pragma once

#include <utility>

#include "core/TraceScope.h"
#include "core/modRWCommon.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWStatus.h"

// The library's ways of trapping a failure. Every one hands the error to the error reporter with
// the class (or module) and procedure name, except TrapSilently.

namespace rw {

// The product's caption: the title of every message the library shows.
const char* RWProductCaption();

// The exception being handled as a run-time error: RWError as it is, out of memory as 7, an index
// out of range as 9, anything else as 5.
RWError CurrentError();

// Reports the exception being handled and returns the error information the reporter gave back,
// or the trapped error's own when it gave none. A failure of the reporter itself reaches the
// caller. A refused re-entry (error 10) is not reported: the reporter, a handler of the host's,
// could answer it with another without end.
ErrorInfoPtr ReportCurrentError(const char* className, const char* procedureName);
// Reports a refusal while no error is pending (number 0) and returns the reporter's error
// information: what a procedure hands back when it declines without a run-time error.
ErrorInfoPtr ReportWithoutError(const char* className, const char* procedureName);
// Whether the error reporter is hearing of a failure on this thread now: a host's edit made then
// is made while the step that failed has yet to be taken back.
bool RWReporting();

// Runs `body` (which returns the status of its work); on failure reports it, stores the error
// information in `errorInfo` and answers Failed. On success `errorInfo` is left as it was.
template <class Body>
RWStatus Trapped(const char* className, const char* procedureName, ErrorInfoPtr& errorInfo,
                 Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        errorInfo = ReportCurrentError(className, procedureName);
        return RWStatus::Failed;
    }
}

// The common shape of a traced procedure with error-information and status out-parameters:
// status starts at Failed, Enter and Leave lines frame the work, a failure is reported.
template <class Body>
void RunTraced(const char* className, const char* procedureName, ErrorInfoPtr& errorInfo,
               RWStatus& status, Body&& body) {
    status = RWStatus::Failed;
    // The Enter line is written inside the trap: a logger that fails is a failure of the
    // procedure like any other, and the Leave line still follows.
    TraceScope trace(className, procedureName, TraceScope::Lines::LeaveOnly);
    status = Trapped(className, procedureName, errorInfo, [&] {
        trace.Enter();
        return std::forward<Body>(body)();
    });
}

// The same for a procedure that answers its status as its result.
template <class Body>
RWStatus RunTracedStatus(const char* className, const char* procedureName, ErrorInfoPtr& errorInfo, Body&& body) {
    RWStatus status = RWStatus::Failed;
    RunTraced(className, procedureName, errorInfo, status, std::forward<Body>(body));
    return status;
}

// The shapes of a traced procedure that answers without a status. In each the Enter line is
// written inside the procedure's own trap, so a logger that fails is a failure of the procedure
// like any other, and the Leave line still follows.

// Reports a failure and answers `fallback`.
template <class T, class Body>
T TracedReportAndSwallow(const char* className, const char* procedureName, T fallback,
                         Body&& body);
// Answers `fallback` on failure, without a report.
template <class T, class Body>
T TracedSilently(const char* className, const char* procedureName, T fallback, Body&& body);
// Lets a failure reach the caller, a failing logger's error among them.
template <class Body>
auto TracedRaising(const char* className, const char* procedureName, Body&& body) {
    TraceScope trace(className, procedureName, TraceScope::Lines::LeaveOnly);
    trace.Enter();
    return std::forward<Body>(body)();
}

// Runs `body`; on failure reports it and answers `fallback` instead.
template <class T, class Body>
T ReportAndSwallow(const char* className, const char* procedureName, T fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportCurrentError(className, procedureName);
        return fallback;
    }
}

// Runs `body`; on failure answers `fallback` without a report.
template <class T, class Body>
T TrapSilently(T fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}

template <class T, class Body>
T TracedReportAndSwallow(const char* className, const char* procedureName, T fallback,
                         Body&& body) {
    TraceScope trace(className, procedureName, TraceScope::Lines::LeaveOnly);
    return ReportAndSwallow(className, procedureName, std::move(fallback), [&] {
        trace.Enter();
        return std::forward<Body>(body)();
    });
}

template <class T, class Body>
T TracedSilently(const char* className, const char* procedureName, T fallback, Body&& body) {
    TraceScope trace(className, procedureName, TraceScope::Lines::LeaveOnly);
    return TrapSilently(std::move(fallback), [&] {
        trace.Enter();
        return std::forward<Body>(body)();
    });
}

// A plain host-facing member: runs `body` and lets any failure reach the host as the ComError of
// the call (a ComError as it is, any other failure converted), without a report of its own.
template <class Body>
auto HostPlain(Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const ComError&) {
        throw;
    } catch (...) {
        const RWError error = CurrentError();
        throw ComError(error.Number(), error.Description(), error.Source(), error.HelpFile(),
                       error.HelpContext());
    }
}

// A host-facing member over an internal procedure with error-information and status arguments:
// calls it and, when it fails, raises its error to the host.
template <class Body>
void HostCall(Body&& body) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    std::forward<Body>(body)(errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
}

}  // namespace rw
