/*
 * Checks a selector's target list: adding, removing and replacing targets, the records and
 * notifications this causes, the action type, undo, loading from the definition and from XML, and
 * teardown. IDs() shows the targets that have a field, Cluster() shows what the registry holds
 * whether resolved or not, and Logged() shows the undo records, so the choice among them decides
 * what a check can see. Forget() divides the preparation from the step under test.
 */
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/RWFieldKindTable.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/panels/CRWSelectorTarget.h"
#include "fields/panels/SelectorTargetsFixture.h"
#include "platform/server/CControlList.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/ServerConstants.h"
#include "reportwriting/IZEPRWSelectorTargets.h"
#include "support/ErrorOf.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using SelectorTargets = test::SelectorTargetsFixture;
using Strings = std::vector<std::string>;

// ---- Adding and removing ----

TEST_F(SelectorTargets, EachAddAndRemoveIsLoggedAndNotifiedOnItsOwn) {
    const auto grid = Grid("Sales");
    const auto stack = Stack("Pages");
    Add(grid);
    Add(stack);
    EXPECT_EQ(Targets().Count(), 2);
    EXPECT_EQ(Targets().Text(), "Sales, Pages");
    EXPECT_EQ(IDs(), grid + "," + stack);
    EXPECT_TRUE(Targets().Exists(stack));
    Targets().Remove(grid, true, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Logged(), (Strings{"5:" + grid, "5:" + stack, "24:" + grid}));
    // Two adds and one removal give one notification each.
    EXPECT_EQ(Notifications(), 3);
    EXPECT_EQ(IDs(), stack);

    Forget();
    Add(grid, false);  // the undo replay's and the XML reader's way: not logged, still notified
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(Notifications(), 1);
}

