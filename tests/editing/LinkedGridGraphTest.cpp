#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "editing/OutageFixture.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWEditCommand.h"

// A grid/graph linked to a dataset the document has, made again where it stood by a take-back or
// an undo: it gets back its own template, ID and all, so the document reads as it did.
namespace rw {
namespace {

class LinkedGridGraph : public test::Outages {
protected:
    // A new document: a grid/graph linked to sales in the detail, selected, and a panel stack in
    // the report header, whose first panel is `panel`.
    void Made() {
        FreshGrouped();
        const auto sold = document->Datasets()->Item(sales->ID())->Face();
        SelectionFace()->SelectField(Detail()->Item(IDOf(Detail()->AddGridGraphLinked(sold, 1, 1, 3, 2))), false);
        const auto stack = FieldsOf(*header)->Item(IDOf(FieldsOf(*header)->AddPanelStack(1, 1, 3, 2)));
        panel = QueryInterface<IZEPRWFieldPanelStack>(stack->Special())->Panels()->Item(1)->FieldInfo()->ID();
    }

    std::string panel;
};

// The host's move with the server refusing the one call that makes the grid/graph in its new place:
// the move falls, taken back on both sides, and the document is the one it was.
TEST_F(LinkedGridGraph, ARefusedMoveLeavesTheDocumentAsItWas) {
    const struct {
        const char* name;
        std::function<void()> move;
    } moves[] = {
        {"to another strip", [this] { SelectionFace()->CutAndPaste(header->ID(), 0.5, 0.25); }},
        {"into a panel", [this] { SelectionFace()->CutAndPaste(panel, 0.1, 0.1); }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        Made();
        const Before before = Now();
        const Step step = Edit(move.move, 2, test::ServerCalls::Refusing::Only);
        ASSERT_TRUE(step.failed && step.refused) << Described(step);
        EXPECT_FALSE(step.told) << Described(step);
        std::string why;
        EXPECT_EQ(test::XmlOfDocument(*document, why), before.xml) << Described(step);
        EXPECT_EQ(Broken(step, before), "");
    }
}

// Deleted and brought back by one undo, with the server answering.
TEST_F(LinkedGridGraph, TheUndoOfItsDeleteGivesTheDocumentBack) {
    Made();
    const Before before = Now();
    Command(RWEditCommand::Delete);
    face->UndoStack()->Undo(1);
    std::string why;
    EXPECT_EQ(test::XmlOfDocument(*document, why), before.xml);
}

}  // namespace
}  // namespace rw
