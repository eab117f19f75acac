/*
 * Exercises two ways to walk fields. The walk handed out by Walk(direction) follows the live
 * container: it visits a field added ahead, ends when its own field is removed, and starts over
 * when stepped past its end. CRWFieldContainerIterator instead lists the fields during Initialize,
 * nested ones included, and stays at its end until Reset or another Initialize. Tests fill the
 * strip through AddRow and AddHolder and compare the IDs these supply with the IDs a walk yields.
 * The calls share errorInfo and status, so a status has to be checked before the next call
 * overwrites it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fields/CRWFieldContainerIterator.h"
#include "fields/FieldWalkFixture.h"
#include "support/FieldKindEntry.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldLine.h"

namespace rw {
namespace {

using IDList = std::vector<std::string>;

class FieldIterators : public test::FieldWalk {
protected:
    // Add the fields before calling this, because the walk covers what the strip holds at the time
    // of the call. EXPECT does not stop the helper, so the iterator is returned even when
    // Initialize failed.
    std::shared_ptr<CRWFieldContainerIterator> WalkAll() {
        auto all = std::make_shared<CRWFieldContainerIterator>();
        all->Initialize(*document, strip, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return all;
    }
};

TEST_F(FieldIterators, AnEmptyContainerHasNothingToWalk) {
    EXPECT_FALSE(Walk(0)->MoveNext());
    // Having nothing to list is no failure: WalkAll also expects Done from Initialize here.
    EXPECT_FALSE(WalkAll()->MoveNext());
}

TEST_F(FieldIterators, BackwardIsForwardReversedAndOtherDirectionsWalkNothing) {
    // Line appears twice, so only a comparison by ID can tell the first row from the last.
    const IDList added = {AddRow(RWFieldType::Line), AddRow(RWFieldType::Image), AddRow(RWFieldType::Shape),
                          AddRow(RWFieldType::Line)};
    EXPECT_EQ(IDs(*Walk(0)), added);
    IDList reversed = added;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(IDs(*Walk(1)), reversed);
    // Four fields are there, so the failing first step comes from the direction itself: 2 and -1
    // do not fall back to walking forward.
    for (const int32_t direction : {2, -1}) EXPECT_FALSE(Walk(direction)->MoveNext());
}

TEST_F(FieldIterators, AStepPastTheEndStartsOverAndAFieldAddedAheadIsVisited) {
    const std::string first = AddRow(RWFieldType::Line);
    const auto fields = Walk(0);
    ASSERT_TRUE(fields->MoveNext());
    // The walk stands on the last field when this one is added. The next step succeeds only
    // because the successor is looked up at the time of the step.
    const std::string later = AddRow(RWFieldType::Shape);
    ASSERT_TRUE(fields->MoveNext());
    EXPECT_EQ(QueryInterface<IRWObject>(fields->Current())->ID(), later);
    // The end is reported once. A caller that steps again after this false begins a second round
    // at the first field.
    EXPECT_FALSE(fields->MoveNext());
    ASSERT_TRUE(fields->MoveNext());
    EXPECT_EQ(QueryInterface<IRWObject>(fields->Current())->ID(), first);
}

TEST_F(FieldIterators, TheWalkEndsWhenItsFieldIsRemovedUnderIt) {
    const std::string first = AddRow(RWFieldType::Line);
    AddRow(RWFieldType::Line);
    const auto fields = Walk(0);
    ASSERT_TRUE(fields->MoveNext());
    // The walk stands on this field, so its place is lost with it. The next step returns false
    // even though the second line is still in the container.
    Storage().Remove(first, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_FALSE(fields->MoveNext());
    EXPECT_EQ(fields->Current(), nullptr);
    // Before the first again: the next step starts over with what is left.
    EXPECT_TRUE(fields->MoveNext());
}

TEST_F(FieldIterators, CurrentBeforeTheFirstFieldIsReportedAndNothing) {
    AddRow(RWFieldType::Line);
    const auto fields = Walk(0);
    EXPECT_EQ(fields->Current(), nullptr);
    // A misplaced Current on this walk returns null and leaves one record with the reporter; it
    // does not throw, as the container walk does.
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].className, "CRWFieldsIterator");
    EXPECT_EQ(reporter->Records()[0].procedureName, "Get Current");
}

// Current hands out one shared object per kind and points it at the row the walk stands on. Code
// that needs a field after a later Current has to keep its ID, since the handle may by then name
// another field of the same kind.
TEST_F(FieldIterators, OneHandlePerKindIsRepointedOnlyByCurrent) {
    const std::string line1 = AddRow(RWFieldType::Line);
    const std::string image = AddRow(RWFieldType::Image);
    const std::string line2 = AddRow(RWFieldType::Line);
    const auto fields = Walk(0);
    ASSERT_TRUE(fields->MoveNext());
    const auto first = QueryInterface<CRWFieldLine>(fields->Current());
    ASSERT_TRUE(fields->MoveNext());
    const auto picture = QueryInterface<CRWFieldImage>(fields->Current());
    ASSERT_TRUE(first && picture);
    ASSERT_TRUE(fields->MoveNext());
    EXPECT_EQ(first->ID(), line1);  // a step alone leaves the handle where it was
    const auto second = QueryInterface<CRWFieldLine>(fields->Current());
    // This compares pointers: the second line comes back in the very object that first already
    // holds, which is why first reports line2 next.
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->ID(), line2);
    EXPECT_EQ(picture->ID(), image);
}

TEST_F(FieldIterators, TheContainerWalkListsEachContainerBeforeItsContents) {
    const std::string t1 = AddRow(RWFieldType::Line);  // a line in place of a text field
    std::string s, p1, p2;
    const auto panels = AddHolder(RWFieldType::PanelStack, s);
    const auto inP1 = AddHolder(RWFieldType::Panel, p1, panels);
    const std::string i1 = AddRow(RWFieldType::Image, inP1);
    AddHolder(RWFieldType::Panel, p2, panels);
    const std::string l1 = AddRow(RWFieldType::Line);
    const auto all = WalkAll();
    // Containers count as entries too: two lines, one image, one stack and two panels make 6.
    EXPECT_EQ(all->Count(), 6);
    EXPECT_EQ(IDs(*all), (IDList{t1, s, p1, i1, p2, l1}));
    // It stays at the end until Reset, and never sees a field added after it was made.
    AddRow(RWFieldType::Shape);
    EXPECT_FALSE(all->MoveNext());
    all->Reset();
    EXPECT_EQ(IDs(*all).size(), 6u);
}

TEST_F(FieldIterators, TheContainerWalkFailsLoudlyOffItsList) {
    const std::string line = AddRow(RWFieldType::Line);
    const auto all = WalkAll();
    // Current throws wherever there is no field to give: before the first step, on a field removed
    // since the listing, and after the end.
    EXPECT_ANY_THROW(all->Current());
    ASSERT_TRUE(all->MoveNext());
    Storage().Remove(line, errorInfo, status);
    EXPECT_ANY_THROW(all->Current());
    EXPECT_FALSE(all->MoveNext());
    EXPECT_ANY_THROW(all->Current());
}

TEST_F(FieldIterators, AContainerWalkMadeAgainListsOnlyWhatIsThereNow) {
    const std::string line = AddRow(RWFieldType::Line);
    std::string stack, panel;
    AddHolder(RWFieldType::Panel, panel, AddHolder(RWFieldType::PanelStack, stack));
    const auto all = WalkAll();
    // Stepping once moves the walk off its start. If Initialize kept that place, the list compared
    // below would lack its first entry, line.
    ASSERT_TRUE(all->MoveNext());
    const std::string image = AddRow(RWFieldType::Image);
    all->Initialize(*document, strip, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // The first listing held 3 entries and the second finds 4. Appending to the old list instead
    // of replacing it would give 7.
    EXPECT_EQ(all->Count(), 4);
    EXPECT_EQ(IDs(*all), (IDList{line, stack, panel, image}));
    // A walk that fails leaves nothing of the last one to visit.
    const test::KindEntry noHandle(RWFieldType::GridGraph, nullptr);
    AddRow(RWFieldType::GridGraph);
    all->Initialize(*document, strip, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(all->Count(), 0);
    EXPECT_FALSE(all->MoveNext());
}

// The walk notes each field's row and uses it while the registry and the field's table are as they
// were; after any change each field is found through them again, so a line moved into another
// panel since, or one whose table let its keys go, fails as a field its container's table does
// not know. Each case walks a panel of its own.
TEST_F(FieldIterators, AContainerWalkFindsItsFieldsAgainOnceTheRegistryChanged) {
    // One change made between the step and Current. The function gets the line's ID, the table of
    // the walked panel and that of the other panel; resolves tells whether Current still finds the
    // line.
    struct Case {
        const char* change;
        std::function<void(const std::string& line, CRWFieldsData& walked, CRWFieldsData& other)> apply;
        bool resolves;
    };
    const Case cases[] = {
        {"none", [](const std::string&, CRWFieldsData&, CRWFieldsData&) {}, true},
        {"another field added",
         [&](const std::string&, CRWFieldsData&, CRWFieldsData& other) {
             int32_t row = -1;
             other.AddNew(RWFieldType::Shape, row, errorInfo, 0, status);
             ASSERT_EQ(status, RWStatus::Done);
         },
         true},
        {"the line moved into another panel",
         [&](const std::string& line, CRWFieldsData&, CRWFieldsData& other) {
             Storage().Move(line, other.ContainerID(), TreeRelation::Inside, -1, errorInfo, status);
             ASSERT_EQ(status, RWStatus::Done);
         },
         false},
        {"the panel's table let go",
         [](const std::string&, CRWFieldsData& walked, CRWFieldsData&) { walked.Terminate(TerminateMode::Layout); },
         false},
    };
    // An ASSERT inside one of the functions above leaves only that function, so the loop goes on
    // with the case after reporting it.
    for (const Case& c : cases) {
        std::string panelId, otherId;
        const auto walked = AddHolder(RWFieldType::Panel, panelId);
        const auto other = AddHolder(RWFieldType::Panel, otherId);
        const std::string line = AddRow(RWFieldType::Line, walked);
        CRWFieldContainerIterator all;
        all.Initialize(*document, QueryInterface<IRWFieldContainer>(Storage().GetObject(panelId)), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << c.change;
        // The step comes before the change, so Current alone has to cope with what changed.
        ASSERT_TRUE(all.MoveNext());
        c.apply(line, *walked, *other);
        if (c.resolves) {
            EXPECT_EQ(QueryInterface<IRWObject>(all.Current())->ID(), line) << c.change;
        } else {
            EXPECT_ANY_THROW(all.Current()) << c.change;
        }
    }
}

// The missing handle already shows up in Initialize, before a caller could step onto such a field
// and ask for it.
TEST_F(FieldIterators, AContainerWalkOverAKindWithoutHandleFails) {
    const test::KindEntry noHandle(RWFieldType::GridGraph, nullptr);  // a kind whose class is not built
    AddRow(RWFieldType::GridGraph);
    CRWFieldContainerIterator all;
    all.Initialize(*document, strip, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

}  // namespace
}  // namespace rw
