#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSorts.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/LayoutsFixture.h"
#include "platform/desktop/CMessageBox.h"
#include "reportwriting/IMessageBox.h"
#include "support/DialogDoubles.h"
#include "support/RefusingManipulator.h"
#include "support/ErrorOf.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"

// Edits of a layout's group-by chain and of its default dataset, failed at each server call they
// make in turn: a refused edit answers 3 with the server's error and leaves the document's XML,
// its undo and redo lists and the server as they were, alone and inside a host batch accepted
// afterwards.
namespace rw {
namespace {

using namespace server;

class RefusedChainEdits : public test::Layouts {
protected:
    RefusedChainEdits() {
        session = std::make_shared<test::RefusingSession>(builder.NewSession(), calls);
        for (const auto& object : {region, city, county}) sales->AddWorkingSetObject(object, object->Name());
        stock->AddWorkingSetObject(region, "Region");
    }

    // A new document grouped by one level per object, outermost first, each with page-by style
    // `style`, on sales (stock its second dataset); one change made and undone waits to be redone.
    void Fresh(const std::vector<std::shared_ptr<IServerObject>>& levels, int32_t style = 3) {
        std::vector<std::vector<std::shared_ptr<IServerObject>>> units;
        for (const auto& level : levels) units.push_back({level});
        auto banded = builder.AddBandedDefinition("Grouped", units);
        for (auto& level : banded.levels) level.Node()->SetPageByStyle(style);
        banded.definition->OwnDatasets()->Add(sales, true);
        banded.definition->OwnDatasets()->Add(stock, false);
        definition = banded.definition;
        edited = Reloaded(definition);
        ASSERT_TRUE(edited);
        layout = LayoutAt(*edited, 1);
        const auto outermost = layout->Groups()->GetChild();
        if (!outermost) return;
        outermost->SetRestartPageNumbering(true);
        edited->UndoStack()->Undo(1);
    }
    std::vector<std::shared_ptr<CRWGroup>> Chain() {
        std::vector<std::shared_ptr<CRWGroup>> chain;
        for (auto level = layout->Groups()->GetChild(); level; level = level->Child()) chain.push_back(level);
        return chain;
    }

    // Runs the edit on a fresh document once for each server call it makes, with that call
    // refused, and once with none refused; `refusable` calls at most (0: every one). With
    // `alsoInBatch` each run goes alone and then inside a batch the host accepts afterwards.
    void FailEachCall(const std::function<void()>& fresh, const std::function<RWStatus()>& run, int refusable = 0,
                      bool alsoInBatch = false) {
        for (const bool inBatch : {false, true}) {
            if (inBatch && !alsoInBatch) return;
            for (int refuse = 1;; ++refuse) {
                SCOPED_TRACE(std::string(inBatch ? "in a batch, " : "") + "call " + std::to_string(refuse) + " refused");
                fresh();
                const std::string before = DocumentXml(*edited);
                const int32_t undo = services->manager->UndoCount(), redo = services->manager->RedoCount();
                std::string batch;
                if (inBatch) edited->DocumentManipulator(false)->EnableManipulator(batch, errorInfo, status);
                errorInfo = nullptr;
                calls->Start(refusable == 0 || refuse <= refusable ? refuse : 0);
                const RWStatus ran = run();
                const bool refused = calls->refuseAt != 0 && calls->made >= refuse;
                const bool retried = calls->RefusedACommit();
                calls->Start(0);
                if (refused && !retried) {
                    EXPECT_EQ(ran, RWStatus::Failed);
                    ASSERT_TRUE(errorInfo);
                    EXPECT_EQ(errorInfo->Description(), "refused on purpose");
                    EXPECT_EQ(DocumentXml(*edited), before);
                    EXPECT_EQ(services->manager->UndoCount(), undo);
                    EXPECT_EQ(services->manager->RedoCount(), redo);
                } else {
                    EXPECT_EQ(ran, RWStatus::Done);
                }
                if (inBatch) {
                    edited->DocumentManipulator(false)->AcceptPendingManipulations(batch, errorInfo, status);
                    EXPECT_EQ(status, RWStatus::Done);
                }
                EXPECT_EQ(test::AnyDisagreement(*edited, session, definition), "");
                if (!refused) break;
            }
        }
    }
    // A call that raises its failure: status 3, its error in `errorInfo`, when it raised.
    RWStatus Raising(const std::function<void()>& call) { return test::StatusOf(call, errorInfo); }

