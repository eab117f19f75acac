#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWLayoutSections.h"
#include "reportwriting/IZEPRWLayoutSubsections.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/RWError.h"
#include "support/HostDocument.h"

namespace rw::test {
namespace {

class HostWalks : public HostDocument {
protected:
    struct Walk {
        const char* name;
        std::function<std::shared_ptr<IZEPIterator>()> walk;
        bool (*answers)(const UnknownPtr& item);  // whether the item is the host interface expected
        int32_t items;
    };

    template <class Interface>
    static bool Is(const UnknownPtr& item) {
        return QueryInterface<Interface>(item) != nullptr;
    }

    // Every walk the host can be handed, with what each item must answer to and how many it
    // holds.
    std::vector<Walk> Walks() {
        const auto container = [](const auto& face) { return QueryInterface<IZEPRWFieldContainer>(face); };
        const auto chosen = QueryInterface<IZEPRWFieldsCollection>(face->NewRWFieldsCollection());
        chosen->Add(text->FieldInfo()->ID());
        chosen->Add(stack->FieldInfo()->ID());
        return {
            {"layouts", [&] { return layouts->GetIterator(); }, &Is<IZEPRWLayout>, 2},
            {"layout sections", [&] { return layout->Sections()->GetIterator(); }, &Is<IZEPRWSection>, 9},
            {"layout subsections", [&] { return layout->Subsections()->GetIterator(); }, &Is<IZEPRWSubsection>, 9},
            {"section's subsections", [&] { return detail->Subsections()->GetIterator(); }, &Is<IZEPRWSubsection>, 1},
            {"groups", [&] { return layout->Groups()->GetIterator(); }, &Is<IZEPRWGroup>, 1},
            {"group units", [&] { return level->Units()->GetIterator(); }, &Is<IZEPRWGroupUnit>, 1},
            {"datasets", [&] { return datasets->GetIterator(); }, &Is<IZEPRWDataset>, 1},
            {"fields, back to front", [&] { return fields->GetIterator(0); }, &Is<IZEPRWField>, 7},
            {"fields, front to back", [&] { return fields->GetIterator(1); }, &Is<IZEPRWField>, 7},
            {"a strip's fields", [=, this] { return container(strip)->GetIterator(); }, &Is<IZEPRWField>, 9},
            {"a panel's fields", [=, this] { return container(panel)->GetIterator(); }, &Is<IZEPRWField>, 1},
            {"a panel stack's panels", [=, this] { return container(stack)->GetIterator(); }, &Is<IZEPRWFieldPanel>, 1},
            {"panels", [&] { return stack->Panels()->GetIterator(); }, &Is<IZEPRWFieldPanel>, 1},
            {"selector targets", [&] { return selector->SelectorTargets()->GetIterator(); }, &Is<IZEPRWField>, 1},
            {"fields collection", [=] { return chosen->GetIterator(); }, &Is<IZEPRWField>, 2},
        };
    }

