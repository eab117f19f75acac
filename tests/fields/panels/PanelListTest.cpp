/*
 * Drives CRWPanels, the ordered list of a stack's panels, through inserting, moving, removing,
 * scrolling, saving and loading. After an edit the tests compare several views of it: the order of
 * the panel IDs, the current panel, the order of the nodes in the server definition, and the
 * commands and notifications sent. Forget() separates the preparation from the edit under test, so
 * that the expected commands and notifications belong to that edit. Positions count from 1, and
 * failures come back as a status with an error number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "core/CRWStorage.h"
#include "formatting/CRWDefaults.h"
#include "properties/modRWPropSets.h"
#include "fields/panels/CRWPanelsFace.h"
#include "fields/panels/PanelsFixture.h"
#include "platform/server/CDefinitionNode.h"
#include "platform/xml/XMLDOMDocument.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

using test::PanelList;

// The number comes from the names in use and not from the count. After the rename the names are
// Panel1, Other and Panel3, so the lowest free number is 2 and the fourth panel becomes Panel2.
TEST_F(PanelList, NewPanelsAreNamedAfterTheFirstFreeNumber) {
    Insert();
    Insert();
    EXPECT_EQ(panels->ItemByIndex(1)->Name(), "Panel1");
    EXPECT_EQ(panels->ItemByIndex(2)->Name(), "Panel2");
    EXPECT_EQ(Insert()->Name(), "Panel3");
    panels->ItemByIndex(2)->SetName("Other");
    EXPECT_EQ(Insert()->Name(), "Panel2");
}

// With no current panel to copy from, the first insertion reads the field defaults. A later one
// copies the fill the current panel has at that moment, including edits made since it was created.
TEST_F(PanelList, TheFirstPanelTakesTheDefaultFillTheNextOneTheCurrentPanels) {
    std::shared_ptr<IFormatObject> defaults;
    document->Defaults()->GetFieldDefaults(5, defaults, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // The expected colour is read from the defaults object and not written out, so the check holds
    // for whatever fill the defaults carry.
    const auto patterns = RWGetPropertySet(std::shared_ptr<IServerObject>(defaults), "FormattingPatterns");
    Variant fillColor;
    ASSERT_TRUE(RWGetPropertyValue(patterns, "FillColor", fillColor));
    const auto first = Insert(1);
    EXPECT_EQ(first->AsIRWField().BackColor(), fillColor.ToLong());
    EXPECT_EQ(first->AsIRWField().GradientVariant(), RWLoadGradientVariant(defaults));
    first->AsIRWField().SetBackColor(0x123456);
    first->AsIRWField().SetGradientColor(0x654321);
    first->AsIRWField().SetGradientVariant(3);
    const auto second = Insert(0);
    EXPECT_EQ(second->AsIRWField().BackColor(), 0x123456);
    EXPECT_EQ(second->AsIRWField().BackStyle(), first->AsIRWField().BackStyle());
    EXPECT_EQ(second->AsIRWField().GradientColor(), 0x654321);
    EXPECT_EQ(second->AsIRWField().GradientVariant(), 3);
    EXPECT_TRUE(second->AsIRWField().Visible());
}

TEST_F(PanelList, InsertingMakesTheNewPanelCurrentAsOneUndoStepAndNotifiesOnce) {
    Insert();
    Forget();
    services->manager->captions.clear();
    const auto second = Insert(1);
    EXPECT_EQ(panels->Current(), second);
    EXPECT_EQ(panels->CurrentIndex(), 1);
    // The panel added to the stack, then the current panel's change.
    EXPECT_EQ(CommandTypes(), (std::vector<int32_t>{1, 7}));
    // One caption and no group left open mean that both commands share one group, so a single undo
    // takes back the panel and the change of the current panel together.
    EXPECT_EQ(services->manager->captions, std::vector<std::string>{"Add field"});
    EXPECT_EQ(services->manager->openGroups, 0);
    // The change of the current panel is not heard separately here, although it is heard as 6 when
    // it comes from Scroll.
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{1});
    // The server got the node at the same place; past the end appends.
    EXPECT_EQ(ServerOrder().front(), second->AsIRWField().COMKey());
    // With two panels, 9 is taken as the end and gives position 3. Move and Remove refuse a
    // position past the end with error 9.
    const auto last = Insert(9);
    EXPECT_EQ(Order().back(), last->ID());
    EXPECT_EQ(ServerOrder().back(), last->AsIRWField().COMKey());
}

TEST_F(PanelList, ScrollStopsAtBothEndsAndStartsAtPanelOne) {
    Insert();
    Insert();
    const auto first = panels->ItemByIndex(1);
    ASSERT_EQ(panels->SetCurrent(nullptr, errorInfo), RWStatus::Done);  // nothing given: nothing happens
    // The insertions left panel 2 current, so a step of 1 asks for position 3 of 2 and fails with
    // the current panel unchanged.
    EXPECT_EQ(panels->Scroll(1, errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), 9);
    EXPECT_EQ(panels->CurrentIndex(), 2);
    Forget();
    ASSERT_EQ(panels->Scroll(-1, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels->Current(), first);
    EXPECT_EQ(CommandTypes(), std::vector<int32_t>{7});
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{6});
    EXPECT_EQ(panels->Scroll(-1, errorInfo), RWStatus::Failed);
    EXPECT_EQ(panels->Current(), first);
    // A list whose current panel was never set starts from panel 1.
    auto fresh = std::make_shared<CRWPanels>();
    fresh->Construct(*document, "", errorInfo, status);
    // Index 0 stands for no current panel, since positions start at 1.
    EXPECT_EQ(fresh->CurrentIndex(), 0);
}

// Removing position p makes the panel before it current, and removing position 1 makes the old
// second one current. That holds even when the removed panel was not the current one: with 1
// current and 3 removed, old panel 2 becomes current.
TEST_F(PanelList, RemovingAPanelMakesItsNeighbourCurrent) {
    // panels, current before, removed position → current after (old position)
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> cases = {{1, 1, 2}, {1, 3, 2}, {3, 2, 1}};
    for (const auto& [current, removed, after] : cases) {
        SCOPED_TRACE(removed);
        while (panels->Count() > 0) ASSERT_EQ(panels->Remove(1, errorInfo), RWStatus::Done);
        Insert();
        Insert();
        Insert();
        // IDs are noted first because positions shift with the removal. The expected position
        // counts in the old order, so 2 means before[1].
        const std::vector<std::string> before = Order();
        ASSERT_EQ(panels->SetCurrent(panels->ItemByIndex(current), errorInfo), RWStatus::Done);
        ASSERT_EQ(panels->Remove(removed, errorInfo), RWStatus::Done);
        EXPECT_EQ(panels->Current()->ID(), before[static_cast<size_t>(after - 1)]);
        EXPECT_EQ(panels->Count(), 2);
        EXPECT_FALSE(Storage().GetObject(stack->ID()) == nullptr);
    }
}

TEST_F(PanelList, RemovingAPanelWithFieldsIsSeveralStepsAndOneGroupForThePanel) {
    Insert();
    Insert();
    const auto third = Insert();
    AddText(*third->Fields(), "a");
    AddText(*third->Fields(), "b");
    // With panel 1 current, removing 3 has to make panel 2 current, which gives the leading
    // command 7 and notification 6.
    ASSERT_EQ(panels->SetCurrent(panels->ItemByIndex(1), errorInfo), RWStatus::Done);
    const std::string key = third->AsIRWField().COMKey();
    Forget();
    services->manager->captions.clear();
    ASSERT_EQ(panels->Remove(3, errorInfo), RWStatus::Done);
    // The fields go before their panel: two 20s for the texts and the last one for the panel, in
    // the same order as the captions.
    EXPECT_EQ(CommandTypes(), (std::vector<int32_t>{7, 20, 20, 20}));
    EXPECT_EQ(services->manager->captions, (std::vector<std::string>{"Remove field", "Remove field", "Delete Panel"}));
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(HeardIds(), (std::vector<int32_t>{6, 19, 19, 19}));
    EXPECT_EQ(panels->CurrentIndex(), 2);
    // The panel, its collection and its server node are gone.
    EXPECT_FALSE(panels->Exists(third->ID()));
    const auto server = ServerOrder();
    EXPECT_EQ(server.size(), 2u);
    EXPECT_EQ(std::count(server.begin(), server.end(), key), 0);
}

// Move takes the panel out first and then counts the target position in what is left: moving 1 to
// 3 turns 1 2 3 4 into 2 3 4 and then into 2 3 1 4.
TEST_F(PanelList, MoveReordersTheListAndTheServerAlike) {
    // from, to → order of the old positions
    const std::vector<std::tuple<int32_t, int32_t, std::vector<int32_t>>> cases = {
        {1, 3, {2, 3, 1, 4}}, {3, 1, {3, 1, 2, 4}}, {2, 2, {1, 2, 3, 4}}};
    for (const auto& [from, to, expected] : cases) {
        SCOPED_TRACE(from * 10 + to);
        while (panels->Count() > 0) ASSERT_EQ(panels->Remove(1, errorInfo), RWStatus::Done);
        for (int i = 0; i < 4; ++i) Insert();
        const auto before = Order();
        const auto serverBefore = ServerOrder();
        const auto current = panels->Current();
        Forget();
        ASSERT_EQ(panels->Move(from, to, errorInfo), RWStatus::Done);
        std::vector<std::string> ids;
        std::vector<std::string> keys;
        for (const int32_t old : expected) {
            ids.push_back(before[static_cast<size_t>(old - 1)]);
            keys.push_back(serverBefore[static_cast<size_t>(old - 1)]);
        }
        EXPECT_EQ(Order(), ids);
        EXPECT_EQ(ServerOrder(), keys);
        EXPECT_EQ(panels->Current(), current);
        // The moved panel's z-order change, nothing for a move that stays.
        EXPECT_EQ(CommandTypes(), from == to ? std::vector<int32_t>{} : std::vector<int32_t>{12});
        // A move tells the observers nothing, even when the order changes.
        EXPECT_TRUE(recorder->heard.empty());
    }
}

// Each insertion and move is one undo step: undone, the list, its current panel and the server's
// order are as before; redone, as after, with the inserted panel under its own ID again.
TEST_F(PanelList, InsertionsAndMovesAreUndoneAndRedoneOnTheServerToo) {
    Insert();
    Insert();
    Insert();
    // A panel in the middle is current, so undoing the first insertion has to find it again and
    // cannot pass by falling back on panel 1.
    ASSERT_EQ(panels->SetCurrent(panels->ItemByIndex(2), errorInfo), RWStatus::Done);
    // Reads the keys the panels hold at the time of the call, so the server's order is compared
    // with the present nodes even if a redone panel got a new key.
    const auto keys = [this] {
        std::vector<std::string> keys;
        for (int32_t position = 1; position <= panels->Count(); ++position)
            keys.push_back(panels->ItemByIndex(position)->AsIRWField().COMKey());
        return keys;
    };
    struct Case {
        const char* what;
        std::function<RWStatus()> edit;
    };
    std::shared_ptr<CRWFieldPanel> made;
    // The cases run in this order on one list and build on each other: the insertions turn three
    // panels into six, and only then are Move(2, 5) and Move(6, 1) within range. CurrentIndex() is
    // read when the lambda runs, not when the table is made.
    const std::vector<Case> cases{
        {"insert first", [&] { return panels->Insert(1, made, errorInfo); }},
        {"insert in the middle", [&] { return panels->Insert(3, made, errorInfo); }},
        {"insert past the end", [&] { return panels->Insert(9, made, errorInfo); }},
        {"move the current panel forward", [&] { return panels->Move(panels->CurrentIndex(), 1, errorInfo); }},
        {"move another panel back", [&] { return panels->Move(2, 5, errorInfo); }},
        {"move the last panel first", [&] { return panels->Move(6, 1, errorInfo); }},
    };
    auto& undoLog = *document->UndoStack();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto order = Order();
        const std::string current = panels->Current()->ID();
        const std::string xml = Xml();
        const int32_t steps = undoLog.UndoCount();
        ASSERT_EQ(c.edit(), RWStatus::Done);
        ASSERT_EQ(undoLog.UndoCount(), steps + 1);
        const auto edited = Order();
        const std::string editedCurrent = panels->Current()->ID();
        const std::string editedXml = Xml();
        // The second round undoes what a redo has built and not the first edit. The loop ends on a
        // redo, which leaves the edited list for the next case.
        for (int round = 0; round < 2; ++round) {
            undoLog.Undo(1);
            EXPECT_EQ(Order(), order);
            EXPECT_EQ(panels->Current()->ID(), current);
            EXPECT_EQ(Xml(), xml);
            EXPECT_EQ(ServerOrder(), keys());
            undoLog.Redo(1);
            EXPECT_EQ(Order(), edited);
            EXPECT_EQ(panels->Current()->ID(), editedCurrent);
            EXPECT_EQ(Xml(), editedXml);
            EXPECT_EQ(ServerOrder(), keys());
        }
    }
    // Undo and Redo are called without looking at a result, so trouble inside them is looked for
    // in the reporter's records.
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(PanelList, PositionsPastEitherEndChangeNothing) {
    Insert();
    Insert();
    const std::string before = Xml();
    const auto serverBefore = ServerOrder();
    std::shared_ptr<CRWFieldPanel> none;
    // With two panels and panel 2 current these are Move's source 0 and target 3, Remove's 0 and
    // 3, a negative insertion and a step to position 3. An insertion past the end is not among
    // them because it appends.
    const std::vector<std::function<RWStatus()>> calls = {
        [&] { return panels->Move(0, 1, errorInfo); },   [&] { return panels->Move(1, 3, errorInfo); },
        [&] { return panels->Remove(0, errorInfo); },    [&] { return panels->Remove(3, errorInfo); },
        [&] { return panels->Insert(-1, none, errorInfo); }, [&] { return panels->Scroll(1, errorInfo); },
    };
    Forget();
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared so that each call has to bring its own error and cannot pass on the one before
        // it.
        errorInfo.reset();
        EXPECT_EQ(calls[i](), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), 9);
        EXPECT_EQ(Xml(), before);
        EXPECT_EQ(ServerOrder(), serverBefore);
    }
    EXPECT_TRUE(services->manager->pushed.empty());
    EXPECT_EQ(services->manager->openGroups, 0);
}

TEST_F(PanelList, TheListComesBackFromItsXMLWithItsIDsAndCurrentPanel) {
    Insert();
    const auto second = Insert();
    AddText(*second->Fields(), "kept");
    Insert();
    ASSERT_EQ(panels->SetCurrent(second, errorInfo), RWStatus::Done);
    const std::string saved = Xml();
    EXPECT_NE(saved.find("<eP aCE=\"2\"/>"), std::string::npos);
    const std::vector<std::string> ids = Order();
    const std::string listID = panels->ID();
    // The old list leaves the registry first, because the new one and its panels come back under
    // the same IDs.
    panels->Terminate(TerminateMode::Field);
    EXPECT_EQ(Storage().GetChildCount(stack->ID()), 0);
    XMLDOMDocument parsed;
    parsed.Load(saved);
    const auto element = parsed.DocumentElement();
    panels = std::make_shared<CRWPanels>();
    // The list's own ID is taken from the element at construction, while LoadFromXML in mode 4
    // gives the panels theirs.
    panels->Construct(*document, element.GetAttribute("aID").value_or(""), errorInfo, status);
    Storage().Add1(panels, stack->ID(), errorInfo, status);
    stack->panels = panels;
    ASSERT_EQ(panels->LoadFromXML(4, element, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels->ID(), listID);
    EXPECT_EQ(Order(), ids);
    EXPECT_EQ(panels->CurrentIndex(), 2);
    EXPECT_EQ(panels->ItemByIndex(2)->Fields()->Count(), 1);
    EXPECT_EQ(Xml(), saved);
}

TEST_F(PanelList, WithoutACurrentPositionOrMatchingNodePanelOneIsCurrent) {
    Insert();
    Insert();
    const std::string saved = Xml();
    // The first self-closing tag is the one with the current position. What follows it, the panels
    // and the list's closing tag, is reused behind another head, so the text built below needs no
    // end tag of its own.
    const std::string panelsXml = saved.substr(saved.find("/>") + 2);
    XMLDOMDocument parsed;
    // No current position, or one past the panels read.
    for (const std::string head : {"", "<eP aCE=\"5\"/>"}) {
        SCOPED_TRACE(head);
        parsed.Load("<ePs aID=\"X\">" + head + panelsXml);
        auto pasted = std::make_shared<CRWPanels>();
        pasted->Construct(*document, "", errorInfo, status);
        // It has an ID of its own but the server key of the first stack, so it points at a stack
        // node that exists.
        auto other = std::make_shared<test::StackStandIn>("STACK2", stack->key);
        Storage().Add1(other, strip->Fields()->ID(), errorInfo, status);
        Storage().Add1(pasted, other->ID(), errorInfo, status);
        ASSERT_EQ(pasted->LoadFromXML(3, parsed.DocumentElement(), errorInfo), RWStatus::Done);
        EXPECT_EQ(pasted->CurrentIndex(), 1);
    }
    // The stack's node names its current panel; a name matching no panel gives panel 1.
    const auto node = document->VKBDocumentDefinition()->FindNode(1, stack->key);
    auto* stackNode = dynamic_cast<server::CDefinitionNode*>(node.get());
    ASSERT_TRUE(stackNode);
    stackNode->SetCurrentNodeKey(panels->ItemByIndex(2)->AsIRWField().COMKey());
    ASSERT_EQ(panels->Load(node, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels->CurrentIndex(), 2);
    stackNode->SetCurrentNodeKey("no such node");
    // Panel 2 is made current once more, so a 1 after the load can come only from the fallback.
    ASSERT_EQ(panels->SetCurrent(panels->ItemByIndex(2), errorInfo), RWStatus::Done);
    ASSERT_EQ(panels->Load(node, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels->CurrentIndex(), 1);
}

TEST_F(PanelList, AMalformedPanelListMakesNothing) {
    Insert();
    const std::string saved = Xml();
    const std::string panel = saved.substr(saved.find("<eF "), saved.rfind("</ePs>") - saved.find("<eF "));
    std::string line = panel;
    // Turns the element into a field of another type, which a panel list must not take in.
    line.replace(line.find("aF=\"5\""), 6, "aF=\"4\"");
    // A current position that is no number, a member that is no panel, and a root that is a panel
    // and not a list.
    const std::vector<std::string> payloads = {
        "<ePs aID=\"A\"><eP aCE=\"two\"/>" + panel + "</ePs>",
        "<ePs aID=\"A\"><eP aCE=\"1\"/>" + line + "</ePs>",
        panel,
    };
    auto target = std::make_shared<CRWPanels>();
    target->Construct(*document, "", errorInfo, status);
    auto other = std::make_shared<test::StackStandIn>("STACK2", stack->key);
    Storage().Add1(other, strip->Fields()->ID(), errorInfo, status);
    Storage().Add1(target, other->ID(), errorInfo, status);
    // The target's stack shares the first stack's key, so nodes left behind by a half-done load
    // would show up in this order.
    const auto serverBefore = ServerOrder();
    for (const auto& payload : payloads) {
        SCOPED_TRACE(payload.substr(0, 40));
        XMLDOMDocument parsed;
        parsed.Load(payload);
        EXPECT_EQ(target->LoadFromXML(3, parsed.DocumentElement(), errorInfo), RWStatus::Failed);
        EXPECT_EQ(target->Count(), 0);
        EXPECT_EQ(ServerOrder(), serverBefore);
    }
}

// ---- Mended faults ----

TEST_F(PanelList, AFailedServerAddLeavesNothing) {
    Insert();
    const std::string before = Xml();
    const auto current = panels->Current();
    const int32_t registered = Storage().GetChildCount(panels->ID());
    Forget();
    // The key now names no server node, so adding the panel's node fails, and the list, the
    // registry and the current panel must be as they were.
    stack->key = "no such stack";
    std::shared_ptr<CRWFieldPanel> panel;
    EXPECT_EQ(panels->Insert(1, panel, errorInfo), RWStatus::Failed);
    EXPECT_FALSE(panel);
    EXPECT_EQ(Xml(), before);
    EXPECT_EQ(Storage().GetChildCount(panels->ID()), registered);
    EXPECT_EQ(panels->Current(), current);
    EXPECT_TRUE(recorder->heard.empty());
    // Undo recording must be on after the failure, or later edits could not be undone. For the
    // same reason the observers' lock is taken and released once more below and has to end in
    // Done.
    EXPECT_TRUE(document->UndoStack()->Recording());
    int32_t cookie = 0;
    document->Observers()->LockNotifications(cookie, errorInfo, status);
    document->Observers()->UnlockNotifications(cookie, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
}

// There is no neighbour to take over, so the index falls to 0 and the removal is heard alone,
// without the 6 of a changed current panel.
TEST_F(PanelList, RemovingTheOnlyPanelLeavesNoCurrentAndNotifies) {
    const auto only = Insert();
    Forget();
    ASSERT_EQ(panels->Remove(1, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels->CurrentIndex(), 0);
    EXPECT_FALSE(panels->Current());
    EXPECT_EQ(HeardIds(), std::vector<int32_t>{19});
}

TEST_F(PanelList, APanelOfAnotherListIsRefused) {
    Insert();
    auto other = std::make_shared<CRWPanels>();
    other->Construct(*document, "", errorInfo, status);
    auto otherStack = std::make_shared<test::StackStandIn>("STACK2", stack->key);
    Storage().Add1(otherStack, strip->Fields()->ID(), errorInfo, status);
    Storage().Add1(other, otherStack->ID(), errorInfo, status);
    std::shared_ptr<CRWFieldPanel> foreign;
    ASSERT_EQ(other->Insert(1, foreign, errorInfo), RWStatus::Done);
    const auto current = panels->Current();
    Forget();
    // The panel exists and sits in a registered list, just not in this one. That is error 5, while
    // a position out of range is error 9.
    EXPECT_EQ(panels->SetCurrent(foreign, errorInfo), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 5);
    EXPECT_EQ(panels->Current(), current);
    EXPECT_TRUE(services->manager->pushed.empty());
}

}  // namespace
}  // namespace rw
