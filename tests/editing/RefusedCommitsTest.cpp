#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "editing/OutageFixture.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "reportwriting/RWError.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/RWDocumentEvent.h"
#include "support/TrackedDocument.h"
#include "reportwriting/RWEditCommand.h"
#include "reportwriting/server/ServerConstants.h"

// A server that takes every change, and takes it back when asked, but makes no commit final: each
// host call sends into one batch and commits it at its end, so the commit is the call's last word.
// An edit the model can take back without the server (what it made is removed again, what it
// changed set back) then leaves the document, its undo log and the server as they were, and tells
// no one to reload. One that needs the server to take it back (what it removed comes back only
// under a key the server gives) leaves the two apart, and says so.
namespace rw {
namespace {

namespace E = RWEditCommand;

class RefusedCommits : public test::Outages {
protected:
    void SetUp() override { FreshGrouped(); }

    struct Row {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> edit;
    };
    // The edit, every commit refused: what the host hears, and whether anything moved.
    struct Seen {
        Step step;
        std::string changed;  // of the document, its undo log and the server; empty when none
    };
    // The edit made once with the server answering and undone first: what the server makes the
    // first time a format is read (a definition's default format, a node's own) is then there
    // before, and only what the edit changed shows.
    Seen Refusing(const Row& row) {
        FreshGrouped();
        row.prepare();
        row.edit();
        face->UndoStack()->Undo(1);
        row.prepare();
        const Before before = Now();
        Seen seen{Edit(row.edit, 1, test::ServerCalls::Refusing::Commits), {}};
        seen.changed = FailedStepChanged(seen.step, before);
        return seen;
    }
};

TEST_F(RefusedCommits, AnEditTheModelTakesBackAloneLeavesAllAsItWasWithoutAReload) {
    const auto selected = [&] { Select({AddText(*detail, 0.5, 0.25), AddText(*header, 1, 0.25)}); };
    std::shared_ptr<IZEPRWFieldPanelStack> stack;
    const Row rows[] = {
        {"add a text", [] {}, [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); }},
        {"add a panel stack", [] {}, [&] { Detail()->AddPanelStack(1, 1, 3, 2); }},
        {"add a level", [] {}, [&] { Groups()->Add(sales->ID(), county); }},
        {"duplicate", selected, [&] { Command(E::Duplicate); }},
        {"paste into a strip",
         [&] {
             selected();
             Command(E::Copy);
             selection->SelectSubsection(detail, errorInfo, status);
         },
         [&] { Command(E::Paste); }},
        {"add a strip", [] {}, [&] { detail->Face()->Section()->Subsections()->AddAfter(detail->ID()); }},
        {"move a panel",
         [&] {
             stack = Detail()->AddPanelStack(1, 1, 3, 2);
             while (stack->Panels()->Count() < 2) stack->Panels()->Insert(0);
         },
         [&] { stack->Panels()->Move(1, 2); }},
        // Sent as any move, and nothing to take back.
        {"move a level to where it stands", [] {},
         [&] {
             const auto outer = layout->Groups()->GetChild();
             Groups()->Move(outer->Child()->ID(), outer->ID(), 1, Variant());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Seen seen = Refusing(row);
        SCOPED_TRACE(Described(seen.step));
        EXPECT_TRUE(seen.step.failed);
        EXPECT_NE(seen.step.error.find("refused on purpose"), std::string::npos);
        EXPECT_FALSE(seen.step.told);
        EXPECT_FALSE(seen.step.heard);
        EXPECT_EQ(seen.changed, "");
        EXPECT_NE(seen.step.calls.find("Commit (refused)"), std::string::npos);
        EXPECT_EQ(seen.step.calls.find("Remove"), std::string::npos) << "the model's take-back sent nothing";
    }
}

// A layout's default dataset is a property the host sets: the failure is reported, not raised,
// and the change is taken back as any other the model takes back alone. The layout's node on the
// server may be left with an entry of its own, which reads as the model holds.
TEST_F(RefusedCommits, ADefaultDatasetTheModelTakesBackAloneIsReportedWithoutAReload) {
    std::string second;
    const Seen seen = Refusing({"", [&] { second = QueryInterface<IZEPRWLayout>(LayoutsFace()->Add())->ID(); },
                                [&] {
                                    QueryInterface<IZEPRWLayout>(LayoutsFace()->Item(second))
                                        ->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face());
                                }});
    SCOPED_TRACE(Described(seen.step));
    EXPECT_TRUE(seen.step.reported);
    EXPECT_FALSE(seen.step.heard);
    EXPECT_TRUE(seen.changed.empty() || seen.changed.rfind("the server (the two sides agree)", 0) == 0);
    EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
    EXPECT_NE(seen.step.calls.find("SetDefaultDataset"), std::string::npos);
}

// A duplicate past the layout's right edge widens the layout, which no record logs: a duplicate
// that falls gives the layout its widths back with its fields.
TEST_F(RefusedCommits, ADuplicateThatWidenedTheLayoutGivesItsWidthBack) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "every commit refused" : "the server answering");
        FreshGrouped();
        const auto properties = layout->Properties();
        const double width = properties->RequiredWidth();
        Select({AddText(*detail, width - 0.5, 0.25)});
        const Before before = Now();
        const Step step = Edit([&] { Command(E::Duplicate); }, refused ? 1 : 0, test::ServerCalls::Refusing::Commits);
        SCOPED_TRACE(Described(step));
        EXPECT_EQ(step.failed, refused);
        EXPECT_FALSE(step.told);
        if (!refused) {
            EXPECT_GT(properties->RequiredWidth(), width);
            continue;
        }
        std::string why;
        EXPECT_EQ(test::XmlOfDocument(*document, why), before.xml);
        EXPECT_EQ(Steps(), before.steps);
        EXPECT_EQ(properties->RequiredWidth(), width);
    }
}

