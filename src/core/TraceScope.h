#pragma once

namespace rw {

// Writes a procedure's "Function Enter" line when made and its "Function Leave" line when it goes
// out of scope, on the error path too. With no logger, or tracing off, it costs one check.
class TraceScope {
public:
    enum class Lines { EnterAndLeave, LeaveOnly };

    TraceScope(const char* className, const char* procedureName,
               Lines lines = Lines::EnterAndLeave);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    static void Write(const char* format, const char* className, const char* procedureName);

    const char* className_;
    const char* procedureName_;
};

}  // namespace rw
