#include <string>

#include <gtest/gtest.h>

#include "platform/com/ServiceCall.h"

// The scopes that say what the library is doing on a thread when the host calls in: waiting on a
// service, asking the user, or running a handler. Each gives back what was there before it, so a
// service the library waits on inside another, or a handler it calls from inside one, leaves the
// outer one in force once it returns.
namespace rw {
namespace {

// What a call of the document's would be told now: empty when it is taken.
std::string Refusal() {
    try {
        ServiceCall::RefuseCallInside();
    } catch (const ReentryRefused& refused) {
        return std::to_string(refused.Number()) + " " + refused.Description();
    }
    return {};
}

bool Names(const std::string& refusal, const char* service) {
    return refusal.rfind("10 ", 0) == 0 && refusal.find(service) != std::string::npos;
}

TEST(ServiceCall, AServiceInsideAnotherIsTheOneNamedAndTheOuterOneHoldsAgainOnceItReturns) {
    EXPECT_EQ(Refusal(), "");
    {
        const ServiceCall clipboard(service::Clipboard);
        EXPECT_TRUE(Names(Refusal(), service::Clipboard)) << Refusal();
        {
            const ServiceCall logging(service::Logger);
            EXPECT_TRUE(ServiceCall::Inside(service::Logger));
            EXPECT_TRUE(Names(Refusal(), service::Logger)) << Refusal();
        }
        EXPECT_TRUE(ServiceCall::Inside(service::Clipboard));
        EXPECT_TRUE(Names(Refusal(), service::Clipboard)) << Refusal();
        EXPECT_FALSE(Names(Refusal(), service::Logger));
        // The same through Run, which answers what the service's call answered.
        EXPECT_EQ(ServiceCall::Run(service::HelpViewer, [] { return std::string(ServiceCall::Running()); }),
                  service::HelpViewer);
        EXPECT_TRUE(ServiceCall::Inside(service::Clipboard));
    }
    EXPECT_EQ(ServiceCall::Running(), nullptr);
    EXPECT_EQ(Refusal(), "");
}

TEST(ServiceCall, AQuestionInsideAQuestionLeavesTheUserAskedUntilTheOuterOneReturns) {
    EXPECT_FALSE(AskingTheUser::Now());
    {
        const AskingTheUser box;
        {
            const AskingTheUser dialog;
            EXPECT_TRUE(AskingTheUser::Now());
        }
        EXPECT_TRUE(AskingTheUser::Now());
        EXPECT_TRUE(AskingTheUser::Run([] { return AskingTheUser::Now(); }));
        EXPECT_TRUE(AskingTheUser::Now());
    }
    EXPECT_FALSE(AskingTheUser::Now());
}

// A handler the library calls from inside a service or a question (the error reporter, an
// observer, a form's own handler) runs with neither; once it returns, the service's next call of
// the document is refused again, and the user is still being asked.
TEST(ServiceCall, AHandlerRunsOutsideTheServiceAndTheQuestionAndBothHoldAgainAfterIt) {
    const AskingTheUser asking;
    const ServiceCall clipboard(service::Clipboard);
    {
        const NoServiceRunning handler;
        EXPECT_EQ(Refusal(), "");
        EXPECT_FALSE(AskingTheUser::Now());
        {
            // The handler's own call may wait on a service in turn.
            const ServiceCall pointer(service::MousePointer);
            EXPECT_TRUE(Names(Refusal(), service::MousePointer)) << Refusal();
        }
        EXPECT_EQ(Refusal(), "");
    }
    EXPECT_TRUE(Names(Refusal(), service::Clipboard)) << Refusal();
    EXPECT_TRUE(AskingTheUser::Now());
}

}  // namespace
}  // namespace rw
