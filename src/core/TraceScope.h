#pragma once

namespace rw {

// Writes a procedure's "Function Enter" line when made and its "Function Leave" line when it goes
// out of scope, on the error path too. With no logger, or tracing off, it costs one check.
class TraceScope {
public:
    // LeaveOnly also serves a procedure that writes its Enter line itself, with Enter(), inside
    // its own error trap.
    enum class Lines { EnterAndLeave, LeaveOnly };

    TraceScope(const char* className, const char* procedureName,
               Lines lines = Lines::EnterAndLeave);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // Writes the Enter line; a failing logger raises, for the caller's trap to report.
    void Enter();

private:
    static void Write(const char* format, const char* className, const char* procedureName);

    const char* className_;
    const char* procedureName_;
};

}  // namespace rw