// What the edit removed comes back only under a key the server gives, and what it changed unlogged
// (a layout added) no record takes back: the server is given back its own, and the host is told to
// reload, which gives it a document that agrees with the server.
TEST_F(RefusedCommits, AnEditWhoseTakeBackNeedsTheServerSaysSo) {
    std::string id;
    const Row rows[] = {
        {"remove a text", [&] { id = AddText(*detail, 0.5, 0.25); }, [&] { Detail()->Remove(id); }},
        {"delete", [&] { Select({AddText(*detail, 0.5, 0.25), AddText(*header, 1, 0.25)}); },
         [&] { Command(E::Delete); }},
        {"add a layout", [] {}, [&] { LayoutsFace()->Add(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Seen seen = Refusing(row);
        SCOPED_TRACE(Described(seen.step));
        EXPECT_TRUE(seen.step.failed);
        EXPECT_TRUE(seen.step.told);
        EXPECT_EQ(Reloaded(true), "");
    }
}

// A host's handler that edits the document while it hears of an edit makes its change part of the
// host's call, and no record of the edit covers it: a layout it adds, a grid/graph's dataset it sets
// (sent while the undo log records, and logged nowhere), also while the call is being taken back
// (a text added is removed again), is a change the call cannot take back without the server.
TEST_F(RefusedCommits, WhatAHandlerChangedUnloggedInTheCallIsToldToo) {
    std::string grid;
    std::string text;
    const auto gridsDataset = [&] {
        QueryInterface<IZEPRWFieldGridGraph>(Detail()->Item(grid)->Special())
            ->SetDataSource(std::static_pointer_cast<IServerObject>(stock));
    };
    const auto addText = [&] { Detail()->AddText("text", 0.5, 0.25, 1, 0.5); };
    const struct {
        const char* name;
        RWDocumentEvent heard;  // the event the handler edits on
        std::function<void()> handler;
        std::function<void()> edit;
    } rows[] = {
        {"a layout added on hearing of the add", RWDocumentEvent::AddFields, [&] { LayoutsFace()->Add(); }, addText},
        {"a dataset set on hearing of a rename", RWDocumentEvent::ChangeFieldsProps, gridsDataset,
         [&] { Detail()->Item(text)->ChangeProperty(87, Variant("Renamed")); }},
        {"a dataset set while the add is taken back", RWDocumentEvent::RemoveFields, gridsDataset, addText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FreshGrouped();
        grid = IDOf(Detail()->Add(1, 1, 1, 3, 2));
        text = IDOf(Detail()->AddText("named", 4, 0.25, 1, 0.5));
        const auto handler = std::make_shared<test::EventRecorder>();
        bool edited = false;
        handler->onNotify = [&] {
            if (edited || handler->heard.back().id != static_cast<int32_t>(row.heard)) return;
            edited = true;
            row.handler();
        };
        face->Observable()->Register(handler, 1);
        const Step step = Edit(row.edit, 1, test::ServerCalls::Refusing::Commits);
        face->Observable()->Unregister(1);
        SCOPED_TRACE(Described(step));
        EXPECT_TRUE(edited);
        EXPECT_TRUE(step.told);
        EXPECT_EQ(Reloaded(true), "");
    }
}

// An undo step the server does not take stands in the model alone: the host hears so, as for any
// undo, from the error reporter.
TEST_F(RefusedCommits, AnUndoStepTheServerDoesNotTakeSaysSo) {
    Detail()->AddText("text", 0.5, 0.25, 1, 0.5);
    const Step step = Replay(&IZEPRWUndoStack::Undo, 1, test::ServerCalls::Refusing::Commits);
    SCOPED_TRACE(Described(step));
    EXPECT_NE(step.calls.find("Commit (refused)"), std::string::npos);
    EXPECT_TRUE(step.told);
    EXPECT_EQ(Reloaded(true), "");
}

// The error the host hears carries the server's own number and reason first, and the out-of-step
// message after it.
TEST_F(RefusedCommits, TheHostHearsTheServersReasonFirst) {
    const std::string id = AddText(*detail, 0.5, 0.25);
    calls->Start(1, test::ServerCalls::Refusing::Commits);
    try {
        Detail()->Remove(id);
        ADD_FAILURE() << "the removal stood";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Description(), "refused on purpose\n" + OutOfStepText());
        EXPECT_EQ(error.Number(), server::failures::InvalidArgument);
    }
    calls->Start(0);
}

}  // namespace
}  // namespace rw
