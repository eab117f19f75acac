/*
 * Adds, removes, loads and undoes fields in the collection of a document's strip and checks that
 * four places stay in step: the field table, the server's field group, the undo log and the
 * notifications. Tests of refused edits take a text snapshot of all four, make the call fail and
 * compare. Later fixtures build on the first to replay edits through the undo stack and to go
 * through the COM-style face; the last one uses a fixture with a selection. Forget() has to
 * precede a snapshot or a count, because it empties the log and the notifications.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fields/SharedFieldFixture.h"
#include "fields/CRWFields.h"
#include "support/DocumentParts.h"
#include "support/StoreText.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "tracking/RWCommandRecords.h"
#include "tracking/RWCommandType.h"

namespace rw {
namespace {

// Takes the place of the document's defaults to make a creation fail halfway, after the server
// already has its node. What was made up to then has to be taken back.
class RefusingDefaults : public CRWDefaults {
public:
    void GetFieldDefaults(int32_t, std::shared_ptr<IFormatObject>&, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        errorInfo = std::make_shared<ErrorInfo>(5, "no defaults today", "test");
        status = RWStatus::Failed;
    }
};

// The collection of a real strip of a loaded document, with what the registry, the server's field
// group, the undo log and the observers hold.
class FieldCollection : public test::SharedFields {
protected:
    CRWFields& Fields() { return *strip->Fields(); }
    // Everything a failed edit must leave as it was: the fields' XML, the server's field keys, the
    // undo log and the notifications.
    std::string Snapshot() {
        // The four parts are joined into one string so that a single comparison covers them. The
        // log and the notifications enter by their number alone.
        CRWStringConcatenator xml;
        Fields().SaveToXML(xml, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return xml.GetString() + "|" + ServerKeys() + "|" + std::to_string(services->manager->pushed.size()) + "|" +
               std::to_string(recorder->heard.size());
    }
    // Tells two empty states apart: "none" when the strip's group node cannot be had, and an empty
    // string when the group is there without fields. Positions start at 1 and every key is
    // followed by a comma, so one field with key k reads "k,".
    std::string ServerKeys() {
        std::shared_ptr<IDefinitionNode> node;
        if (strip->GetVKBFieldGroupNode(false, node, errorInfo) != RWStatus::Done || !node) return "none";
        const auto fields = QueryInterface<IThresholdsOwner>(node)->FieldNodes();
        std::string keys;
        for (int32_t position = 1; position <= fields->Count(); ++position)
            keys += fields->Item(Variant(position))->Key() + ",";
        return keys;
    }
    // Width and height of 0 ask for the size of the default format. The check is an EXPECT because
    // a fatal assertion cannot be used in a function that returns a value; callers that depend on
    // the row see -1 if nothing set it.
    int32_t AddText(const std::string& text, double left = 1, double top = 1, double width = 0, double height = 0) {
        int32_t row = -1;
        EXPECT_EQ(Fields().AddText(text, left, top, width, height, row, errorInfo), RWStatus::Done);
        return row;
    }
    // Writes the element from the table row. A field brought back by undo is read through the same
    // row number as before, so tests may keep the row across a removal and its undo.
    std::string ElementOf(int32_t row) {
        CRWStringConcatenator xml;
        data->SaveToXML(row, xml, errorInfo, status);
        return xml.GetString();
    }
    std::vector<int32_t> CommandTypes() const {
        std::vector<int32_t> types;
        for (const auto& command : services->manager->pushed) types.push_back(command->CommandType());
        return types;
    }

    XMLDOMDocument parsed;
};

// A left of -2.0 is moved to 0.0 while the top of 0.5 stays. Defaults, name and server node all
// belong to the one edit, so there is exactly one notification and one undo command.
TEST_F(FieldCollection, ANewTextTakesTheDefaultsANameAndAServerFieldAsOneStep) {
    Forget();
    const int32_t row = AddText("Hello", -2.0, 0.5);
    ASSERT_GE(row, 0);
    EXPECT_EQ(data->Left(row), 0.0);
    EXPECT_EQ(data->Top(row), 0.5);
    EXPECT_FALSE(data->Name(row).empty());
    EXPECT_EQ(data->Tooltip(row), "");
    EXPECT_TRUE(data->Visible(row));
    EXPECT_EQ(data->NFCategory(row), -1);
    EXPECT_EQ(data->Text(row), "Hello");
    EXPECT_GT(data->Width(row), 0.0);  // the default format's size stays
    EXPECT_EQ(ServerKeys(), data->COMKey(row) + ",");
    EXPECT_EQ(recorder->heard.size(), 1u);
    ASSERT_EQ(services->manager->pushed.size(), 1u);
    // The command carries the element as it reads once the add is finished. A value set after the
    // command was built would be missing here, and a redo could not bring it back.
    EXPECT_EQ(services->manager->pushed[0]->Params()->Item(kParamFieldData).ToString(), ElementOf(row));
    EXPECT_TRUE(Fields().Exists(data->ID(row)));
    EXPECT_EQ(Fields().Count(), 1);
    // A second text is named apart and goes in front.
    const int32_t second = AddText("Again");
    EXPECT_NE(data->Name(second), data->Name(row));
    EXPECT_EQ(Storage().GetChildIDByIndex(Fields().ID(), 2), data->ID(second));
}

// The length goes to one side and the other becomes 0: orientation 0 with length 3 gives 3 by 0,
// orientation 1 with length 2 gives 0 by 2.
TEST_F(FieldCollection, ALineTakesItsOrientationFromTheLengthItWasGiven) {
    // orientation asked, length → orientation, width, height (−1: the default's)
    const std::vector<std::tuple<int32_t, double, int32_t, double, double>> cases = {
        {0, 3.0, 0, 3.0, 0.0},
        {1, 2.0, 1, 0.0, 2.0},
    };
    for (const auto& [asked, length, orientation, width, height] : cases) {
        int32_t row = -1;
        ASSERT_EQ(Fields().AddLine(1, 1, asked, length, row, errorInfo), RWStatus::Done);
        EXPECT_EQ(data->LineOrientation(row), orientation);
        EXPECT_EQ(data->Width(row), width);
        EXPECT_EQ(data->Height(row), height);
    }
    // Two ways to end up with the default line: a length of 0, and an orientation of 7, which is
    // neither 0 nor 1. In the second case the length of 5.0 is dropped as well, so both lines
    // agree in size and orientation.
    int32_t plain = -1;
    int32_t other = -1;
    ASSERT_EQ(Fields().AddLine(1, 1, 0, 0, plain, errorInfo), RWStatus::Done);
    ASSERT_EQ(Fields().AddLine(1, 1, 7, 5.0, other, errorInfo), RWStatus::Done);
    EXPECT_EQ(data->Width(other), data->Width(plain));  // no size passed: the default format's
    EXPECT_EQ(data->Height(other), data->Height(plain));
    EXPECT_EQ(data->LineOrientation(other), data->LineOrientation(plain));
}

TEST_F(FieldCollection, AShapeKeepsItsCornersAndItsSize) {
    int32_t row = -1;
    ASSERT_EQ(Fields().AddShape(0.25, 0.5, 2, 1, true, row, errorInfo), RWStatus::Done);
    EXPECT_TRUE(data->RoundedCorners(row));
    EXPECT_EQ(data->Width(row), 2.0);
    EXPECT_EQ(data->Height(row), 1.0);
}

// Fails the creation at three depths: for a kind the server does not know, after the server has
// made its node, and when the server turns the node down. The text added first gives the snapshot
// something that could get lost.
TEST_F(FieldCollection, AFailedCreationLeavesModelServerAndUndoLogAsTheyWere) {
    AddText("kept");
    Forget();
    const std::string before = Snapshot();
    const int32_t fieldsBefore = Fields().Count();
    int32_t row = -1;
    // The server has no control type for HTML.
    EXPECT_EQ(Fields().AddHTML(0, 0, 1, 1, row, errorInfo), RWStatus::Failed);
    EXPECT_EQ(Snapshot(), before);
    // The server made the field, then the kind's defaults cannot be had.
    const auto defaults = document->Defaults();
    test::DocumentPeer::SetDefaults(*document, std::make_shared<RefusingDefaults>());
    EXPECT_EQ(Fields().AddText("lost", 0, 0, 1, 1, row, errorInfo), RWStatus::Failed);
    EXPECT_EQ(Snapshot(), before);
    test::DocumentPeer::SetDefaults(*document, defaults);
    // The server refuses the field itself.
    strip->SetCOMFieldGroupKey("no such group");
    EXPECT_EQ(Fields().AddShape(0, 0, 1, 1, false, row, errorInfo), RWStatus::Failed);
    EXPECT_EQ(Fields().Count(), fieldsBefore);
    // Nothing was cleared since the start, so the empty log and the silent observers speak for all
    // three failures.
    EXPECT_EQ(services->manager->pushed.size(), 0u);
    EXPECT_TRUE(recorder->heard.empty());
    // Lock and recording were given back.
    EXPECT_TRUE(document->UndoStack()->Recording());
    int32_t cookie = 0;
    document->Observers()->LockNotifications(cookie, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    document->Observers()->UnlockNotifications(cookie, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
}

// The element is read before the removal and has to match the one in the command, because undo
// rebuilds the field from it. The server's group outlives its last field, hence an empty string
// and not "none".
TEST_F(FieldCollection, RemoveLogsTheElementAndTakesTheFieldOffTheServer) {
    const int32_t row = AddText("gone");
    const std::string id = data->ID(row);
    const std::string element = ElementOf(row);
    Forget();
    ASSERT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(Fields().Exists(id));
    EXPECT_EQ(ServerKeys(), "");
    EXPECT_EQ(services->manager->captions.back(), "Remove field");
    EXPECT_EQ(services->manager->openGroups, 0);
    ASSERT_EQ(CommandTypes().size(), 1u);
    EXPECT_EQ(services->manager->pushed[0]->Params()->Item(kParamFieldData).ToString(), element);
    EXPECT_EQ(recorder->heard.size(), 1u);
    // Removing it again is refused, nothing logged.
    Forget();
    EXPECT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Failed);
    EXPECT_TRUE(services->manager->pushed.empty());
    EXPECT_THROW(Fields().ItemByID(id), RWError);
}

TEST_F(FieldCollection, ARefusedServerRemovalLeavesTheFieldWhole) {
    const int32_t row = AddText("stays");
    Forget();
    const std::string before = Snapshot();
    // A key the server does not have makes it refuse the removal. The snapshot to compare with is
    // taken after this line, so that any difference can come from Remove alone.
    data->SetCOMKey(row, "no such field");
    const std::string withBadKey = Snapshot();
    EXPECT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(Snapshot(), withBadKey);
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_NE(before, "");
}

// Saves a text and a line, removes both and loads the saved element again. Order and IDs must
// match the saved ones, since other objects find a field by its ID. The text had state 1 when it
// was saved and comes back with 0, so the state does not survive the trip.
TEST_F(FieldCollection, TheFieldsComeBackFromTheirElementWithTheirIDs) {
    const int32_t text = AddText("one");
    const int32_t line = [&] {
        int32_t row = -1;
        EXPECT_EQ(Fields().AddLine(1, 2, 0, 3, row, errorInfo), RWStatus::Done);
        return row;
    }();
    data->SetState(text, 1);
    CRWStringConcatenator xml;
    Fields().SaveToXML(xml, errorInfo, status);
    const std::string saved = xml.GetString();
    const std::vector<std::string> ids = {data->ID(text), data->ID(line)};
    ASSERT_EQ(Fields().Remove(line, true, errorInfo), RWStatus::Done);
    ASSERT_EQ(Fields().Remove(text, true, errorInfo), RWStatus::Done);
    Forget();
    Fields().LoadFromXML(4, Parse(parsed, saved), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(services->manager->pushed.empty());  // replay is not logged
    EXPECT_EQ(Storage().GetChildIDByIndex(Fields().ID(), 1), ids[0]);
    EXPECT_EQ(Storage().GetChildIDByIndex(Fields().ID(), 2), ids[1]);
    EXPECT_EQ(data->State(text), 0);
    EXPECT_EQ(Fields().Count(), 2);
    EXPECT_EQ(ServerKeys().empty(), false);
}

// Each bad element follows a good one, so a loader that made fields as it read would leave the
// first behind. The bad ones have an unknown type 10, a missing "eC" or "eS", a number with a
// letter after it, a word for a position, and a wrong tag.
TEST_F(FieldCollection, AMalformedPayloadMakesNothing) {
    const int32_t row = AddText("model");
    const std::string good = ElementOf(row);
    Forget();
    const std::string before = Snapshot();
    const std::vector<std::string> bad = {
        "<eF aF=\"10\"><eC/><eS/></eF>",
        "<eF aF=\"9\"><eS/></eF>",
        "<eF aF=\"9\"><eC/></eF>",
        "<eF aF=\"9x\"><eC/><eS/></eF>",
        "<eF aF=\"9\"><eC aL=\"left\"/><eS/></eF>",
        "<eX/>",
    };
    for (const auto& second : bad) {
        Fields().LoadFromXML(3, Parse(parsed, "<eFs>\n " + good + "\n " + second + "</eFs>"), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << second;
        EXPECT_EQ(Snapshot(), before) << second;
    }
    // Here the payload is good and the mode 7 is what gets refused, again with nothing made.
    Fields().LoadFromXML(7, Parse(parsed, "<eFs>" + good + "</eFs>"), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(Snapshot(), before);
}

// The first argument decides about place and name. Mode 2 adds the grid step to the source, 1.0 +
// 0.25 and 2.0 + 0.5, and gives a new name; mode 3 keeps the source's place, ignores the 9, 9
// passed in and gives a new name; mode 1 takes the place passed in and keeps the name; mode 0 is
// refused. The two grid steps differ so that a mix-up of the axes would show.
TEST_F(FieldCollection, ADuplicateLiesOneGridStepAwayWithANewName) {
    const int32_t row = AddText("source", 1.0, 2.0, 1, 1);
    document->Properties()->SetGridX(0.25);
    document->Properties()->SetGridY(0.5);
    int32_t copy = -1;
    ASSERT_EQ(Fields().AddFromXML(2, copy, Parse(parsed, ElementOf(row)), errorInfo, 0, 0), RWStatus::Done);
    EXPECT_NE(data->ID(copy), data->ID(row));
    EXPECT_NE(data->Name(copy), data->Name(row));
    EXPECT_EQ(data->Left(copy), 1.25);
    EXPECT_EQ(data->Top(copy), 2.5);
    int32_t pasted = -1;
    ASSERT_EQ(Fields().AddFromXML(3, pasted, Parse(parsed, ElementOf(row)), errorInfo, 9, 9), RWStatus::Done);
    EXPECT_EQ(data->Left(pasted), 1.0);
    EXPECT_NE(data->Name(pasted), data->Name(row));
    int32_t moved = -1;
    ASSERT_EQ(Fields().AddFromXML(1, moved, Parse(parsed, ElementOf(row)), errorInfo, 3, 4), RWStatus::Done);
    EXPECT_EQ(data->Left(moved), 3.0);
    EXPECT_EQ(data->Name(moved), data->Name(row));
    EXPECT_EQ(Fields().AddFromXML(0, moved, Parse(parsed, ElementOf(row)), errorInfo, 3, 4), RWStatus::Failed);
}

TEST_F(FieldCollection, AnEmptyCollectionWritesItsTagsAndNothingElse) {
    CRWStringConcatenator xml;
    Fields().SaveToXML(xml, errorInfo, status);
    EXPECT_EQ(xml.GetString(), "<eFs aID=\"" + Fields().ID() + "\"></eFs>");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The same fixture under a suite name of its own, for tests that run the document's undo stack
// instead of just counting what was pushed.
class FieldCollectionUndo : public FieldCollection {};

// The log holds two steps, the add and the removal. The first round undoes and redoes the removal,
// and the second undoes it once more and stops there, so the field exists when the last Undo
// reaches the add.
TEST_F(FieldCollectionUndo, RemoveThenUndoRedoUndoBringsTheFieldBackEachTime) {
    const int32_t row = AddText("back", 1, 1, 2, 1);
    const std::string id = data->ID(row);
    const std::string element = ElementOf(row);
    ASSERT_EQ(Fields().Remove(row, true, errorInfo), RWStatus::Done);
    auto& manager = *document->UndoStack();
    for (int round = 0; round < 2; ++round) {
        manager.Undo(1);
        ASSERT_TRUE(Fields().Exists(id)) << round;
        // Same element, but the server gave the field a fresh node.
        EXPECT_EQ(ServerKeys(), data->COMKey(row) + ",");
        EXPECT_EQ(ElementOf(row), element);
        if (round == 0) {
            manager.Redo(1);
            EXPECT_FALSE(Fields().Exists(id));
            EXPECT_EQ(ServerKeys(), "");
        }
    }
    // Undoing the creation takes the field away again.
    manager.Undo(1);
    EXPECT_FALSE(Fields().Exists(id));
}

// A field is added whole or not at all, whatever geometry it is asked for: a place or size no
// number text holds is refused before anything is made on the server, the strip's field group and
// the kind's default formatting included. Undoing every add then leaves the strip's fields and
// their server nodes as they were.
TEST_F(FieldCollectionUndo, UndoingEveryAddRestoresTheStripWhateverTheGeometry) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    // The refused row puts an infinity or a NaN into each of the four places in turn: width, left,
    // height, top. The others are finite, some far outside a strip and one as large as 1e300; for
    // these the loop demands no particular outcome, just the same one for a text and a shape.
    const std::vector<std::array<double, 4>> geometries = {
        {1, 1, kInfinite, 1}, {kInfinite, 1, 1, 1}, {1, 1, 1, -kInfinite}, {1, std::nan(""), 1, 1},  // refused
        {60, 1, 1, 1}, {-5, -5, 0, 0}, {1, 1, 100, 100}, {1, 60, 1, 1}, {55.5, 1, 1e300, 1e300},
    };
    const auto fieldsXml = [&] {
        CRWStringConcatenator xml;
        Fields().SaveToXML(xml, errorInfo, status);
        return xml.GetString();
    };
    const std::string start = fieldsXml();
    for (const auto& [left, top, width, height] : geometries) {
        const std::string before = Snapshot();
        // The server's store is compared too, since a leftover default-formatting node would not
        // show in the snapshot, which lists field keys alone.
        const std::string server = test::StoreTextWithoutCounters(*builder.Server());
        int32_t row = -1;
        const RWStatus text = Fields().AddText("odd", left, top, width, height, row, errorInfo);
        const RWStatus shape = Fields().AddShape(left, top, width, height, false, row, errorInfo);
        EXPECT_EQ(text, shape) << left << " " << top << " " << width << " " << height;
        // One comparison serves both calls: the check above has shown that the shape failed along
        // with the text, so neither may have left anything.
        if (text == RWStatus::Failed) {
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(test::StoreTextWithoutCounters(*builder.Server()), server);
        }
    }
    // Without at least one accepted add the undo loop below would have nothing to take back and
    // the final comparison would prove nothing.
    EXPECT_GT(Fields().Count(), 0);
    auto& undo = *document->UndoStack();
    while (undo.UndoCount() > 0) undo.Undo(1);
    EXPECT_EQ(fieldsXml(), start);
    // Both answers mean that no field node is left; whether the empty group itself remains does
    // not matter here.
    EXPECT_TRUE(ServerKeys() == "" || ServerKeys() == "none") << ServerKeys();
}

// The add and the change are separate steps, so Undo(1) takes back the move from 1.0 to 3.0 and
// leaves the line in place for the redo.
TEST_F(FieldCollectionUndo, AFieldPropertyIsReplayedThroughItsKind) {
    int32_t row = -1;
    ASSERT_EQ(Fields().AddLine(1, 1, 0, 2, row, errorInfo), RWStatus::Done);
    const auto field = Fields().ItemByID(data->ID(row));
    ASSERT_TRUE(field);
    ASSERT_EQ(field->ChangeProperty(70, Variant(3.0), errorInfo), RWStatus::Done);  // Left
    document->UndoStack()->Undo(1);
    EXPECT_EQ(data->Left(row), 1.0);
    document->UndoStack()->Redo(1);
    EXPECT_EQ(data->Left(row), 3.0);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Removing a strip takes its fields out of the registry as well, and undo has to rebuild both. The
// strip and the field's row are looked up again by ID, because the fixture's pointer and the old
// row number belong to the time before the removal.
TEST_F(FieldCollectionUndo, AnUndoneStripRemovalBringsItsFieldsBack) {
    const int32_t row = AddText("with the strip", 1, 1, 2, 1);
    const std::string id = data->ID(row);
    const std::string stripID = strip->ID();
    const std::string element = ElementOf(row);
    detail->Subsections()->Remove(stripID, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_FALSE(Storage().GetObject(id));
    document->UndoStack()->Undo(1);
    const auto back = QueryInterface<CRWSubsection>(Storage().GetObject(stripID));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->Fields()->Exists(id));
    int32_t index = -1;
    back->Fields()->Data()->GetIndex(id, index, errorInfo, status);
    CRWStringConcatenator xml;
    back->Fields()->Data()->SaveToXML(index, xml, errorInfo, status);
    EXPECT_EQ(xml.GetString(), element);
}

}  // namespace
}  // namespace rw

#include "fields/CRWFieldsFace.h"
#include "reportwriting/RWError.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldHTML.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldText.h"

namespace rw {
namespace {

// The face wraps the very collection the base fixture looks at, so snapshots and table reads show
// what its calls did. Where the collection returns Failed, the face throws a ComError.
class FieldCollectionFace : public FieldCollection {
protected:
    CRWFieldsFace face{document, strip->Fields()};
};

// Type 4 makes a line and takes its orientation from the box: 3 by 2 is wider than high and gives
// 0, while the 2 by 2 tie gives 1.
TEST_F(FieldCollectionFace, AddMakesALineAlongTheLongerSideAndRefusesUnknownTypes) {
    const auto square = face.Add(4, 1, 1, 2, 2);
    ASSERT_TRUE(square);
    const auto line = QueryInterface<IZEPRWFieldLine>(square->Special());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->LineOrientation(), 1);
    EXPECT_EQ(QueryInterface<IZEPRWFieldLine>(face.Add(4, 1, 1, 3, 2)->Special())->LineOrientation(), 0);
    const std::string before = Snapshot();
    // 0 and 10 are not known as types. 2 is the type of an HTML field, which exists but cannot be
    // made in a strip, so it must fail just as cleanly.
    for (const int32_t type : {0, 10, 2}) {
        try {
            face.Add(type, 0, 0, 1, 1);
            ADD_FAILURE() << type;
        } catch (const ComError& error) {
            EXPECT_FALSE(error.Description().empty()) << type;
        }
        EXPECT_EQ(Snapshot(), before) << type;
    }
}

// The face keeps the collection's rules, such as moving a left of -1 to 0, and returns the face of
// the text itself. AddText2 takes the alignment as its second argument, ahead of the position.
// Type 9 in Add() is the text type.
TEST_F(FieldCollectionFace, TextsComeBackAsTextFacesWithTheirTextAndAlignment) {
    const auto plain = face.AddText("Region", -1, 0.5, 0, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Text(), "Region");
    EXPECT_EQ(plain->FieldInfo()->Left(), 0.0);
    EXPECT_EQ(plain->NFCategory(), -1);
    const auto aligned = face.AddText2("Total", 2, 1, 1, 2, 0.25);
    EXPECT_EQ(aligned->Text(), "Total");
    EXPECT_EQ(aligned->HorizontalAlignment(), 2);
    EXPECT_EQ(aligned->FieldInfo()->Width(), 2.0);
    EXPECT_NE(aligned->FieldInfo()->Name(), plain->FieldInfo()->Name());
    // Add by type goes through the same member: an empty text.
    const auto byType = QueryInterface<IZEPRWFieldText>(face.Add(9, 0, 0, 1, 1)->Special());
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->Text(), "");
    EXPECT_EQ(face.Count(), 3);
}

// The refusal depends on the strip and not on the kind: the same call succeeds on a collection
// registered under the body.
TEST_F(FieldCollectionFace, AnHTMLFieldIsRefusedInAStripAndMadeOutsideOne) {
    face.AddText("kept", 0, 0, 1, 1);
    Forget();
    const std::string before = Snapshot();
    try {
        face.AddHTML(0, 0, 1, 1);
        ADD_FAILURE() << "an HTML field was made in a strip";
    } catch (const ComError& error) {
        EXPECT_EQ(error.Number(), 5);
        EXPECT_FALSE(error.Description().empty());
    }
    EXPECT_EQ(Snapshot(), before);
    // A collection outside any strip asks the server nothing, so the field is made (without the
    // defaults, name and geometry a strip gives).
    auto loose = std::make_shared<CRWFields>();
    loose->Construct(*document, std::string(), errorInfo, status);
    Register(loose, body->ID());
    const auto html = CRWFieldsFace(document, loose).AddHTML(0.5, 0.5, 2, 1);
    ASSERT_TRUE(html);
    EXPECT_EQ(html->FieldInfo()->FieldType(), 2);
    EXPECT_TRUE(loose->Exists(html->FieldInfo()->ID()));
}

// The collection's own ID is in the registry too, so finding an object under an ID is not enough;
// it must also be one of this collection's fields. A removed ID counts as unknown from then on,
// and a second removal throws.
TEST_F(FieldCollectionFace, ItemAndRemoveTakeOnlyTheCollectionsOwnFields) {
    const auto shape = face.AddShape2(0, 0, 1, 1, true);
    const std::string id = shape->FieldInfo()->ID();
    EXPECT_EQ(face.Item(id)->ID(), id);
    EXPECT_EQ(face.Count(), 1);
    EXPECT_THROW(face.Item("R999999"), ComError);
    EXPECT_THROW(face.Remove(Fields().ID()), ComError);  // the collection itself is no field
    face.Remove(id);
    EXPECT_FALSE(face.Exists(id));
    EXPECT_THROW(face.Remove(id), ComError);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Each collection must deny the other's field, although both belong to one document. The new line
// has neither a server key nor a name, which is what separates it from one made in a strip.
TEST_F(FieldCollection, OutsideASubsectionAFieldGetsNoServerNodeNoDefaultsAndIsNoOneElsesField) {
    auto loose = std::make_shared<CRWFields>();
    loose->Construct(*document, std::string(), errorInfo, status);
    Register(loose, body->ID());
    const int32_t inStrip = AddText("strip's", 1, 1, 1, 1);
    int32_t row = -1;
    ASSERT_EQ(loose->AddLine(1, 1, 0, 2, row, errorInfo), RWStatus::Done);
    const auto& table = *loose->Data();
    EXPECT_EQ(table.COMKey(row), "");
    EXPECT_EQ(table.Name(row), "");
    EXPECT_FALSE(Fields().Exists(table.ID(row)));
    EXPECT_FALSE(loose->Exists(data->ID(inStrip)));
    // Taken while the strip still has its text, so the comparison at the end would notice if
    // removing the loose line, whose key is empty, took a node from the strip.
    const std::string server = ServerKeys();
    ASSERT_EQ(loose->Remove(row, true, errorInfo), RWStatus::Done);
    EXPECT_EQ(loose->Count(), 0);
    EXPECT_EQ(ServerKeys(), server);
}

// The plain text shows that 3 is not what the defaults give, so the value on the other field must
// come from the argument.
TEST_F(FieldCollection, AlignmentIsAppliedOnlyWhenAsked) {
    const int32_t plain = AddText("plain");
    int32_t aligned = -1;
    ASSERT_EQ(Fields().AddText2("aligned", 3, 0, 0, 1, 1, aligned, errorInfo), RWStatus::Done);
    EXPECT_EQ(data->HorizontalAlignment(aligned), 3);
    EXPECT_NE(data->HorizontalAlignment(plain), 3);
}

}  // namespace
}  // namespace rw

#include "fields/FieldWalkFixture.h"

namespace rw {
namespace {

// Uses a base fixture that also offers the set of selected IDs, which the removal has to keep in
// order.
class SelectedFieldRemoval : public test::SelectingFieldWalk {};

TEST_F(SelectedFieldRemoval, ARemovedFieldLeavesTheSelectionWhenAskedOrWhenItWasSelected) {
    auto& fields = *strip->Fields();
    // deselect asked, state not selected · deselect not asked, state selected
    for (const auto& [deselect, state] : {std::pair{true, 0}, std::pair{false, 1}}) {
        int32_t row = -1;
        ASSERT_EQ(fields.AddText("picked", 0, 0, 1, 1, row, errorInfo), RWStatus::Done);
        const std::string id = data->ID(row);
        selected->Add(id);
        data->SetState(row, state);
        ASSERT_EQ(fields.Remove(row, deselect, errorInfo), RWStatus::Done);
        EXPECT_FALSE(selected->Contains(id)) << deselect;
    }
    // A cut field that is not selected stays in the set until the paste takes its place.
    int32_t row = -1;
    // Neither reason applies now: deselecting is not asked for and the state was never set to 1.
    // The row still answers with the field's ID after the removal, and that ID is what the set is
    // searched for.
    ASSERT_EQ(fields.AddText("cut", 0, 0, 1, 1, row, errorInfo), RWStatus::Done);
    selected->Add(data->ID(row));
    ASSERT_EQ(fields.Remove(row, false, errorInfo), RWStatus::Done);
    EXPECT_TRUE(selected->Contains(data->ID(row)));
}

}  // namespace
}  // namespace rw
