#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "platform/com/ServiceCall.h"
#include "platform/desktop/CClipboard.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/dialogs/CDerivedMetricEditor.h"
#include "reportwriting/IDerivedMetricEditor.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPRWDerivedMetrics.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWEditCommand.h"
#include "reportwriting/server/IDerivedMetricEntry.h"
#include "support/ErrorOf.h"
#include "support/HostDocument.h"
#include "tracking/RWHostEdit.h"

// The cases the one door settles beside its walk (tests/core/OneDoorTest.cpp): what the
// derived-metric editor does from inside a call, a service's call of the derived metrics, the
// logger at the error level, a refusal heard by the host through the error reporter, and a
// handler's removal of what the call it hears of works on.
namespace rw::test {
namespace {

namespace E = RWEditCommand;

// A logger whose first line runs the host's code given.
class OnceLogger : public ILogger {
public:
    explicit OnceLogger(std::function<void()> inside) : inside_(std::move(inside)) {}
    void Initialize(const std::string&, const Variant&) override {}
    void Log(int32_t, const std::string&, std::vector<Variant>&) override { std::exchange(inside_, [] {})(); }
    bool IsEnabled(int32_t) const override { return true; }

private:
    std::function<void()> inside_;
};

class TheDoor : public HostDocument {
protected:
    TheDoor() { sales->AddWorkingSetObject(revenue, "Revenue"); }

    void SetUp() override {
        HostDocument::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        metrics = dataset->DerivedMetrics();
        undoStack = face->UndoStack();
        selection = QueryInterface<IZEPRWSelection>(face->Selection());
    }
    void TearDown() override { RWRuntime::Here().Logger() = keptLogger; }

    // The error a call of the host's raised, as its number; 0 when it raised nothing.
    static int32_t Raised(const std::function<void()>& call) {
        try {
            call();
            return 0;
        } catch (const RWError& error) {
            return error.Number();
        }
    }

    std::shared_ptr<server::CServerObject> revenue = builder.AddObject(server::kTypeMetric, "Revenue");
    std::shared_ptr<IZEPRWDerivedMetrics> metrics;
    std::shared_ptr<IZEPRWUndoStack> undoStack;
    std::shared_ptr<IZEPRWSelection> selection;
    std::shared_ptr<ILogger> keptLogger = RWRuntime::Here().Logger();
    // What the user's editor does from inside before it accepts a new metric.
    std::function<void()> inside = [] {};
    ScopedComponent editor{clsid::DerivedMetricEditor, [this] {
                               return std::make_shared<CDerivedMetricEditor>(
                                   [this](const CDerivedMetricEditor::Call&, std::shared_ptr<IServerObject>& metric,
                                          std::string&, std::shared_ptr<ICallContext>&) {
                                       QueryInterface<IFormulaObject>(metric)->SetFormulaText("Sum([Revenue])");
                                       inside();
                                       return 1;
                                   });
                           }};
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
};

// The derived-metric editor asks the user: what the host does from inside is held as a handler's
// call is, a step of the Add, which still adds the metric the user accepted.
TEST_F(TheDoor, TheDerivedMetricEditorsCallsAreHeldAsAHandlers) {
    // The dataset the Add works on cannot be removed under it.
    int32_t answer = -1;
    inside = [&] { answer = Raised([&] { datasets->Remove(sales->ID()); }); };
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::Done);
    EXPECT_EQ(answer, errors::TemporarilyLocked);
    EXPECT_TRUE(datasets->Item(sales->ID()));
    EXPECT_EQ(metrics->Count(), 1);

    // An undo, and a redo, wait for the Add to return.
    const std::string name = text->FieldInfo()->Name();
    text->FieldInfo()->SetName("Renamed");
    const int32_t steps = undoStack->UndoCount();
    int32_t countInside = -1;
    inside = [&] {
        undoStack->Undo(1);
        countInside = undoStack->UndoCount();
    };
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::Done);
    EXPECT_EQ(countInside, steps);
    EXPECT_EQ(undoStack->UndoCount(), steps - 1);
    EXPECT_EQ(text->FieldInfo()->Name(), name);
    inside = [&] {
        undoStack->Redo(1);
        countInside = undoStack->RedoCount();
    };
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::Done);
    EXPECT_EQ(countInside, 1);
    EXPECT_EQ(undoStack->RedoCount(), 0);
    EXPECT_EQ(text->FieldInfo()->Name(), "Renamed");
    EXPECT_EQ(metrics->Count(), 3);

    // The end of the document comes once the Add has returned.
    bool heldInside = false;
    inside = [&] {
        face->Terminate();
        heldInside = face->UndoStack() != nullptr;
    };
    EXPECT_EQ(metrics->Add(Variant(), errorInfo), RWStatus::Done);
    EXPECT_TRUE(heldInside);
    EXPECT_EQ(face->UndoStack(), nullptr);
}

