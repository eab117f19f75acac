#pragma once

#include <utility>

#include "core/RWDoor.h"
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
// `error` as the host is raised it.
ComError AsComError(const RWError& error);

// Reports the exception being handled and returns the error information the reporter gave back,
// or the trapped error's own when it gave none. A failure of the reporter itself reaches the
// caller. A call the document refused (RWDoor::Refusal: 10, or from another thread) is not
// reported: the host's code that asked has it raised or answered by the member it called.
ErrorInfoPtr ReportCurrentError(const char* className, const char* procedureName);
// The same for the trap of a host-facing member that tells its failures only to the error
// reporter (docs/host-faces.md, "One door"): the host learns there that its call was refused too.
// A refusal with 10 is reported once: one met while the reporter hears of another refusal on this
// thread (the reporter's own call refused in turn) is not, which ends what would otherwise go on
// without end. A refusal of a call from another thread is raised again, never reported: the
// reporter belongs to the document's thread.
ErrorInfoPtr ReportCurrentErrorOfHostMember(const char* className, const char* procedureName);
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

// The same for a host-facing member that tells its failures only to the error reporter: a refusal
// of the door is reported once as ReportCurrentErrorOfHostMember says.
template <class T, class Body>
T HostReportAndSwallow(const char* className, const char* procedureName, T fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportCurrentErrorOfHostMember(className, procedureName);
        return fallback;
    }
}

// The same for a host-facing member that answers `fallback` for any failure without a word (a
// lookup answering null): the door's refusal (RWDoor::Refusal) is raised, as a ComError, so the
// host learns its call was not taken.
template <class T, class Body>
T HostTrapSilently(T fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const RWError& error) {
        if (RWDoor::Refusal(error)) {
            throw AsComError(error);
        }
        return fallback;
    } catch (...) {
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
        throw AsComError(CurrentError());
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
