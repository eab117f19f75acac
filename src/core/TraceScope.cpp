#include "core/TraceScope.h"

#include "core/RWRuntime.h"
#include "platform/com/ServiceCall.h"

namespace rw {

namespace {
bool TraceOn() {
    const RWRuntime* runtime = RWRuntime::Peek();
    return runtime && runtime->Tracing();
}
}  // namespace

TraceScope::TraceScope(const char* className, const char* procedureName, Lines lines)
    : className_(className), procedureName_(procedureName) {
    if (lines == Lines::EnterAndLeave) Enter();
}

void TraceScope::Enter() {
    if (TraceOn()) Write("[%1][%2] Function Enter", className_, procedureName_);
}

TraceScope::~TraceScope() {
    try {
        if (TraceOn()) Write("[%1][%2] Function Leave", className_, procedureName_);
    } catch (...) {
        // A logger that fails on the way out must not turn into a second failure.
    }
}

void TraceScope::Write(const char* format, const char* className, const char* procedureName) {
    // A line of what the logger itself set going (a read of its own) would call it inside itself.
    if (ServiceCall::Inside(service::Logger)) return;
    const ServiceCall running(service::Logger);
    std::vector<Variant> inserts{className, procedureName};
    RWRuntime::Peek()->Logger()->Log(loglevel::Trace, format, inserts);
}

}  // namespace rw
