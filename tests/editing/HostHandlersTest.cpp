#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "editing/OutageFixture.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldText.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWDocumentEvent.h"
#include "reportwriting/RWEditCommand.h"
#include "support/TrackedDocument.h"

// What a host's handler does while a call of the host's runs: the error reporter that edits or
// undoes on hearing of a refusal, an observer that edits during an undo or a redo. The two sides
// agree afterwards, or the host is told to reload; an edit of the handler's stands on both sides
// as an edit of its own, and an undo it asks for waits for the call to end.
namespace rw {
namespace {

namespace E = RWEditCommand;
using Refusing = test::ServerCalls::Refusing;

class HostHandlers : public test::Outages {
protected:
    void SetUp() override { FreshGrouped(); }

    std::shared_ptr<IZEPRWFieldGridGraph> Grid(const std::string& id) {
        return QueryInterface<IZEPRWFieldGridGraph>(Detail()->Item(id)->Special());
    }
    int32_t HeaderCount() { return FieldsOf(*header)->Count(); }

    // A grid/graph of sales, the layout's default changed to stock (and undone, for a redo), an
    // observer of the change that links the grid/graph; then the replay under the refusal, the
    // fixture's rule checked. The step as it went.
    Step ReplayedWithALinkingObserver(bool redo, bool raises, Refusing how, int from) {
        FreshGrouped();
        const std::string grid = IDOf(Detail()->Add(1, 1, 1, 3, 2));
        layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face());
        if (redo) face->UndoStack()->Undo(1);
        const auto observer = std::make_shared<test::EventRecorder>();
        bool edited = false;
        observer->onNotify = [&] {
            if (edited || observer->heard.back().id != static_cast<int32_t>(RWDocumentEvent::ChangeDefaultDataset))
                return;
            edited = true;
            try {
                Grid(grid)->SetLinked(true);
            } catch (const RWError&) {
                if (raises) throw;
            }
        };
        face->Observable()->Register(observer, 1);
        const Before before = Now();
        Step step = Replay(redo ? &IZEPRWUndoStack::Redo : &IZEPRWUndoStack::Undo, from, how);
        face->Observable()->Unregister(1);
        step.handled = edited;
        EXPECT_EQ(Broken(step, before), "") << Described(step);
        return step;
    }
};

// The reporter adds a text to the report header when it hears that the call's first server call
// was refused: the call fails, the text stands on both sides, a save works, and the text is a step
// of its own that an undo takes away.
TEST_F(HostHandlers, TheErrorReportersEditInAFailingCallIsAnEditOfItsOwn) {
    std::string grid;
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
    } rows[] = {
        {"add a text", [] {}, [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); }},
        {"duplicate a text", [&] { Select({AddText(*detail, 3, 1)}); }, [&] { Command(E::Duplicate); }},
        {"link a grid/graph", [&] { grid = IDOf(Detail()->Add(1, 1, 1, 3, 2)); }, [&] { Grid(grid)->SetLinked(true); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FreshGrouped();
        row.prepare();
        const int32_t texts = HeaderCount();
        const auto steps = Steps();
        const Before before = Now();
        handler = Handler::ReporterAdds;
        const Step step = Edit(row.call, 1, Refusing::Only);
        handler = Handler::None;
        SCOPED_TRACE(Described(step));
        EXPECT_TRUE(step.failed);
        EXPECT_TRUE(step.handled);
        EXPECT_FALSE(step.told);
        EXPECT_EQ(Broken(step, before), "");
        EXPECT_EQ(HeaderCount(), texts + 1);
        EXPECT_EQ(Steps().first, steps.first + 1);
        document->Save(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
        face->UndoStack()->Undo(1);
        EXPECT_EQ(HeaderCount(), texts);
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
    }
}

// Every server call of a delete refused alone in turn, the reporter undoing on hearing of it: the
// undo waits for the call to end, so the delete falls (or stands) whole, and then the latest step
// is undone on both sides.
TEST_F(HostHandlers, AnUndoTheErrorReporterAsksForWaitsForTheCallToEnd) {
    for (int from = 1;; ++from) {
        SCOPED_TRACE("call " + std::to_string(from) + " alone refused");
        FreshGrouped();
        Select({AddText(*detail, 0.5, 0.25), AddText(*header, 1, 0.25)});
        const std::string last = AddText(*detail, 3, 1);
        const auto steps = Steps();
        int32_t heardAt = -1;
        reports->onReport = [&] {
            if (heardAt >= 0) return;
            heardAt = face->UndoStack()->UndoCount();
            face->UndoStack()->Undo(1);
            EXPECT_EQ(face->UndoStack()->UndoCount(), heardAt) << "undone under the call";
        };
        const Step step = Edit([&] { Command(E::Delete); }, from, Refusing::Only);
        reports->onReport = nullptr;
        SCOPED_TRACE(Described(step));
        if (!step.refused) break;
        ASSERT_GE(heardAt, 0);
        EXPECT_FALSE(step.told);
        // The latest step is the text's add, or the delete where it stood (a commit refused once).
        EXPECT_EQ(Detail()->Exists(last), !step.failed);
        EXPECT_EQ(Steps().first, steps.first - (step.failed ? 1 : 0));
        EXPECT_EQ(Selected().size(), step.failed ? 2u : 0u);
        EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
    }
}

// An observer of a layout's default dataset that links a grid/graph when it hears of the change,
// and lets a failure of the link raise or not: the undo (the redo) of the change, every call of it
// refused in turn under every shape, leaves the two sides agreeing, or the host told; the change
// the layout took stands on both sides though the observer failed.
TEST_F(HostHandlers, AnObserversEditDuringAnUndoOrARedoPartsNothing) {
    const Refusing shapes[] = {Refusing::Only, Refusing::OnlyAndRollBacks, Refusing::Onward, Refusing::Commits,
                               Refusing::Changes};
    for (const bool raises : {false, true}) {
        for (const bool redo : {false, true}) {
            for (const Refusing how : shapes) {
                for (int from = 1;; ++from) {
                    SCOPED_TRACE(std::string(raises ? "the observer raising, " : "") + (redo ? "redo" : "undo") +
                                 ", shape " + std::to_string(static_cast<int>(how)) + " from call " +
                                 std::to_string(from));
                    const Step step = ReplayedWithALinkingObserver(redo, raises, how, from);
                    if (!step.refused) break;
                }
            }
        }
    }
}

// An observer that adds a text to the report header on hearing of the host's edit: the edit and
// the observer's text are one step of the history, whatever the edit logs (one record or a group),
// so one undo takes both back and one redo makes both again.
TEST_F(HostHandlers, OneUndoTakesBackAnEditAndWhatItsObserverDid) {
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // answers the text field the edit works on
        std::function<void(const std::string&)> edit;
    };
    const auto text = [this] { return IDOf(Detail()->AddText("the edited", 1, 0.1, 1, 0.2)); };
    const Case cases[] = {
        {"an add", [] { return std::string(); },
         [this](const std::string&) { Detail()->AddText("added", 1, 0.1, 1, 0.2); }},
        {"a property set", text,
         [this](const std::string& id) {
             QueryInterface<IZEPRWFieldText>(Detail()->Item(id)->Special())->SetText("changed");
         }},
        {"a removal", text, [this](const std::string& id) { Detail()->Remove(id); }},
        {"a cut",
         [&] {
             const std::string id = text();
             Select({id});
             return id;
         },
         [this](const std::string&) { Command(kCut); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        FreshGrouped();
        const std::string id = each.prepare();
        const auto observer = std::make_shared<test::EventRecorder>();
        bool added = false;
        observer->onNotify = [&] {
            if (std::exchange(added, true)) return;
            FieldsOf(*header)->AddText("the observer's", 0.25, 0.05, 1, 0.2);
        };
        std::string why;
        const std::string before = test::XmlOfDocument(*document, why);
        const int32_t undoCount = face->UndoStack()->UndoCount();
        face->Observable()->Register(observer, 1);
        each.edit(id);
        face->Observable()->Unregister(1);
        ASSERT_TRUE(added);
        const std::string after = test::XmlOfDocument(*document, why);
        EXPECT_EQ(face->UndoStack()->UndoCount(), undoCount + 1);
        face->UndoStack()->Undo(1);
        EXPECT_EQ(test::XmlOfDocument(*document, why), before);
        face->UndoStack()->Redo(1);
        EXPECT_EQ(test::XmlOfDocument(*document, why), after);
    }
}

// An undo an observer asks for while the cancel of a batch of the host's takes the model back to
// where the batch began waits for that return to end, and then undoes the step before the batch.
TEST_F(HostHandlers, AnUndoAskedForDuringTheCancelOfAHostsBatchWaitsForIt) {
    AddText(*detail, 1, 1);
    AddText(*detail, 2, 1);
    std::string batch;
    Manipulator().EnableManipulator(batch, errorInfo, status);
    Detail()->AddText("in the batch", 3, 1, 1, 0.5);
    Detail()->AddText("in the batch too", 4, 1, 1, 0.5);
    const auto observer = std::make_shared<test::EventRecorder>();
    int32_t heardAt = -1;
    observer->onNotify = [&] {
        if (heardAt >= 0) return;
        heardAt = face->UndoStack()->UndoCount();
        face->UndoStack()->Undo(1);
        EXPECT_EQ(face->UndoStack()->UndoCount(), heardAt) << "undone under the return";
    };
    face->Observable()->Register(observer, 1);
    Manipulator().CancelPendingManipulations(errorInfo, status);
    face->Observable()->Unregister(1);
    ASSERT_GE(heardAt, 0);
    EXPECT_EQ(Steps(), std::make_pair(1, 1));
    EXPECT_EQ(Detail()->Count(), 1);
    EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
}

// The error reporter that ends the document on hearing that a field's creation was refused: the
// creation's take-back finds nothing left to take back, and the call ends cleanly.
TEST_F(HostHandlers, AReporterThatEndsTheDocumentInAFailingAddEndsItCleanly) {
    for (const bool undoesFirst : {false, true}) {
        SCOPED_TRACE(undoesFirst ? "after asking for an undo" : "at once");
        FreshGrouped();
        AddText(*detail, 1, 1);
        bool ended = false;
        reports->onReport = [&] {
            if (std::exchange(ended, true)) return;
            if (undoesFirst) face->UndoStack()->Undo(1);
            face->Terminate();
        };
        const auto fields = Detail();
        calls->Start(1, Refusing::Only);
        EXPECT_THROW(fields->AddText("text", 3, 1, 1, 0.5), RWError);
        calls->Start(0);
        reports->onReport = nullptr;
        EXPECT_TRUE(ended);
        EXPECT_EQ(document->DocumentManipulator(true), nullptr);
    }
}

}  // namespace
}  // namespace rw