// A service the library waits on that adds a summary metric is refused with 10, naming it, and
// nothing is added: the clipboard as a cut writes, the logger at a trace line of a change of
// default dataset.
TEST_F(TheDoor, AServicesCallOfTheDerivedMetricsIsRefused) {
    RWStatus added = RWStatus::Done;
    ErrorInfoPtr refusal;
    const auto addSummary = [&] {
        refusal = nullptr;
        added = metrics->AddSummaryMetric(12, revenue->ID(), refusal);
    };
    class WritingClipboard : public CClipboard {
    public:
        WritingClipboard(std::function<void()> inside) : CClipboard(std::make_shared<Store>()), inside_(std::move(inside)) {}
        bool SetText(int32_t format, Text text) override {
            inside_();
            return CClipboard::SetText(format, std::move(text));
        }

    private:
        std::function<void()> inside_;
    };
    ScopedComponent clipboard{clsid::Clipboard, [&] { return std::make_shared<WritingClipboard>(addSummary); }};
    selection->SelectField(line->FieldInfo(), false);
    selection->ExecuteEditCmd(E::Cut, Variant());
    EXPECT_EQ(added, RWStatus::Failed);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Number(), errors::TemporarilyLocked);
    EXPECT_NE(refusal->Description().find(service::Clipboard), std::string::npos) << refusal->Description();

    added = RWStatus::Done;
    RWRuntime::Here().Logger() = std::make_shared<OnceLogger>(addSummary);
    layout->SetDefaultDataset(dataset);
    RWRuntime::Here().Logger() = keptLogger;
    EXPECT_EQ(added, RWStatus::Failed);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->Description().find(service::Logger), std::string::npos) << refusal->Description();
    EXPECT_EQ(metrics->Count(), 0);
}

// A logger called at the error level (the error reporter logs what it hears) is a service as at a
// trace line: the document it calls refuses, and it is never called inside itself, so a logger
// guarded by a mutex of its own goes on.
TEST_F(TheDoor, TheLoggerRefusesAtEveryLevelAndIsNeverCalledInsideItself) {
    class GuardedLogger : public ILogger {
    public:
        explicit GuardedLogger(std::function<void()> atError) : atError_(std::move(atError)) {}
        void Initialize(const std::string&, const Variant&) override {}
        void Log(int32_t level, const std::string&, std::vector<Variant>&) override {
            std::unique_lock<std::mutex> guard(mutex_, std::try_to_lock);
            if (!guard.owns_lock()) {
                ++reentered;
                return;
            }
            ++lines;
            if (level == loglevel::Error) atError_();
        }
        bool IsEnabled(int32_t) const override { return true; }

        int reentered = 0;
        int lines = 0;

    private:
        std::function<void()> atError_;
        std::mutex mutex_;
    };
    std::vector<int32_t> answers;
    const auto logger = std::make_shared<GuardedLogger>(
        [&] { answers.push_back(Raised([&] { fields->AddText("From the log", 0.1, 1.5, 1.0, 0.2); })); });
    const std::string before = face->SaveToXML();
    RWRuntime::Here().Logger() = logger;
    // A strip's server refuses HTML fields: the failure is reported, and the reporter logs it.
    EXPECT_NE(Raised([&] { fields->AddHTML(0.1, 1.2, 1.0, 0.5); }), 0);
    RWRuntime::Here().Logger() = keptLogger;
    EXPECT_GT(logger->lines, 0);
    EXPECT_EQ(logger->reentered, 0);
    ASSERT_FALSE(answers.empty());
    for (const int32_t answer : answers) EXPECT_EQ(answer, errors::TemporarilyLocked);
    EXPECT_EQ(face->SaveToXML(), before);
}