    // Current must hand the host its answer or a ComError, never an internal error.
    static void ExpectHostAnswer(IZEPIterator& walk) {
        try {
            walk.Current();
        } catch (const ComError&) {
        } catch (...) {
            ADD_FAILURE() << "Current raised something other than a ComError";
        }
    }
};

TEST_F(HostWalks, EveryItemOfEveryHostWalkAnswersItsHostInterface) {
    for (const Walk& row : Walks()) {
        SCOPED_TRACE(row.name);
        const auto walk = row.walk();
        ASSERT_TRUE(walk);
        ExpectHostAnswer(*walk);
        int32_t items = 0;
        while (walk->MoveNext()) {
            ++items;
            EXPECT_TRUE(row.answers(walk->Current())) << "item " << items;
        }
        EXPECT_EQ(items, row.items);
        ExpectHostAnswer(*walk);
        walk->Reset();
        ExpectHostAnswer(*walk);
    }
}

TEST_F(HostWalks, AWalkHandsOutTheFaceTheObjectHandsOutElsewhere) {
    EXPECT_EQ(FirstOf<IZEPRWLayout>(layouts->GetIterator()), layout);
    EXPECT_EQ(FirstOf<IZEPRWGroup>(layout->Groups()->GetIterator()), level);
    EXPECT_EQ(FirstOf<IZEPRWFieldPanel>(stack->Panels()->GetIterator()), panel);
    // A field kept as a record has no identity: it is known by its ID.
    EXPECT_EQ(FirstOf<IZEPRWField>(selector->SelectorTargets()->GetIterator())->ID(), gridGraph->FieldInfo()->ID());
    const auto walk = fields->GetIterator(1);
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(QueryInterface<IZEPRWFieldSelector>(walk->Current()), selector);
}

// A strip hands out its level as the host holds it, as every other member hands out its objects;
// a strip of a band outside any level has none.
TEST_F(HostWalks, AStripOfALevelsBandAnswersTheLevelsFace) {
    const auto header = FirstOf<IZEPRWSubsection>(level->GroupHeader()->Subsections()->GetIterator());
    ASSERT_TRUE(header);
    EXPECT_EQ(QueryInterface<IZEPRWGroup>(header->Group()), level);
    EXPECT_EQ(strip->Group(), nullptr);
}

// A strip's walk before its first step, or on a field removed since it was made, stands on no
// field: a ComError, as the host sees every failure.
TEST_F(HostWalks, AStripsWalkOffItsFieldsRaisesAComError) {
    const auto walk = QueryInterface<IZEPRWFieldContainer>(strip)->GetIterator();
    EXPECT_THROW(walk->Current(), ComError);
    ASSERT_TRUE(walk->MoveNext());
    fields->Remove(text->FieldInfo()->ID());
    EXPECT_THROW(walk->Current(), ComError);
}

TEST_F(HostWalks, ZOrderItemAnswersTheFieldAtThatPlaceAsAField) {
    const auto back = QueryInterface<IZEPRWField>(strip->ZOrderItem(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ID(), text->FieldInfo()->ID());
    EXPECT_EQ(QueryInterface<IZEPRWFieldSelector>(strip->ZOrderItem(fields->Count())), selector);
    EXPECT_EQ(panel->ZOrderItem(1)->Name(), "Text2");
    EXPECT_THROW(strip->ZOrderItem(0), ComError);
    EXPECT_THROW(strip->ZOrderItem(fields->Count() + 1), ComError);
}

// The contract the host is told: a field kept as a record, taken from a walk, describes the next
// field of its kind once Current hands that one out, and so does what its Special answered; the
// objects Item and FindObject give stay with their field.
TEST_F(HostWalks, AFieldFromAWalkMovesOnToTheNextOfItsKindWhereItemAndFindObjectStay) {
    const std::string first = text->FieldInfo()->ID();
    const std::string next = fields->AddText("Again", 0.1, 1.2, 1.0, 0.2)->FieldInfo()->ID();
    const auto lasting = fields->Item(first);
    const auto found = QueryInterface<IZEPRWField>(face->FindObject(first));
    ASSERT_TRUE(found);
    const auto walk = fields->GetIterator(0);
    ASSERT_TRUE(walk->MoveNext());
    const auto kept = QueryInterface<IZEPRWField>(walk->Current());
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->ID(), first);
    const auto special = QueryInterface<IZEPRWFieldText>(kept->Special());
    ASSERT_TRUE(special);
    // Other kinds and the steps alone leave it where it was.
    while (walk->MoveNext() && QueryInterface<IZEPRWField>(walk->Current())->ID() != next) {
        EXPECT_EQ(kept->ID(), first);
    }
    EXPECT_EQ(kept->ID(), next);
    EXPECT_EQ(special->Text(), "Again");
    kept->SetName("Kept");  // a host that kept it edits the next field
    EXPECT_EQ(fields->Item(next)->Name(), "Kept");
    // Nor do removing another field and changing the z-order move them.
    fields->Remove(line->FieldInfo()->ID());
    lasting->BringToFront();
    for (const auto& stays : {lasting, found}) {
        EXPECT_EQ(stays->ID(), first);
        EXPECT_EQ(QueryInterface<IZEPRWFieldText>(stays->Special())->Text(), "Hello");
    }
}

// Each walk over fields as its header tells it: the walks of a collection of fields, of a container
// and of the selection hand out a field kept as a record as their one object for its kind, which
// moves on to the next field of that kind; a field collection's walk (the one an event's "Objects"
// gives) and a selector's targets hand out an object of its own per field, which stays with it.
TEST_F(HostWalks, EachWalkOverFieldsMovesOnOrKeepsItsRecordFieldsAsItsHeaderSays) {
    const std::string first = text->FieldInfo()->ID();
    const std::string next = fields->AddText("Again", 0.1, 1.2, 1.0, 0.2)->FieldInfo()->ID();
    const auto selection = QueryInterface<IZEPRWSelection>(face->Selection());
    ASSERT_TRUE(selection);
    selection->SelectField(fields->Item(first), false);
    selection->SelectField(fields->Item(next), true);
    const auto chosen = QueryInterface<IZEPRWFieldsCollection>(face->NewRWFieldsCollection());
    for (const std::string& id : {first, next}) {
        chosen->Add(id);
        selector->SelectorTargets()->Add(id);
    }
    const struct {
        const char* name;
        std::function<std::shared_ptr<IZEPIterator>()> walk;
        bool movesOn;
    } walks[] = {
        {"a strip's fields", [&] { return fields->GetIterator(0); }, true},
        {"a strip as a container", [&] { return QueryInterface<IZEPRWFieldContainer>(strip)->GetIterator(); }, true},
        {"the selected fields", [&] { return selection->SelectedFields()->GetIterator(); }, true},
        {"a field collection", [&] { return chosen->GetIterator(); }, false},
        {"a selector's targets", [&] { return selector->SelectorTargets()->GetIterator(); }, false},
    };
    for (const auto& row : walks) {
        SCOPED_TRACE(row.name);
        const auto walk = row.walk();
        std::shared_ptr<IZEPRWField> kept;
        bool reached = false;
        while (!reached && walk->MoveNext()) {
            const auto field = QueryInterface<IZEPRWField>(walk->Current());
            ASSERT_TRUE(field);
            if (!kept && field->ID() == first) kept = field;
            reached = field->ID() == next;
        }
        ASSERT_TRUE(kept && reached);
        EXPECT_EQ(kept->ID(), row.movesOn ? next : first);
    }
}

}  // namespace
}  // namespace rw::test
