/*
 * Starts the library through its factory and checks what start-up leaves in the runtime when the
 * message service works, refuses, or cannot be made. Scoped registrations put a test's own
 * component behind a class ID until the test ends, so the code under test picks it up by its usual
 * way of creating components. A document has to come out in every one of these cases, with or
 * without a logger and formatter.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "core/modCommonFunctions.h"
#include "platform/messaging/CErrorHandler.h"
#include "platform/messaging/CMessageService.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/FreshRuntime.h"
#include "support/RecordingLogger.h"

namespace rw {
namespace {

// A message service that counts start-ups and can refuse its initialisation.
class ScriptedMessageService : public CMessageService {
public:
    // The flag decides only what Initialize answers, so the service itself can be created either
    // way.
    explicit ScriptedMessageService(bool initializes) : initializes_(initializes) {}
    // Counts the call, then lets the real service answer, so start-up goes on with genuine text.
    std::string GetInitText(int32_t which) override {
        ++initTextCalls;
        return CMessageService::GetInitText(which);
    }
    // Refuses through the status alone: it throws nothing and leaves the error information as it
    // was.
    void Initialize(const std::string&, const Variant&, ErrorInfoPtr&, RWStatus& status) override {
        status = initializes_ ? RWStatus::Done : RWStatus::Failed;
    }
    int initTextCalls = 0;

private:
    bool initializes_;
};

using StartUp = test::FreshRuntime;

TEST_F(StartUp, TwoDocumentsFromOneFactoryStartTheLibraryOnce) {
    auto messages = std::make_shared<ScriptedMessageService>(true);
    // Hands out the same instance on each request, so a second start-up would show in its count.
    ScopedComponent component(clsid::MessageService, [&] { return messages; });

    auto factory = ZEPRWFactory::Create();
    auto first = factory->NewZEPRWDocument();
    auto second = factory->NewZEPRWDocument();

    EXPECT_EQ(messages->initTextCalls, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->ID(), "R1");
    EXPECT_EQ(second->ID(), "R1");  // each document counts its own IDs
    EXPECT_TRUE(RWRuntime::Current()->Logger());
    EXPECT_TRUE(RWRuntime::Current()->Formatter());
}

TEST_F(StartUp, MessageServiceThatFailsLeavesNoLoggerOrFormatter) {
    auto messages = std::make_shared<ScriptedMessageService>(false);
    auto reporter = std::make_shared<CErrorHandler>();
    ScopedComponent messageComponent(clsid::MessageService, [&] { return messages; });
    // Registered so that a report made during the refused start-up would be seen. None is
    // expected.
    ScopedComponent reporterComponent(clsid::ErrorHandler, [&] { return reporter; });

    auto factory = ZEPRWFactory::Create();
    auto document = factory->NewZEPRWDocument();

    auto runtime = RWRuntime::Current();
    // When the service refuses, the logger is not kept either, so callers have to allow for a
    // runtime that has neither.
    EXPECT_FALSE(runtime->Logger());
    EXPECT_FALSE(runtime->Formatter());
    EXPECT_EQ(document->ID(), "R1");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(StartUp, AMessageServiceThatCannotBeMadeLeavesNoTraceAndNoFailure) {
    // Here creation itself throws, and with a standard exception instead of an RWError. Start-up
    // has to absorb that too, or no document would be made.
    ScopedComponent broken(clsid::MessageService,
                           []() -> UnknownPtr { throw std::runtime_error("no message service"); });
    auto factory = ZEPRWFactory::Create();
    EXPECT_EQ(factory->NewZEPRWDocument()->ID(), "R1");
    EXPECT_FALSE(RWRuntime::Current()->Logger());
}

TEST_F(StartUp, AnExistingFormatterIsNotInitialisedAgain) {
    auto logger = std::make_shared<test::RecordingLogger>();
    ScopedComponent loggerComponent(clsid::Logger, [&] { return logger; });
    auto runtime = RWRuntime::Current();
    ErrorInfoPtr errorInfo;
    auto formatter = runtime->Formatter();
    // Calling this on a runtime that is already started keeps its formatter, so pointers held
    // elsewhere stay current, but runs the logger's initialisation a second time.
    EXPECT_TRUE(InitLoggingAndMessaging(*runtime, "again", "text", errorInfo));
    EXPECT_EQ(runtime->Formatter(), formatter);
    EXPECT_EQ(logger->initializations, 2);  // the logger is initialised each time
}

TEST_F(StartUp, FactoryMakesDocumentsAndEmptyPropertyLists) {
    auto factory = ZEPRWFactory::Create();
    auto document = factory->NewZEPRWDocument();
    auto object = QueryInterface<IZEPRWObject>(document);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Type(), ZEPRWObjectType::Document);
    EXPECT_EQ(factory->NewZEPRWPropValues()->Count(), 0);
    document->Terminate();
    // A second Terminate has to pass without throwing, as a host may end a document more than
    // once.
    document->Terminate();
}

TEST_F(StartUp, AHostMakesTheFactoryByItsClassId) {
    // The test registers nothing for this class ID, so the factory has to be available by default.
    auto factory = CreateComponent<IZEPRWFactory>(clsid::ZEPRWFactory);
    EXPECT_EQ(factory->NewZEPRWDocument()->ID(), "R1");
    EXPECT_EQ(factory->NewZEPRWPropValues()->Count(), 0);
}

TEST_F(StartUp, MissingComponentRaises429) {
    // A plain try block is used so that the error number can be compared. FAIL catches the case
    // where nothing is thrown.
    try {
        CreateComponent<IUnknown>("{00000000-0000-0000-0000-000000000000}");
        FAIL();
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::CannotCreateComponent);
    }
}

}  // namespace
}  // namespace rw
