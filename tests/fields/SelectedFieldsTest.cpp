/*
 * Drives a selection of field IDs through its model object and its host face, against fields made
 * in a test document. The tests fill the selection, act on it, and then read back what the fixture
 * heard: change records, notifications, group captions and reported errors. The selection holds
 * IDs rather than fields, so an ID with no field behind it can sit in it and shows up when a walk,
 * a save or a property change reaches it. Each test clears what was heard while setting up before
 * it compares exact lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionIterator.h"
#include "fields/CRWSelectedFields.h"
#include "fields/FieldWalkFixture.h"
#include "fields/RWOrderedIDSet.h"
#include "fields/simple/CRWFieldLine.h"
#include "reportwriting/IZEPRWField.h"
#include "properties/CRWPropValues.h"
#include "properties/modRWProperties.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "support/AnnouncedObjects.h"

namespace rw {
namespace {

using IDList = std::vector<std::string>;

// Fills the selection and turns what came out of it into strings that can be compared whole. The
// helpers work on the fixture's shared status and errorInfo, so a call overwrites what the one
// before left there.
class FieldSelection : public test::SelectingFieldWalk {
protected:
    // New lines of the strip, all selected.
    IDList SelectLines(int count) {
        IDList ids;
        for (int n = 0; n < count; ++n) {
            ids.push_back(AddRow(RWFieldType::Line));
            selected->Add(ids.back());
        }
        // Making and selecting the lines may itself be heard; dropping that here lets a test
        // compare against the effects of its own calls alone.
        Forget();
        return ids;
    }
    // The plural notifications heard, as "property:ID,ID".
    IDList Plural() const {
        // Entries keep the order in which they were heard. An event that carries several
        // properties shows its first one, and an event that names no field ends at the colon, as
        // in "77:".
        IDList heard;
        for (const auto& event : recorder->heard) {
            const auto fields = test::HeardFields(event.params);
            const auto props = QueryInterface<IPropertyIdList>(event.params->Item("Props").ToObject());
            std::string text = std::to_string(props->Item(1)) + ":";
            for (int32_t n = 1; n <= fields->Count(); ++n) text += (n > 1 ? "," : "") + fields->Item(n).ToString();
            heard.push_back(text);
        }
        return heard;
    }
    std::shared_ptr<CRWSelectedFieldsIterator> SelectedWalk() {
        std::shared_ptr<CRWSelectedFieldsIterator> walk;
        selected->GetIterator(walk, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return walk;
    }
    int32_t LineWeight(const std::string& id) {
        int32_t row = -1;
        data->GetIndex(id, row, errorInfo, status);
        return data->LineWeight(row);
    }

};

TEST_F(FieldSelection, TheSetKeepsEachIDOnceInOrder) {
    const IDList ids = SelectLines(3);
    try {
        // If the second line happens to have the ID R5, the add is tried as r5, which must count
        // as the same ID. With another ID the exact text is repeated.
        selected->Add(ids[1] == "R5" ? "r5" : ids[1]);
        FAIL() << "a second add of an ID";
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::DuplicateKey);
    }
    EXPECT_EQ(selected->Count(), 3);
    EXPECT_EQ(selected->Item(Variant(2)), ids[1]);
    EXPECT_EQ(selected->Item(Variant(ids[2])), ids[2]);
    // The refused duplicate reaches the caller as an exception and is not also reported.
    EXPECT_TRUE(reporter->Records().empty());
    // Unknown indexes are reported and answer or remove nothing; an unknown ID is simply absent.
    EXPECT_FALSE(selected->Contains("nothing"));
    EXPECT_TRUE(reporter->Records().empty());
    EXPECT_EQ(selected->Item(Variant(4)), "");
    EXPECT_EQ(selected->Item(Variant("nothing")), "");
    selected->Remove(Variant(0));
    selected->Remove(Variant("nothing"));
    EXPECT_EQ(selected->Count(), 3);
    // One record for each bad index: position 4 of three, position 0 where counting starts at 1,
    // and the unknown ID once through Item and once through Remove.
    EXPECT_EQ(reporter->Records().size(), 4u);
    selected->Remove(Variant(1));
    // Position 1 is already gone, so the set holds the second and third IDs. Taking the third out
    // by its ID leaves the second, which now answers at position 1.
    selected->Remove(Variant(ids[2]));
    EXPECT_EQ(selected->Count(), 1);
    EXPECT_EQ(selected->Item(Variant(1)), ids[1]);
}

TEST_F(FieldSelection, RemovingEveryOtherIDKeepsThePositions) {
    RWOrderedIDSet set;
    constexpr int kCount = 1000;
    for (int n = 0; n < kCount; ++n) ASSERT_TRUE(set.Add("R" + std::to_string(n)));
    // The IDs went in with a capital R and are removed with a small one, so removal has to ignore
    // case too.
    for (int n = 0; n < kCount; n += 2) ASSERT_TRUE(set.Remove("r" + std::to_string(n)));
    ASSERT_EQ(set.Count(), kCount / 2);
    for (int position = 1; position <= set.Count(); ++position) {
        // With the even numbers gone, position 1 holds R1, position 2 holds R3 and position 500
        // holds R999.
        ASSERT_EQ(*set.At(position), "R" + std::to_string(2 * position - 1));
    }
    // Removing by position past the point where the holes are dropped.
    while (set.Count() > 1) ASSERT_TRUE(set.RemoveAt(1));
    EXPECT_EQ(*set.At(1), "R" + std::to_string(kCount - 1));
    // R0 was removed above, so it can be added again. It goes to the end, behind R999, and not
    // back to its old place.
    EXPECT_TRUE(set.Add("R0"));
    EXPECT_EQ(*set.At(2), "R0");
    EXPECT_EQ(set.At(3), nullptr);
}

// The number 4 comes back while the selection is lines alone. 0 stands both for an empty selection
// and for mixed kinds, so it can't be used to tell that nothing is selected.
TEST_F(FieldSelection, FieldTypesIsTheSharedKind) {
    EXPECT_EQ(selected->FieldTypes(), 0);
    const IDList lines = SelectLines(2);
    EXPECT_EQ(selected->FieldTypes(), 4);
    selected->Add(AddRow(RWFieldType::Image));
    EXPECT_EQ(selected->FieldTypes(), 0);
}

TEST_F(FieldSelection, ContainedInSingleContainerNamesThePanelOrSaysNo) {
    std::string panel;
    const auto inPanel = AddHolder(RWFieldType::Panel, panel);
    const std::string a = AddRow(RWFieldType::Line, inPanel);
    const std::string b = AddRow(RWFieldType::Shape, inPanel);
    selected->Add(a);
    selected->Add(b);
    // The preset text shows whether the call wrote the name: it is replaced when both fields sit
    // in the panel and kept when the answer is no.
    std::string container = "before";
    EXPECT_TRUE(selected->ContainedInSingleContainer(container));
    EXPECT_EQ(container, panel);
    selected->Remove(Variant(b));
    selected->Add(AddRow(RWFieldType::Line));
    container = "before";
    EXPECT_FALSE(selected->ContainedInSingleContainer(container));
    EXPECT_EQ(container, "before");
    // The same two fields now give yes because of the mode alone, and the name is still not
    // written. A yes therefore does not promise that container was filled.
    selection->mode = RWSelectionMode::Subsection;
    EXPECT_TRUE(selected->ContainedInSingleContainer(container));
    EXPECT_EQ(container, "before");
}

TEST_F(FieldSelection, SaveToXMLWritesEachFieldInSetOrder) {
    CRWStringConcatenator buffer;
    buffer.Initialize(100, errorInfo, status);
    // An empty selection counts as a successful save that writes nothing.
    EXPECT_TRUE(selected->SaveToXML(buffer));
    EXPECT_EQ(buffer.GetString(), "");
    const IDList ids = SelectLines(2);
    EXPECT_TRUE(selected->SaveToXML(buffer));
    const std::string xml = buffer.GetString();
    const auto first = xml.find("aID=\"" + ids[0] + "\"");
    const auto second = xml.find("aID=\"" + ids[1] + "\"");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    // A selected ID that is no field stops the writing.
    selected->Add("R999");
    EXPECT_FALSE(selected->SaveToXML(buffer));
}

TEST_F(FieldSelection, ChangePropertyIsOneStepWithOneNotification) {
    // Nothing selected: one empty group and one notification naming no field.
    selected->ChangeProperty(77, Variant(3));
    EXPECT_EQ(services->manager->captions.size(), 1u);
    EXPECT_EQ(Plural(), (IDList{"77:"}));
    EXPECT_EQ(services->manager->openGroups, 0);
    const IDList ids = SelectLines(1);
    // Emptied so that the next check can show that a change to a single field opens no group.
    services->manager->captions.clear();
    selected->ChangeProperty(77, Variant(3));
    EXPECT_TRUE(services->manager->captions.empty());
    EXPECT_EQ(Records(), (IDList{"77:0>3"}));
    EXPECT_EQ(Notified(), (IDList{"77@" + ids[0]}));
    Forget();
    const std::string other = AddRow(RWFieldType::Line);
    selected->Add(other);
    Forget();
    selected->ChangeProperty(77, Variant(5));
    // The records read property:old>new. The first line starts from the 3 it was given above, the
    // second from 0.
    EXPECT_EQ(Records(), (IDList{"77:3>5", "77:0>5"}));
    EXPECT_EQ(Plural(), (IDList{"77:" + ids[0] + "," + other}));
    EXPECT_EQ(services->manager->captions.size(), 1u);
    // One step is the single field's change, the other is the group, whose two records are undone
    // together.
    EXPECT_EQ(Steps(), 2);  // the empty group left no step
}

TEST_F(FieldSelection, AFailingFieldStopsTheWalkAndTheSummaryNamesWhatChanged) {
    const IDList ids = SelectLines(2);
    // The text is no weight, so the first field already fails. The group is still closed and the
    // summary still sent, naming no field.
    selected->ChangeProperty(77, Variant("heavy"));
    EXPECT_EQ(Plural(), (IDList{"77:"}));
    EXPECT_EQ(services->manager->openGroups, 0);
    Forget();
    // The first field applies the colour, then fails on the weight: it is still named.
    auto values = std::make_shared<CRWPropValues>();
    values->Add(72, Variant(255));
    values->Add(77, Variant("heavy"));
    ErrorInfoPtr failed;
    // The list is applied field by field in the order its properties were added. The failure comes
    // back as the status and through failed, not as an exception.
    EXPECT_EQ(selected->ChangeProperties(*values, "", failed), RWStatus::Failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(Records(), (IDList{"72:0>255"}));
    EXPECT_EQ(Plural(), (IDList{"72:" + ids[0]}));
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(LineWeight(ids[1]), 0);
    Forget();
    // One field: its own step and one notification of the properties, also after a partial list.
    selected->Remove(Variant(2));
    values = std::make_shared<CRWPropValues>();
    values->Add(76, Variant(2));
    values->Add(77, Variant("heavy"));
    EXPECT_EQ(selected->ChangeProperties(*values, "Mine", failed), RWStatus::Failed);
    EXPECT_EQ(Records(), (IDList{"76:0>2"}));
    EXPECT_EQ(Plural(), (IDList{"76:" + ids[0]}));
    Forget();
    // With the selection now empty, the list that just failed succeeds, because its bad weight
    // meets no field. Unlike ChangeProperty on an empty selection, nothing is sent.
    selected->Remove(Variant(1));
    EXPECT_EQ(selected->ChangeProperties(*values, "", failed), RWStatus::Done);
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(FieldSelection, ASelectedIDThatIsNoFieldEndsTheWalkWithASummary) {
    const IDList ids = SelectLines(1);
    // The unknown ID stands between two real lines, so the first is changed, the walk ends at the
    // second position and the third keeps its weight of 0.
    selected->Add("R999");
    selected->Add(AddRow(RWFieldType::Line));
    Forget();
    selected->ChangeProperty(77, Variant(4));
    EXPECT_EQ(Records(), (IDList{"77:0>4"}));
    EXPECT_EQ(Plural(), (IDList{"77:" + ids[0]}));
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_FALSE(reporter->Records().empty());
    EXPECT_EQ(LineWeight(*selected->IDAt(3)), 0);
}

TEST_F(FieldSelection, AListForASelectedIDThatIsNoFieldFailsWithItsError) {
    selected->Add("R999");
    auto values = std::make_shared<CRWPropValues>();
    values->Add(77, Variant(4));
    ErrorInfoPtr failed;
    EXPECT_EQ(selected->ChangeProperties(*values, "", failed), RWStatus::Failed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Number(), 91);
}

TEST_F(FieldSelection, TheWalkSeesIDsAddedDuringIt) {
    const IDList ids = SelectLines(1);
    std::shared_ptr<CRWSelectedFieldsIterator> walk;
    selected->GetIterator(walk, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_TRUE(walk->MoveNext());
    // Current hands out an object that the walk uses again for the next field of the same kind.
    // Whoever needs the field after MoveNext must keep its ID, not the object.
    const auto first = QueryInterface<CRWFieldLine>(walk->Current());
    const std::string later = AddRow(RWFieldType::Line);
    selected->Add(later);
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(QueryInterface<IRWObject>(walk->Current())->ID(), later);
    EXPECT_EQ(first->ID(), later);  // re-bound
    EXPECT_FALSE(walk->MoveNext());
    walk->Reset();
    EXPECT_EQ(walk->Current(), nullptr);
}

// Every walk after the first re-points its handles at the rows the first one found, as long as
// nothing could have moved them.
TEST_F(FieldSelection, AWalkFindsTheFieldsAgainOnceTheSetOrTheRegistryChanged) {
    const IDList ids = SelectLines(4);
    EXPECT_EQ(IDs(*SelectedWalk()), ids);
    EXPECT_EQ(IDs(*SelectedWalk()), ids);
    // A removal moves the later positions.
    selected->Remove(Variant(2));
    EXPECT_EQ(IDs(*SelectedWalk()), (IDList{ids[0], ids[2], ids[3]}));
    // A field the registry let go is no field any more, whatever the walks found before.
    Storage().Remove(ids[2], errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto walk = SelectedWalk();
    // MoveNext still steps onto the stale ID; it is Current that looks for the field and throws.
    ASSERT_TRUE(walk->MoveNext() && walk->MoveNext());
    EXPECT_THROW(walk->Current(), RWError);
    selected->Remove(Variant(ids[2]));
    EXPECT_EQ(IDs(*SelectedWalk()), (IDList{ids[0], ids[3]}));
    // Nor is one whose record table let its keys go.
    data->Construct(*document, data->ContainerID(), errorInfo, status);
    walk = SelectedWalk();
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_THROW(walk->Current(), RWError);
}

// Once a walk has found every selected field, the kinds alone answer for a property none of them
// offers, or one that some kind lacks; a field selected since is walked again.
TEST_F(FieldSelection, TheKindsOfAWalkedSelectionAnswerAsTheWalkDoes) {
    constexpr int32_t kLineWeight = 77;
    constexpr int32_t kImageSource = 66;
    SelectLines(2);
    // The second pass repeats the questions after the first has walked the selection, and both
    // must answer alike. A property the lines offer replaces the value with their common weight,
    // 0, and one they lack leaves "kept" alone.
    for (int pass = 0; pass < 2; ++pass) {
        Variant value(Variant("kept"));
        EXPECT_TRUE(RWCanShowFieldsPropUnion(selected, kLineWeight, value, true));
        EXPECT_TRUE(RWCanShowFieldsPropIntersection(selected, kLineWeight, value, true));
        EXPECT_EQ(value.ToLong(), 0);
        value = Variant("kept");
        EXPECT_FALSE(RWCanShowFieldsPropUnion(selected, kImageSource, value, true));
        EXPECT_FALSE(RWCanShowFieldsPropIntersection(selected, kImageSource, value, true));
        EXPECT_EQ(value.ToString(), "kept");
    }
    // With lines and an image selected, each property is offered by one kind and lacked by the
    // other, so both unions say yes and both intersections say no.
    selected->Add(AddRow(RWFieldType::Image));
    Variant value;
    EXPECT_TRUE(RWCanShowFieldsPropUnion(selected, kImageSource, value, false));
    EXPECT_FALSE(RWCanShowFieldsPropIntersection(selected, kImageSource, value, false));
    EXPECT_FALSE(RWCanShowFieldsPropIntersection(selected, kLineWeight, value, false));
    EXPECT_TRUE(RWCanShowFieldsPropUnion(selected, kLineWeight, value, false));
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(FieldSelection, TheHostFacesRaiseWhereTheModelReports) {
    const IDList ids = SelectLines(1);
    const std::string other = AddRow(RWFieldType::Shape);
    const auto face = selected->Face();
    EXPECT_EQ(face, selected->Face());
    EXPECT_THROW(face->Item(Variant(2)), ComError);
    EXPECT_EQ(QueryInterface<IZEPRWField>(face->Item(Variant(1)))->ID(), ids[0]);
    // By ID, a field that is not selected comes too.
    EXPECT_EQ(QueryInterface<IZEPRWField>(face->Item(Variant(other)))->ID(), other);
    // Fetching the unselected field by its ID did not add it to the selection.
    EXPECT_EQ(face->Count(), 1);
    EXPECT_THROW(face->ChangeProperties(nullptr, ""), ComError);

    // The local face hides the fixture's member of that name, hence this->. The new collection is
    // filled separately from the selection, refuses a duplicate by raising, and walks in the order
    // of adding.
    const auto host = QueryInterface<IZEPRWFieldsCollection>(this->face->NewRWFieldsCollection());
    ASSERT_TRUE(host);
    host->Add(ids[0]);
    host->Add(other);
    EXPECT_THROW(host->Add(other), ComError);
    EXPECT_TRUE(host->Exists(other));
    const auto walk = host->GetIterator();
    EXPECT_EQ(HostIDs(*walk), (IDList{ids[0], other}));
}

}  // namespace
}  // namespace rw
