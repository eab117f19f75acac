/*
 * Checks what adding, removing, loading and renaming the strips of a section does to the model,
 * and that the server's nodes, the XML, the undo stack and the raised events agree with it. The
 * StripEdits tests start from one section with three strips, and the StripNames tests build
 * sections of their own. After an edit, ChildKeys of the section's node is compared with StripKeys
 * of the section, which ties the server's order to the model's. Failing edits are compared with a
 * snapshot taken beforehand.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "layout/BandsFixture.h"

namespace rw::test {
namespace {

constexpr int32_t kAddEvent = 4;
constexpr int32_t kRemoveEvent = 22;

class StripEdits : public Bands {
protected:
    // Forget() comes last, so that what building the section pushed or raised is not counted in
    // the tests.
    StripEdits() {
        detail = DetailWith(3);
        strips = detail->Subsections();
        Forget();
    }
    std::shared_ptr<CRWSection> detail;
    std::shared_ptr<CRWSubsections> strips;
};

TEST_F(StripEdits, AddAfterTheLastAppendsOnTheServerTooAsOneStep) {
    auto last = Strip(*detail, 3);
    last->SetBackColor(255);
    last->SetHeight(0.75);
    // The setters above are edits too. Forgetting them leaves the add as the one pushed command
    // and the one event expected below.
    Forget();
    std::shared_ptr<CRWSubsection> added;
    strips->AddAfter(last->ID(), added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Strip() counts from 1, so a strip added after the third of three is number 4, and its name
    // ends in that number.
    EXPECT_EQ(Strip(*detail, 4), added);
    EXPECT_EQ(ChildKeys(NodeOf(*detail)), StripKeys(*detail));
    // Formatted like the reference strip, but visible, without tooltip, page break or fields.
    EXPECT_EQ(added->BackColor(), 255);
    EXPECT_EQ(added->Height(), 0.75);
    EXPECT_TRUE(added->Visible());
    EXPECT_EQ(added->Fields()->ID().empty(), false);
    ASSERT_EQ(services->manager->pushed.size(), 1u);
    // This 4 is a command type and has nothing to do with kAddEvent, which happens to have the
    // same value.
    EXPECT_EQ(services->manager->pushed[0]->CommandType(), 4);
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{kAddEvent});
    EXPECT_EQ(added->Name(), "Detail 4");
}

TEST_F(StripEdits, ANewStripCopiesTheSelectedStripFirst) {
    // Only strip 2 gets this width. The new strip is placed by strip 1, so finding 6.0 on it shows
    // that the selection, not the reference strip, supplied the format.
    Strip(*detail, 2)->SetWidth(6.0);
    layout->selection->SelectSubsection(Strip(*detail, 2));
    std::shared_ptr<CRWSubsection> added;
    strips->AddBefore(Strip(*detail, 1)->ID(), added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Strip(*detail, 1), added);
    EXPECT_EQ(added->Width(), 6.0);
    EXPECT_EQ(ChildKeys(NodeOf(*detail)), StripKeys(*detail));
}

TEST_F(StripEdits, AStripOfAnEmptySectionTakesTheFormatDefaults) {
    // With no strip to copy and none selected, the new one has to fall back on the defaults.
    auto empty = DetailWith(0);
    std::shared_ptr<CRWSubsection> added;
    empty->Subsections()->Add(added, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(added->Height(), 0.5);
    EXPECT_EQ(added->Width(), 1.0);
    EXPECT_TRUE(added->CanGrowHeight());
    EXPECT_EQ(ChildKeys(NodeOf(*empty)), StripKeys(*empty));
}

TEST_F(StripEdits, AnUnknownReferenceOrIDChangesNothing) {
    // Its strip has a real ID, but in another section, so strips must refuse it just like the
    // made-up "nothing". It is made after the fixture's Forget(), so the empty checks at the end
    // also require that building a section pushes and raises nothing.
    auto other = DetailWith(1);
    const std::string before = XmlOf(*detail);
    const auto keys = ChildKeys(NodeOf(*detail));
    std::shared_ptr<CRWSubsection> added;
    strips->AddAfter(Strip(*other, 1)->ID(), added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    strips->AddBefore("nothing", added, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    strips->Remove(Strip(*other, 1)->ID(), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(XmlOf(*detail), before);
    EXPECT_EQ(ChildKeys(NodeOf(*detail)), keys);
    EXPECT_TRUE(services->manager->pushed.empty());
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(StripEdits, UndoingTheRemovalOfTheMiddleStripPutsItBack) {
    Strip(*detail, 2)->SetTooltip("a &#38; b\tc \"d\" <e>");  // comes back exactly, unescaped once
    Strip(*detail, 2)->SetKeepTogether(true);
    // These lists count from 0 while Strip() counts from 1, so ids[1] belongs to strip 2.
    const auto ids = StripIDs(*detail);
    const auto keys = StripKeys(*detail);
    const std::string before = XmlOf(*detail);
    layout->selection->SelectSubsection(Strip(*detail, 2));
    strips->Remove(ids[1], errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(layout->selection->cleared, 1);
    const auto heard = HeardIds();
    EXPECT_EQ(heard.back(), kRemoveEvent);  // after the renamed strips' name changes
    EXPECT_EQ(std::count(heard.begin(), heard.end(), kRemoveEvent), 1);
    // The former third strip moves up to second place and keeps its ID; only names follow the
    // position.
    EXPECT_EQ(StripIDs(*detail), (std::vector<std::string>{ids[0], ids[2]}));
    EXPECT_EQ(ChildKeys(NodeOf(*detail)), StripKeys(*detail));
    EXPECT_EQ(Strip(*detail, 1)->Name(), "Detail 1");

    document->UndoStack()->Undo(1);
    EXPECT_EQ(StripIDs(*detail), ids);
    // Compared with the strips' present keys, not the saved ones, so a restored strip need not get
    // its old key back.
    EXPECT_EQ(ChildKeys(NodeOf(*detail)), StripKeys(*detail));
    EXPECT_EQ(XmlOf(*detail), before);
    EXPECT_EQ(Strip(*detail, 2)->Tooltip(), "a &#38; b\tc \"d\" <e>");

    document->UndoStack()->Redo(1);
    EXPECT_EQ(StripIDs(*detail), (std::vector<std::string>{ids[0], ids[2]}));
    EXPECT_EQ(ChildKeys(NodeOf(*detail)), StripKeys(*detail));
    EXPECT_NE(keys, StripKeys(*detail));
}

TEST_F(StripEdits, UndoingAnAddRemovesTheStripAndRedoBringsItBack) {
    std::shared_ptr<CRWSubsection> added;
    strips->AddAfter(Strip(*detail, 1)->ID(), added, errorInfo, status);
    // ID and XML are kept as text, because after the redo the strip is looked up by its place in
    // the section and not through added.
    const std::string id = added->ID();
    const std::string with = XmlOf(*detail);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(strips->Count(), 3);
    document->UndoStack()->Redo(1);
    EXPECT_EQ(StripIDs(*detail)[1], id);
    EXPECT_EQ(XmlOf(*detail), with);
}

TEST_F(StripEdits, AnElementWhoseIDIsTakenOrMalformedRegistersNothing) {
    const std::string before = XmlOf(*detail);
    const auto keys = ChildKeys(NodeOf(*detail));
    // The strip's own ID is new here, but the ID of its fields already belongs to strip 1.
    const std::string takenFields = "<eSu aID=\"X4\" aIx=\"2\"><eP/><eFs aID=\"" + Strip(*detail, 1)->Fields()->ID() +
                                    "\"/></eSu>";  // fails once a server node was made for it
    // In turn: an ID already in use, a taken fields ID, text in aH, text in aIx, and an element
    // with neither aIx nor eFs. All are held against the same snapshot, so anything left by one
    // would also show in the next.
    for (const std::string& text :
         {XmlOf(*Strip(*detail, 1)), takenFields, std::string("<eSu aID=\"X1\" aIx=\"1\"><eP aH=\"high\"/><eFs/></eSu>"),
          std::string("<eSu aID=\"X2\" aIx=\"first\"><eP/><eFs/></eSu>"), std::string("<eSu aID=\"X3\"><eP/></eSu>")}) {
        XMLDOMDocument parsed;
        std::shared_ptr<CRWSubsection> added;
        strips->AddFromXML(Parse(parsed, text), added, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << text;
        EXPECT_EQ(XmlOf(*detail), before) << text;
        EXPECT_EQ(ChildKeys(NodeOf(*detail)), keys) << text;
    }
}

class StripNames : public Bands {};

TEST_F(StripNames, OneStripCarriesTheSectionsNameSeveralAreNumbered) {
    auto one = DetailWith(1);
    auto three = DetailWith(3);
    layout->Reset(errorInfo, status);
    EXPECT_EQ(Strip(*one, 1)->Name(), "Detail");
    EXPECT_EQ(Strip(*three, 1)->Name(), "Detail 1");
    EXPECT_EQ(Strip(*three, 3)->Name(), "Detail 3");
}

TEST_F(StripNames, TheSharedPageFootersNumberComesBeforeTheAllLayoutsText) {
    const auto footer = document->PageFooter();
    auto node = banded.pageFooter.Node()->Parent();
    {
        // Pauses recording for the load alone; the block ends before the Add below.
        RecordingPaused quiet(*document->UndoStack());
        footer->Load(node, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    std::shared_ptr<CRWSubsection> added;
    footer->Subsections()->Add(added, errorInfo, status);
    // errorInfo may be null, so its description is read only when there is one.
    ASSERT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    Register(std::make_shared<TestLayout>("L2"), document->Layouts()->ID());
    // Called after the second layout is registered, so the names checked below are built with both
    // layouts present.
    footer->Subsections()->RenameSubsections(errorInfo, status);
    EXPECT_EQ(Strip(*footer, 1)->Name(), "Page Footer 1 (All Layouts)");
    EXPECT_EQ(Strip(*footer, 2)->Name(), "Page Footer 2 (All Layouts)");
}

}  // namespace
}  // namespace rw::test
