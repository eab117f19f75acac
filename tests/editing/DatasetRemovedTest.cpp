#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "editing/OutageFixture.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWEditCommand.h"

// A grid/graph linked to a dataset the host removed since stays, linked and naming no dataset: a
// state edits meet as the host left it, moved, copied, deleted and brought back like any
// grid/graph, never lost.
namespace rw {
namespace {

namespace E = RWEditCommand;

class DatasetRemoved : public test::Outages {
protected:
    void SetUp() override { LinkedGridWithoutItsDataset(); }

    // A new document: a grid/graph linked to sales in the detail, a panel stack in the report
    // header, and sales removed; the grid/graph selected.
    void LinkedGridWithoutItsDataset() {
        FreshGrouped();
        grid = IDOf(Detail()->AddGridGraphLinked(document->Datasets()->Item(sales->ID())->Face(), 1, 1, 3, 2));
        stack = IDOf(FieldsOf(*header)->AddPanelStack(1, 1, 3, 2));
        DatasetsFace()->Remove(sales->ID());
        SelectionFace()->SelectField(Detail()->Item(grid), false);
    }
    std::string FirstPanel() {
        return QueryInterface<IZEPRWFieldPanelStack>(FieldsOf(*header)->Item(stack)->Special())
            ->Panels()
            ->Item(1)
            ->FieldInfo()
            ->ID();
    }
    void PasteIntoTheHeader() {
        selection->SelectSubsection(header, errorInfo, status);
        Command(E::Paste);
    }
    // The linked grid/graphs of the document: none is ever lost.
    int LinkedGrids() {
        std::string why;
        const std::string xml = test::XmlOfDocument(*document, why);
        int linked = 0;
        for (auto at = xml.find("aLd=\"True\""); at != std::string::npos; at = xml.find("aLd=\"True\"", at + 1)) ++linked;
        return linked;
    }

    std::string grid, stack;
};

TEST_F(DatasetRemoved, ALinkedGridGraphWithoutItsDatasetIsEditedLikeAnyOther) {
    // Each of the host's calls, one after another, answering what it did.
    const auto call = [this](std::function<void()> made) { return [this, made] { return Edit(made, 0); }; };
    const auto move = call([this] { SelectionFace()->CutAndPaste(FirstPanel(), 0.1, 0.1); });
    const auto paste = call([this] { PasteIntoTheHeader(); });
    const auto undo = [this] { return Replay(&IZEPRWUndoStack::Undo, 0); };
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::function<Step()>> calls;
        int linked;  // the linked grid/graphs after them
    } rows[] = {
        {"moved into a panel", [] {}, {move}, 1},
        {"moved into a panel after the dataset is added again", [this] { DatasetsFace()->Add(sales); }, {move}, 1},
        {"deleted and brought back", [] {}, {call([this] { Command(E::Delete); }), undo}, 1},
        {"duplicated", [] {}, {call([this] { Command(E::Duplicate); })}, 2},
        {"cut and pasted", [] {}, {call([this] { Command(E::Cut); }), paste}, 1},
        {"copied and pasted", [] {}, {call([this] { Command(E::Copy); }), paste}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LinkedGridWithoutItsDataset();
        row.prepare();
        const std::size_t heard = reports->Records().size();
        for (const auto& made : row.calls) {
            const Before before = Now();
            const Step step = made();
            EXPECT_FALSE(step.failed) << Described(step);
            EXPECT_EQ(Broken(step, before), "");
        }
        EXPECT_EQ(LinkedGrids(), row.linked);
        EXPECT_EQ(reports->Records().size(), heard) << reports->Records().back().description;
    }
}

// A move of it whose take-back the server refuses leaves it gone, and the host told so: the
// take-back's attempt to select it again is no failure of its own to report.
TEST_F(DatasetRemoved, ATakeBackThatCouldNotMakeItAgainLooksItUpSilently) {
    const std::size_t heard = reports->Records().size();
    const Step step = Edit([this] { SelectionFace()->CutAndPaste(FirstPanel(), 0.1, 0.1); }, 2,
                           test::ServerCalls::Refusing::Changes);
    ASSERT_TRUE(step.told) << Described(step);
    for (std::size_t at = heard; at < reports->Records().size(); ++at)
        EXPECT_EQ(reports->Records()[at].description.find("No field"), std::string::npos)
            << reports->Records()[at].description;
}

}  // namespace
}  // namespace rw