// A target is found by its ID in any letter case, wherever it stands; the rest keep their order.
TEST_F(SelectorTargets, ARemovalFindsTheTargetByItsIDWhereverItStands) {
    const Strings ids{Grid("A"), Stack("B"), Grid("C")};
    for (const auto& id : ids) Add(id);
    std::string lower = ids[1];
    // An ID such as "R7" becomes "r7". The cast to unsigned char is needed because std::tolower is
    // undefined for negative char values.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(Targets().Exists(lower));
    Targets().Remove(lower, true, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(IDs(), ids[0] + "," + ids[2]);
    EXPECT_FALSE(Targets().Exists(ids[1]));
    // Items count from 1: the third target has moved up to position 2, and position 3 now gives
    // null.
    EXPECT_EQ(Targets().Item(2)->TargetObjectID(), ids[2]);
    EXPECT_FALSE(Targets().Item(3));
    // Removing a target that is no longer in the list fails and leaves the others as they are.
    Targets().Remove(ids[1], true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(IDs(), ids[0] + "," + ids[2]);
}

TEST_F(SelectorTargets, TheTargetsPropertyReadsAsTheNamesOfTheTargetFields) {
    // The grid is called "Text1" and the stack "Grid2", so the text can only match if it comes
    // from the fields' names and not from their kinds.
    Add(Grid("Text1"));
    Add(Stack("Grid2"));
    EXPECT_EQ(GetFieldPropValue(selector, 135), Variant("Text1, Grid2"));
    EXPECT_TRUE(reporter->Records().empty());
    // A selector whose list is gone reads nothing and says so.
    selector->Terminate(TerminateMode{});
    EXPECT_TRUE(GetFieldPropValue(selector, 135).IsEmpty());
    // Reading a list that is gone gives an empty value and one report, not an exception.
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records().back().procedureName, "GetFieldSelectorPropValue");
}

TEST_F(SelectorTargets, TheHostIsRefusedATargetTwiceOrOneThatIsNone) {
    const auto grid = Grid("Sales");
    const auto face = Targets().Face();
    // Repeated calls hand out the same interface object.
    EXPECT_EQ(face, Targets().Face());
    face->Add(grid);
    Forget();
    // Through this interface a refusal arrives as a nonzero error instead of a status. None of the
    // three calls may change the list, log a record or notify.
    EXPECT_NE(test::ErrorOf([&] { face->Add(grid); }), 0);
    EXPECT_NE(test::ErrorOf([&] { face->Remove("R999"); }), 0);
    EXPECT_NE(test::ErrorOf([&] { face->Add(""); }), 0);
    EXPECT_EQ(face->Count(), 1);
    EXPECT_EQ(face->Text(), "Sales");
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(Notifications(), 0);
}

TEST_F(SelectorTargets, AnIDThatNamesNoFieldIsKeptButReadByNoOne) {
    const auto grid = Grid("Sales");
    Add("R999");
    Add(grid);
    // Count() includes the unresolved ID, so it can exceed what the iterator yields: 2 against 1
    // here.
    EXPECT_EQ(Targets().Count(), 2);
    EXPECT_EQ(Targets().Text(), "Sales");
    EXPECT_EQ(IDs(), grid);
    std::shared_ptr<IZEPIterator> iterator;
    Targets().GetIterator(iterator, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Strings walked;
    while (iterator->MoveNext()) walked.push_back(QueryInterface<IRWField>(iterator->Current())->ID());
    EXPECT_EQ(walked, Strings{grid});
}

// ---- SetTargets ----

TEST_F(SelectorTargets, SetTargetsRemovesFirstThenAppendsInTheGivenOrder) {
    const Strings ids{Grid("A"), Grid("B"), Grid("C")};
    // The tuple holds references into `ids`, so a, b and c are valid as long as `ids` is; the
    // const reference keeps the tuple itself alive.
    const auto& [a, b, c] = std::tie(ids[0], ids[1], ids[2]);
    // Order alone is no change: {b, a} wanted over {a, b} leaves a, b and logs nothing. Where
    // targets do change, removals are logged before adds, and the two records come with three
    // notifications, one more than single calls would give.
    struct Case {
        const char* what;
        Strings before;
        Strings wanted;
        std::string after;
        Strings logged;
        int32_t notifications;
    } cases[] = {
        {"same IDs", {a, b}, {a, b}, a + "," + b, {}, 0},
        {"reordered", {a, b}, {b, a}, a + "," + b, {}, 0},
        {"one out, one in", {a, b}, {c, a}, a + "," + c, {"24:" + b, "5:" + c}, 3},
        {"into an empty list", {}, {c, a}, c + "," + a, {"5:" + c, "5:" + a}, 3},
        {"cleared", {a, b}, {}, "", {"24:" + a, "24:" + b}, 3},
        {"nothing to clear", {}, {}, "", {}, 0},
    };
    for (const auto& test : cases) {
        Targets().SetTargets(test.before, errorInfo, status);
        // Drops what the preparing call logged and notified, so only the second SetTargets() is
        // counted.
        Forget();
        Targets().SetTargets(test.wanted, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << test.what;
        EXPECT_EQ(IDs(), test.after) << test.what;
        EXPECT_EQ(Logged(), test.logged) << test.what;
        EXPECT_EQ(Notifications(), test.notifications) << test.what;
        Targets().SetTargets({}, errorInfo, status);
    }
}

TEST_F(SelectorTargets, SetTargetsRefusesAnEmptyOrRepeatedIDBeforeChangingAnything) {
    const auto a = Grid("A");
    const auto b = Grid("B");
    Add(a);
    Forget();
    // Both lists begin with the valid b. If IDs were checked one by one while adding, b would
    // already be in the list when the bad one turned up.
    for (const Strings& wanted : {Strings{b, "", "R6"}, Strings{b, b}}) {
        Targets().SetTargets(wanted, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(IDs(), a);
        EXPECT_TRUE(Logged().empty());
        EXPECT_EQ(Notifications(), 0);
    }
}

TEST_F(SelectorTargets, SetTargetsLeavesATargetWithoutFieldAlone) {
    const auto a = Grid("A");
    Add("R999");
    Add(a);
    // The grid leaves the list but "R999" stays. Cluster() is used for the check because IDs()
    // passes over a target without a field.
    Targets().SetTargets({}, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Cluster(), "R999");
}

TEST_F(SelectorTargets, ClearOfAnEmptyListLogsAndNotifiesNothing) {
    Targets().Clear(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(Notifications(), 0);
}

// ---- Action type ----

TEST_F(SelectorTargets, SwitchingPanelStacksKeepsOnlyASingleStack) {
    const auto grid1 = Grid("G1");
    const auto grid2 = Grid("G2");
    const auto stack1 = Stack("S1");
    const auto stack2 = Stack("S2");
    // Type 2 keeps a stack only if it is the single one among the targets; with two stacks or
    // none, the whole list goes, and an unresolved "R999" goes too. Types 0 and 1 leave the list
    // as it was.
    struct Case {
        int32_t actionType;
        Strings before;
        std::string after;
    } cases[] = {
        {2, {grid1, stack1}, stack1},
        {2, {stack1, "R999", grid2}, stack1},
        {2, {stack1, stack2}, ""},
        {2, {grid1, grid2}, ""},
        {0, {grid1, stack1}, grid1 + "," + stack1},
        {1, {stack1, stack2}, stack1 + "," + stack2},
    };
    for (const auto& test : cases) {
        Targets().SetTargets(test.before, errorInfo, status);
        // The new type goes into the record first, because that is where ChangeActionType() finds
        // it.
        data->SetSelectorActionType(row, test.actionType);
        Targets().ChangeActionType(0, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(Cluster(), test.after) << test.actionType << " " << test.before.size();
        data->SetSelectorActionType(row, 0);
        Targets().SetTargets({}, errorInfo, status);
        // SetTargets({}) leaves a target without a field in place, so this one is removed by its
        // ID. The call fails when "R999" is not there, and its status is not looked at.
        Targets().Remove("R999", false, errorInfo, status);
    }
}

TEST_F(SelectorTargets, ATargetDroppedBySwitchingPanelStacksComesBackOnUndo) {
    const auto grid = Grid("G1");
    const auto stack = Stack("S1");
    Add(grid);
    Add(stack);
    Forget();
    data->SetSelectorActionType(row, 2);
    Targets().ChangeActionType(0, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Logged(), Strings{"24:" + grid});
    EXPECT_EQ(Notifications(), 1);
    document->UndoStack()->Undo(1);
    // Undo appends, so the grid that stood first now follows the stack.
    EXPECT_EQ(IDs(), stack + "," + grid);
}

// ---- Undo, removal of a target field, teardown ----

TEST_F(SelectorTargets, UndoingARemovalAppendsTheTargetAgain) {
    const Strings ids{Grid("A"), Grid("B"), Grid("C")};
    for (const auto& id : ids) Add(id);
    Targets().Remove(ids[0], true, errorInfo, status);
    document->UndoStack()->Undo(1);
    // The old position is not restored: A, B, C has become B, C, A.
    EXPECT_EQ(IDs(), ids[1] + "," + ids[2] + "," + ids[0]);
    // The redo finds the target by its ID, although it now stands last and not first.
    document->UndoStack()->Redo(1);
    EXPECT_EQ(IDs(), ids[1] + "," + ids[2]);
}

TEST_F(SelectorTargets, UndoingAnAddWhoseTargetIsAlreadyGoneDoesNothing) {
    const auto grid = Grid("A");
    Add(grid);
    // This removal is not logged, so the next step to undo is still the add of a target that is
    // already gone.
    Targets().Remove(grid, false, errorInfo, status);
    const int32_t steps = Steps();
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Steps(), steps - 1);  // the step was undone, not refused
    EXPECT_EQ(Targets().Count(), 0);
}

TEST_F(SelectorTargets, ATargetedGridThatIsDeletedLeavesTheListSilently) {
    const auto a = Grid("A");
    const auto b = Grid("B");
    Add(a);
    Add(b);
    Forget();
    // Hides the fixture's `row`, which is the selector's own; this one receives the row of grid A.
    int32_t row = -1;
    data->GetIndex(a, row, errorInfo, status);
    ASSERT_EQ(strip->Fields()->Remove(row, false, errorInfo), RWStatus::Done);
    EXPECT_EQ(Targets().Text(), "B");
    EXPECT_EQ(Cluster(), b);
    // Deleting the grid may log records of its own, so the check only rules out a target removal.
    // rfind() from position 0 tests for the prefix "24:".
    for (const auto& logged : Logged()) EXPECT_EQ(logged.rfind("24:", 0), std::string::npos);
}

TEST_F(SelectorTargets, TeardownDropsEveryTargetResolvedOrNot) {
    auto node = banded.content.Section(server::kSectionPanelStack).Node();
    Add(Grid("A"));
    auto definition = std::make_shared<server::CControl>();
    // One key leads to no node and one to a panel stack. Load() adds both to the target already
    // there, which makes the three counted below.
    definition->targetKeys = {"no-such-node", node->NodeKey()};
    Targets().Load(definition, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    ASSERT_EQ(Targets().Count(), 3);
    Targets().Terminate(TerminateMode{});
    EXPECT_EQ(Cluster(), "");
    EXPECT_EQ(Targets().Count(), 0);
}

// ---- Definition load ----

TEST_F(SelectorTargets, ATargetReadFromTheDefinitionIsTheTemplateOrStackAboveItsGroupBy) {
    auto stack = banded.content.Section(server::kSectionPanelStack);
    // Two group-by sections are nested here, so the search has to climb past both to reach the
    // stack.
    auto grouped = stack.Section(server::kSectionControlGroupBy).Section(server::kSectionControlGroupBy);
    auto templateNode = banded.content.Child(server::kNodeTemplate, 0);
    auto detail = banded.content.Section(server::kSectionDetail);
    // A key that leads to no node is accepted with an empty result, while an existing node with
    // neither a template nor a stack to lead to, such as the detail section, is a failure.
    struct Case {
        std::string key;
        RWStatus status;
        std::string resolved;
    } cases[] = {
        {grouped.Key(), RWStatus::Done, stack.Key()},
        {stack.Key(), RWStatus::Done, stack.Key()},
        {templateNode.Key(), RWStatus::Done, templateNode.Key()},
        {"no-such-node", RWStatus::Done, ""},
        {detail.Key(), RWStatus::Failed, ""},
    };
    for (const auto& test : cases) {
        CRWSelectorTarget target;
        target.ConstructFromNodeKey(*document, "SEL", test.key, errorInfo, status);
        EXPECT_EQ(status, test.status) << test.key;
        if (status == RWStatus::Done) {
            EXPECT_EQ(target.COMTargetNodeKey(), test.resolved) << test.key;
        }
        // A target made from a node key has no object ID yet, whether or not its node was found.
        EXPECT_EQ(target.TargetObjectID(), "");
    }
}

TEST_F(SelectorTargets, AReferenceTakesItsTargetIDOnlyOnce) {
    CRWSelectorTarget target;
    target.ConstructFromNodeKey(*document, "SEL", "no-such-node", errorInfo, status);
    // The cluster ID joins the selector's ID and 135, the property number under which the targets
    // are read.
    EXPECT_EQ(target.ClusterID(), "SEL,135");
    // The first ID stays, and the second call is ignored.
    target.FinalizeLoad("R5");
    target.FinalizeLoad("R6");
    EXPECT_EQ(target.TargetObjectID(), "R5");
}

// ---- XML ----

TEST_F(SelectorTargets, TheTargetsAreWrittenInOrderAndAnEmptyListAsAnEmptyElement) {
    EXPECT_EQ(Xml(), "<eSTs></eSTs>");
    const auto a = Grid("A");
    const auto b = Stack("B");
    // B goes in first although A was created first, so the text must follow the order of the list.
    Add(b);
    Add(a);
    EXPECT_EQ(Xml(), "<eSTs><eST aTID=\"" + b + "\"/><eST aTID=\"" + a + "\"/></eSTs>");
}

TEST_F(SelectorTargets, ReadingSkipsTargetsThatNameNothingAndNeedsTheList) {
    const auto a = Grid("A");
    const auto b = Grid("B");
    XMLDOMDocument xml;
    // Five elements give two IDs. The one without aTID, the one that names no field and the one
    // under the tag x do not show up, the last although its ID is valid.
    xml.Load("<eF><eSTs><eST aTID=\"" + b + "\"/><eST/><eST aTID=\"R999\"/><x aTID=\"" + a + "\"/><eST aTID=\"" + a +
             "\"/></eSTs></eF>");
    Targets().LoadFromXML(xml.DocumentElement(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(IDs(), b + "," + a);
    EXPECT_TRUE(Logged().empty());

    // Without an eSTs element the load fails, and the targets read before are kept.
    xml.Load("<eF><eC/></eF>");
    Targets().LoadFromXML(xml.DocumentElement(), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(IDs(), b + "," + a);
}

TEST_F(SelectorTargets, AnIDWithMarkupCharactersComesBackThroughXML) {
    // The ID holds a double quote, an ampersand and an opening angle bracket, which may not stand
    // bare in a quoted XML attribute, so the writer has to escape them.
    const auto odd = Stack("Odd", "", "R\"7 <&>");
    Add(odd);
    const std::string written = Xml();
    // The list is emptied so that the ID found at the end can only come from the XML.
    Targets().SetTargets({}, errorInfo, status);
    XMLDOMDocument xml;
    ASSERT_TRUE(xml.LoadXML("<eF>" + written + "</eF>")) << written;
    Targets().LoadFromXML(xml.DocumentElement(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(IDs(), odd);
}

TEST_F(SelectorTargets, TheFieldStoreReachesTheTargetsThroughTheSelectorKind) {
    const auto a = Grid("A");
    const auto entry = FieldKindEntry(RWFieldType::Selector);
    // The three functions are called below, so a missing one has to end the test here.
    ASSERT_TRUE(entry.writeXML && entry.readXML && entry.addTarget);
    entry.addTarget(*selector, a, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_TRUE(Logged().empty());
    CRWStringConcatenator buffer;
    entry.writeXML(*selector, buffer, errorInfo, status);
    EXPECT_EQ(buffer.GetString(), Xml());
    Targets().SetTargets({}, errorInfo, status);
    XMLDOMDocument xml;
    // The writer gives the bare list, while the reader looks for the list inside the element it is
    // handed, so a parent element is put around it.
    xml.Load("<eF>" + buffer.GetString() + "</eF>");
    entry.readXML(*selector, 3, xml.DocumentElement(), -1, 0, errorInfo, status);
    EXPECT_EQ(IDs(), a);
    // A field that is no selector is refused.
    auto other = test::MakeField(RWFieldType::Text, "T");
    entry.addTarget(*other, a, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

}  // namespace
}  // namespace rw
