/*
 * Checks how traced library procedures turn what their bodies throw into a status, an ErrorInfo,
 * log lines and a report. The fixture registers a recording logger and a reporter and then takes
 * the thread's runtime; the tests run small lambdas through RunTraced, Trapped and related traps,
 * and read the outcome from those objects. An error travels as an exception inside the body and as
 * a status with an ErrorInfo outside it, until HostCall raises it again as a ComError. The last
 * two tests set up their own runtime, as one needs a logger that fails and the other none.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/modRWErrorTrap.h"
#include "platform/com/ServiceCall.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/ErrorOf.h"
#include "support/FreshRuntime.h"
#include "support/RecordingLogger.h"

namespace rw {
namespace {

using testing::ElementsAre;

class ErrorTrap : public test::FreshRuntime {
protected:
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    // Members are built in this order and destroyed in reverse: the objects exist before the
    // registrations that hand them out, and the runtime is taken only once both registrations
    // stand.
    ScopedComponent loggerComponent{clsid::Logger, [this] { return logger; }};
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<RWRuntime> runtime = RWRuntime::Current();
};

TEST_F(ErrorTrap, FailingTracedProcedureReportsOnceBetweenItsTraceLines) {
    ErrorInfoPtr errorInfo;
    // Starts as the opposite of the expected result, so the check fails if the trap never writes
    // it.
    RWStatus status = RWStatus::Done;
    RunTraced("CRWThing", "DoIt", errorInfo, status, [&]() -> RWStatus {
        throw RWError(1234, "it broke");
    });

    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 1234);
    EXPECT_EQ(errorInfo->Description(), "it broke");
    // The error line stands before Leave, so the failure is logged while the procedure's trace is
    // still open.
    EXPECT_THAT(logger->lines,
                ElementsAre("32 [CRWThing][DoIt] Function Enter",
                            "1 [Veldantrix Tarnwell][Report Writing Library][CRWThing][DoIt] "
                            "Error 1234: it broke",
                            "32 [CRWThing][DoIt] Function Leave"));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "DoIt");
}

TEST_F(ErrorTrap, SuccessLeavesTheCallersErrorInformation) {
    auto previous = std::make_shared<ErrorInfo>(7, "earlier", "x");
    ErrorInfoPtr errorInfo = previous;
    RWStatus status = RWStatus::Failed;
    RunTraced("CRWThing", "DoIt", errorInfo, status, [] { return RWStatus::NotApplicable; });
    EXPECT_EQ(status, RWStatus::NotApplicable);
    // Compares pointers, so the caller must still hold the same object, not an equal copy. The
    // status is passed on as returned: NotApplicable does not become Done.
    EXPECT_EQ(errorInfo, previous);
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(ErrorTrap, StandardFailuresMapToRunTimeErrorNumbers) {
    struct Case {
        std::function<void()> fail;
        int32_t number;
    };
    // std::out_of_range derives from std::logic_error, so the trap has to tell the derived type
    // apart first: "index" must give SubscriptOutOfRange, while the plain logic_error gives
    // InvalidProcedureCall.
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, errors::OutOfMemory},
        {[] { throw std::out_of_range("index"); }, errors::SubscriptOutOfRange},
        {[] { throw std::logic_error("other"); }, errors::InvalidProcedureCall},
        {[] { throw RWError::MissingObject("layout"); }, errors::ObjectRequired},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so an error left by the previous one cannot satisfy the checks.
        ErrorInfoPtr errorInfo;
        EXPECT_EQ(Trapped("modX", "P", errorInfo, [&] { c.fail(); return RWStatus::Done; }),
                  RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), c.number);
    }
}

TEST_F(ErrorTrap, SwallowingAndSilentTraps) {
    auto fail = []() -> int { throw RWError(5, "no"); };
    EXPECT_EQ(ReportAndSwallow("modX", "Lookup", -1, fail), -1);
    EXPECT_EQ(reporter->Records().size(), 1u);
    // The fallback comes back as with ReportAndSwallow, but the record count stays at 1.
    EXPECT_EQ(TrapSilently(-2, fail), -2);
    EXPECT_EQ(reporter->Records().size(), 1u);
}

TEST_F(ErrorTrap, LeaveOnlyTraceWritesOneLine) {
    { TraceScope trace("modX", "Quiet", TraceScope::Lines::LeaveOnly); }
    // The inner braces destroy the trace before this check, and it is that destruction which
    // writes the Leave line.
    EXPECT_THAT(logger->lines, ElementsAre("32 [modX][Quiet] Function Leave"));
}

TEST_F(ErrorTrap, HostFacingMemberRaisesTheFailureAsComError) {
    // The failure changes form twice: RunTraced catches the RWError and stores it in errorInfo and
    // status, then HostCall finds them set after its body returns and throws a ComError with the
    // same number and description.
    auto hostMember = [] {
        HostCall([](ErrorInfoPtr& errorInfo, RWStatus& status) {
            RunTraced("CRWThing", "Inner", errorInfo, status, []() -> RWStatus {
                throw RWError(4711, "inner failure");
            });
        });
    };
    try {
        hostMember();
        FAIL() << "no error raised";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Number(), 4711);
        EXPECT_EQ(error.Description(), "inner failure");
        EXPECT_EQ(error.Source(), "Report Writing Library");
    }
}

// Library code the logger's own call sets going (a read of the host's logger): its trace lines are
// dropped, so the logger is never called inside itself, and its failure reaches the error reporter
// with no logger, which a reporter that logs would call inside itself. While another service runs
// (the clipboard), both go to the logger as ever.
TEST_F(ErrorTrap, WhileTheLoggerRunsTheLibrarysOwnLinesAreDroppedAndAReportHasNoLogger) {
    class ReadingLogger : public test::RecordingLogger {
    public:
        void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) override {
            // Counts calls of Log in progress; a deepest value above 1 would mean the logger was
            // entered again from its own call.
            deepest = std::max(deepest, ++depth);
            RecordingLogger::Log(level, format, inserts);
            // The flag is cleared before read runs, so only the first line logged starts a read.
            if (std::exchange(reads, false)) read();
            --depth;
        }
        std::function<void()> read;
        bool reads = true;
        int depth = 0;
        int deepest = 0;
    };
    const auto reading = std::make_shared<ReadingLogger>();
    runtime->Logger() = reading;
    const auto failing = [] {
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Done;
        RunTraced("CRWThing", "Read", errorInfo, status, []() -> RWStatus { throw RWError(9, "no such item"); });
        return status;
    };
    RWStatus read = RWStatus::Done;
    reading->read = [&] { read = failing(); };
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    // The Enter line calls Log, which runs failing() at depth 1. That call's own three lines are
    // dropped and its error 9 is reported without a logger; then the body runs and Leave is
    // logged, which leaves two lines in all.
    RunTraced("CRWThing", "DoIt", errorInfo, status, [] { return RWStatus::Done; });
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(read, RWStatus::Failed);
    EXPECT_EQ(reading->deepest, 1);
    EXPECT_THAT(reading->lines,
                ElementsAre("32 [CRWThing][DoIt] Function Enter", "32 [CRWThing][DoIt] Function Leave"));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].number, 9);
    EXPECT_FALSE(reporter->Records()[0].hadLogger);

    // From here reads is false, so failing() is called by the test itself and not from inside the
    // logger.
    reading->lines.clear();
    {
        const ServiceCall clipboard(service::Clipboard);
        EXPECT_EQ(failing(), RWStatus::Failed);
    }
    EXPECT_THAT(reading->lines,
                ElementsAre("32 [CRWThing][Read] Function Enter",
                            "1 [Veldantrix Tarnwell][Report Writing Library][CRWThing][Read] Error 9: no such item",
                            "32 [CRWThing][Read] Function Leave"));
    ASSERT_EQ(reporter->Records().size(), 2u);
    EXPECT_TRUE(reporter->Records()[1].hadLogger);
    EXPECT_EQ(reading->deepest, 1);
}

TEST(ErrorTrapWithFailingLogger, AFailingEnterLineIsAFailureOfTheProcedure) {
    // Reset here and again at the end, so that this test starts with a new runtime and the failing
    // logger does not stay behind for later tests on the thread.
    RWRuntime::ResetForThread();
    auto logger = std::make_shared<test::FailingEnterLogger>();
    auto reporter = std::make_shared<CErrorHandler>();
    ScopedComponent loggerComponent(clsid::Logger, [&] { return logger; });
    ScopedComponent reporterComponent(clsid::ErrorHandler, [&] { return reporter; });
    auto runtime = RWRuntime::Current();

    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    bool ran = false;
    RunTraced("CRWThing", "DoIt", errorInfo, status, [&] {
        ran = true;
        return RWStatus::Done;
    });
    // The Enter line is written inside the trap but ahead of the body, so its failure skips the
    // body and still ends in a Leave line.
    EXPECT_FALSE(ran);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 31);
    EXPECT_EQ(logger->lines.back(), "32 [CRWThing][DoIt] Function Leave");

    // A procedure that lets its failures reach the caller raises the logger's error as its own.
    EXPECT_EQ(test::ErrorOf([] { TracedRaising("CRWThing", "Raise", [] { return 0; }); }), 31);
    EXPECT_EQ(logger->lines.back(), "32 [CRWThing][Raise] Function Leave");
    RWRuntime::ResetForThread();
}

TEST(ErrorTrapWithoutLogger, ErrorsAreStillReportedWithANullLogger) {
    RWRuntime::ResetForThread();
    auto reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent(clsid::ErrorHandler, [&] { return reporter; });
    auto runtime = RWRuntime::Current();
    // Done after the runtime is taken, so the procedure below runs with a null logger and its
    // error can only show up in the reporter.
    runtime->Logger().reset();

    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    RunTraced("CRWThing", "DoIt", errorInfo, status, []() -> RWStatus { throw RWError(9, "x"); });
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_FALSE(reporter->Records()[0].hadLogger);
    RWRuntime::ResetForThread();
}

}  // namespace
}  // namespace rw
