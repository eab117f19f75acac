#include "core/modRWErrorTrap.h"

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/RWRuntime.h"
#include "core/RWDoor.h"
#include "core/RWLoggerAsService.h"
#include "platform/com/ServiceCall.h"

namespace rw {

namespace {
constexpr const char* kComponentCaption = "Report Writing Library";
}  // namespace

const char* RWProductCaption() { return "Veldantrix Tarnwell"; }

RWError CurrentError() {
    try {
        throw;
    } catch (const RWError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return RWError(errors::OutOfMemory, "Out of memory");
    } catch (const std::out_of_range& error) {
        return RWError(errors::SubscriptOutOfRange, error.what());
    } catch (const std::exception& error) {
        return RWError(errors::InvalidProcedureCall, error.what());
    } catch (...) {
        return RWError(errors::InvalidProcedureCall, "Unknown failure");
    }
}

ComError AsComError(const RWError& error) {
    return ComError(error.Number(), error.Description(), error.Source(), error.HelpFile(), error.HelpContext());
}

namespace {

// The error information of a trapped error when the reporter handed none back (a host's reporter
// that only logs): the failure keeps its own number and description, named as the default
// reporter names it, instead of reaching the host as error information that is missing.
ErrorInfoPtr TrappedErrorInfo(const RWError& error) {
    const std::string source = error.Source().empty() ? kComponentCaption : error.Source();
    return std::make_shared<ErrorInfo>(error.Number(), error.Description(), source, error.HelpContext(),
                                       error.HelpFile());
}

thread_local int32_t reporting = 0;
thread_local bool hearingRefusal = false;

// Counts a report for as long as the reporter runs, also when it raises.
class Reporting {
public:
    Reporting() { ++reporting; }
    ~Reporting() { --reporting; }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;
};

ErrorInfoPtr Report(RWError error, const char* className, const char* procedureName) {
    RWRuntime* runtime = RWRuntime::Peek();
    std::shared_ptr<RWRuntime> started;
    if (!runtime) {
        started = RWRuntime::Current();
        runtime = started.get();
    }
    // Kept apart: the reporter receives the error by reference and may change it.
    const RWError trapped = error;
    ErrorInfoPtr errorInfo;
    const Reporting heard;
    // The reporter is the host's handler: its calls are steps of the call it hears of, also where
    // a read the host made from inside a service failed.
    const bool inLogger = ServiceCall::Inside(service::Logger);
    const NoServiceRunning handler;
    // Inside the logger's own call (a read of its own failed), a reporter that logs would call it
    // inside itself: it is handed no logger then. Otherwise each line it logs is a call of the
    // logger as a service, at the error level as at a trace line.
    std::shared_ptr<ILogger> logger = inLogger ? nullptr : RWLoggerAsService::Of(runtime->Logger());
    runtime->ErrorHandler()->HandleError(error, RWProductCaption(), kComponentCaption, className, procedureName, 0,
                                         logger, errorInfo);
    return errorInfo ? errorInfo : TrappedErrorInfo(trapped);
}



}  // namespace

ErrorInfoPtr ReportCurrentError(const char* className, const char* procedureName) {
    RWError error = CurrentError();
    // A call the document refused is answered to the host's code that asked, wherever it is
    // trapped on the way, and not reported here.
    if (RWDoor::Refusal(error)) return TrappedErrorInfo(error);
    return Report(std::move(error), className, procedureName);
}

ErrorInfoPtr ReportCurrentErrorOfHostMember(const char* className, const char* procedureName) {
    RWError error = CurrentError();
    if (error.Number() == errors::WrongThread) throw AsComError(error);
    if (error.Number() != errors::TemporarilyLocked) return Report(std::move(error), className, procedureName);
    if (hearingRefusal) return TrappedErrorInfo(error);
    const bool outer = std::exchange(hearingRefusal, true);
    struct Restore {
        bool outer;
        ~Restore() { hearingRefusal = outer; }
    } restore{outer};
    return Report(std::move(error), className, procedureName);
}

ErrorInfoPtr ReportWithoutError(const char* className, const char* procedureName) {
    return Report(RWError(0, {}), className, procedureName);
}

bool RWReporting() { return reporting > 0; }

}  // namespace rw