    std::shared_ptr<test::ServerCalls> calls = std::make_shared<test::ServerCalls>();
    std::shared_ptr<CAttribute> county = builder.AddAttribute("County");
    std::shared_ptr<CDocumentDefinition> definition;
    std::shared_ptr<CRWDocument> edited;
    std::shared_ptr<CRWLayout> layout;
    ScopedUndoReplay modelReplay{nullptr};
    std::shared_ptr<test::ScriptedDialogs> dialogs = std::make_shared<test::ScriptedDialogs>();
    ScopedDialogs dialogsScope{dialogs};
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
};

// A page-by style spreads from the outermost of three levels to the other two: each level's
// server call may be refused, and so may the dialog that changes other settings with it.
TEST_F(RefusedChainEdits, APageByStyleRefusedAtAnyLevelChangesNothing) {
    const struct {
        const char* name;
        std::function<RWStatus()> run;
    } cases[] = {
        {"the level's setter", [&] { return Raising([&] { Chain().front()->SetPageByStyle(2); }); }},
        {"the group dialog",
         [&] {
             dialogs->editGroup = [](RWGroupChoices& chosen) {
                 chosen.keepGroupTogether = 1;
                 chosen.pageBreakBetweenGroups = true;
                 chosen.pageByStyle = 2;
             };
             layout->ShowGroupPropertiesDialog(Chain().front()->ID(), "", errorInfo, status);
             return status;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailEachCall([&] { Fresh({region, city, county}); }, c.run, 0, true);
        for (const auto& level : Chain()) EXPECT_EQ(level->PageByStyle(), 2);
    }
}

TEST_F(RefusedChainEdits, ARootUnderAnotherDatasetIsRefusedWholeAtAnyCall) {
    FailEachCall([&] { Fresh({city}); },
                 [&] {
                     std::shared_ptr<CRWGroup> added;
                     layout->Groups()->AddGroupAsRoot(stock->ID(), region, added, errorInfo, status);
                     return status;
                 },
                 0, true);
    EXPECT_EQ(layout->DefaultDatasetID(), stock->ID());
    EXPECT_EQ(Chain().size(), 1u);  // the stock holds no city
}

// The change drops the two levels and the detail sort the stock cannot support; the region stays.
TEST_F(RefusedChainEdits, ADefaultDatasetChangeRefusedPartWayChangesNothing) {
    FailEachCall(
        [&] {
            Fresh({city, region, county});
            ASSERT_TRUE(layout->Body()->Sorts()->Add(county, Variant(), true, 0));
        },
        [&] {
            layout->ChangeDefaultDataset(edited->Datasets()->Item(stock->ID()), true, errorInfo, status);
            return status;
        },
        0, true);
    EXPECT_EQ(Chain().size(), 1u);
    EXPECT_EQ(layout->Body()->Sorts()->Count(), 0);
}

// Only the removals of the levels are refused here: once the server removed the dataset, the
// model follows it whatever fails afterwards.
TEST_F(RefusedChainEdits, ADatasetRemovalRefusedPartWayChangesNothing) {
    constexpr int kLevelRemovals = 2;
    FailEachCall([&] { Fresh({city, county}); },
                 [&] {
                     edited->Datasets()->Remove(sales->ID(), 0, errorInfo, status);
                     return status;
                 },
                 kLevelRemovals, true);
    EXPECT_FALSE(edited->Datasets()->Exists(sales->ID()));
    EXPECT_TRUE(Chain().empty());
}

}  // namespace
}  // namespace rw
