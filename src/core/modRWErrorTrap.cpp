#include "core/modRWErrorTrap.h"

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "core/RWRuntime.h"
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
    // inside itself: it is handed no logger then.
    std::shared_ptr<ILogger> none;
    runtime->ErrorHandler()->HandleError(error, RWProductCaption(), kComponentCaption, className, procedureName, 0,
                                         inLogger ? none : runtime->Logger(), errorInfo);
    return errorInfo ? errorInfo : TrappedErrorInfo(trapped);
}



}  // namespace

ErrorInfoPtr ReportCurrentError(const char* className, const char* procedureName) {
    RWError error = CurrentError();
    // A re-entry the document refused is answered to the host's code that asked, wherever it is
    // trapped on the way, and never reported.
    if (error.Number() == errors::TemporarilyLocked) return TrappedErrorInfo(error);
    return Report(std::move(error), className, procedureName);
}

ErrorInfoPtr ReportWithoutError(const char* className, const char* procedureName) {
    return Report(RWError(0, {}), className, procedureName);
}

bool RWReporting() { return reporting > 0; }

}  // namespace rw