// A member that tells its failures only to the error reporter tells it of a refusal too, once: a
// change of default dataset asked for from a trace line is reported, naming the logger; and a
// refusal the reporter's own call meets while it hears of one is not reported again.
TEST_F(TheDoor, ARefusalIsReportedOnceWhereTheMemberReports) {
    const std::string before = face->SaveToXML();
    const std::size_t heard = reporter->Records().size();
    RWRuntime::Here().Logger() = std::make_shared<OnceLogger>([&] { layout->SetDefaultDataset(nullptr); });
    const std::string name = text->FieldInfo()->Name();
    text->FieldInfo()->SetName("Renamed");
    RWRuntime::Here().Logger() = keptLogger;
    std::vector<CErrorHandler::Record> refusals;
    for (std::size_t at = heard; at < reporter->Records().size(); ++at) {
        if (reporter->Records()[at].number == errors::TemporarilyLocked) refusals.push_back(reporter->Records()[at]);
    }
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].description.find(service::Logger), std::string::npos);
    EXPECT_FALSE(refusals[0].hadLogger);
    EXPECT_EQ(QueryInterface<IZEPRWDataset>(layout->DefaultDataset()), dataset);

    // A reporter whose own call is refused in turn hears the first refusal alone.
    class AskingReporter : public CErrorHandler {
    public:
        std::function<void()> onHearing;
        void HandleError(RWError& error, const std::string& product, const std::string& component,
                         const std::string& className, const std::string& procedure, int32_t line,
                         std::shared_ptr<ILogger>& logger, ErrorInfoPtr& info) override {
            CErrorHandler::HandleError(error, product, component, className, procedure, line, logger, info);
            if (onHearing) onHearing();
        }
    };
    const auto asking = std::make_shared<AskingReporter>();
    RWRuntime::Here().ErrorHandler() = asking;
    asking->onHearing = [&] {
        const ServiceCall clipboard(service::Clipboard);
        layout->SetDefaultDataset(nullptr);
    };
    {
        const ServiceCall pointer(service::MousePointer);
        layout->SetDefaultDataset(nullptr);
    }
    RWRuntime::Here().ErrorHandler() = reporter;
    ASSERT_EQ(asking->Records().size(), 1u);
    EXPECT_NE(asking->Records()[0].description.find(service::MousePointer), std::string::npos);
    EXPECT_EQ(QueryInterface<IZEPRWDataset>(layout->DefaultDataset()), dataset);
    text->FieldInfo()->SetName(name);
    EXPECT_EQ(face->SaveToXML(), before);
}

// A handler's call inside a call of the host's on the whole document removes nothing of it: each
// removal is refused with 10 and the document is as it was.
TEST_F(TheDoor, AHandlersRemovalOfWhatTheCallWorksOnIsRefused) {
    selection->SelectField(text->FieldInfo(), false);
    const struct {
        const char* name;
        std::function<void()> remove;
    } removals[] = {
        {"a field", [&] { fields->Remove(text->FieldInfo()->ID()); }},
        {"a strip", [&] { detail->Subsections()->Remove(strip->ID()); }},
        {"a layout", [&] { layouts->Remove(second->ID()); }},
        {"a level", [&] { layout->Groups()->Remove(level->ID(), Variant()); }},
        {"a panel", [&] { stack->Panels()->Remove(1); }},
        {"a dataset", [&] { datasets->Remove(sales->ID()); }},
        {"the invalid datasets", [&] { datasets->RemoveInvalids(); }},
        {"the selection cut", [&] { selection->ExecuteEditCmd(E::Cut, Variant()); }},
        {"the selection deleted", [&] { selection->ExecuteEditCmd(E::Delete, Variant()); }},
        {"the selection moved", [&] { selection->CutAndPaste(strip->ID(), 0.1, 0.1); }},
    };
    const std::string before = face->SaveToXML();
    for (const auto& removal : removals) {
        int32_t answer = 0;
        RWHostEdit(document.get(), [&] {
            const NoServiceRunning handler;
            answer = Raised(removal.remove);
        });
        EXPECT_EQ(answer, errors::TemporarilyLocked) << removal.name;
        EXPECT_EQ(face->SaveToXML(), before) << removal.name;
    }
}

}  // namespace
}  // namespace rw::test
