/*
 * Tests how selector fields are created, loaded, saved, copied, removed and restored while each
 * keeps a control node in the server's definition tree. The fixture adds selectors to a strip and
 * looks at both sides: the field's own properties and the node or control on the server. Round
 * trips run in both directions, from server codes to properties and back, and through XML. The
 * failure tests compare counts taken before and after, to show that a refused step leaves the
 * strip as it was.
 */
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "platform/xml/XMLDOMDocument.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsFace.h"
#include "fields/SharedFieldFixture.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "formatting/CRWDefaults.h"
#include "platform/server/CControlList.h"
#include "platform/server/CDefinitionNode.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWSelectorTargets.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/DocumentParts.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

// Selectors made in a real strip, with their control nodes on the server.
class SelectorDefinition : public test::SharedFields {
protected:
    // Runs before each test. The two widgets are what make flash styles 1 and 2 acceptable, and
    // several tests create selectors with them.
    SelectorDefinition() { test::GiveSelectorWidgets(*document, 2); }

    // Gives null when the row does not hold a selector. The EXPECT only reports a failed add and
    // lets the code run on, so a test that depends on the result asserts it first.
    std::shared_ptr<CRWFieldSelector> AddSelector(int32_t style = 0, int32_t flashStyle = 0, int32_t orientation = 0) {
        int32_t row = -1;
        EXPECT_EQ(strip->Fields()->AddSelector(1, 1, 2, 0.5, style, flashStyle, orientation, row, errorInfo),
                  RWStatus::Done);
        auto selector = std::dynamic_pointer_cast<CRWFieldSelector>(strip->Fields()->ItemByIndex(row));
        Forget();
        return selector;
    }
    // Null for a key the tree does not hold.
    std::shared_ptr<server::CDefinitionNode> Node(const std::string& key) {
        // A lookup that throws is turned into null, so tests can check that a node is gone with a
        // plain EXPECT_FALSE.
        try {
            return std::dynamic_pointer_cast<server::CDefinitionNode>(
                document->VKBDocumentDefinition()->FindNode(server::kTreeContent, key));
        } catch (...) {
            return nullptr;
        }
    }
    std::shared_ptr<server::CControl> Control(CRWFieldSelector& selector) {
        return std::dynamic_pointer_cast<server::CControl>(selector.GetControlDefinition());
    }
    // A control of the selector's node, as a load finds it, made the selector's own.
    std::shared_ptr<server::CControl> PutControl(CRWFieldSelector& selector, const std::string& key) {
        // The same key goes into the control, which joins the node's list, and into the field's
        // row in the data. Both sides have to agree for the control to count as this selector's.
        auto control = std::make_shared<server::CControl>();
        control->key = key;
        Node(selector.COMControlNodeKey())->Controls()->Insert(0, control);
        data->SetCOMKey(selector.RowIndex(), key);
        return control;
    }
};

TEST_F(SelectorDefinition, ANewSelectorKeepsItsControlNodeButNotTheControlItWasReadFrom) {
    const auto selector = AddSelector();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->FieldType(), RWFieldType::Selector);
    EXPECT_EQ(selector, strip->Fields()->ItemByIndex(selector->RowIndex()));  // the lasting object
    const auto node = Node(selector->COMControlNodeKey());
    ASSERT_TRUE(node);
    // Creation leaves the node with no controls, although the field has a COM key. That is why
    // GetControlDefinition gives nothing until the save below raises the count from 0 to 1.
    EXPECT_EQ(node->ControlCount(), 0);
    EXPECT_FALSE(selector->AsIRWField().COMKey().empty());
    EXPECT_FALSE(selector->GetControlDefinition());
    EXPECT_TRUE(selector->SelectorTargets());
    // The save makes the control afresh.
    EXPECT_EQ(selector->Save(errorInfo), RWStatus::Done);
    EXPECT_EQ(node->ControlCount(), 1);
}

// Every case passes orientation 1, so the 0 read back for styles 0 and 2 shows that the style
// overrides the argument. Of the four styles tried, 4 alone turns multiselection on; style 3 has
// the same orientation without it.
TEST_F(SelectorDefinition, TheStyleDecidesOrientationAndMultiselectionOnCreation) {
    struct Case {
        int32_t style;
        int32_t orientation;
        bool multiselect;
    };
    const Case cases[] = {{0, 0, false}, {2, 0, false}, {4, 1, true}, {3, 1, false}};
    for (const Case& c : cases) {
        const auto selector = AddSelector(c.style, 2, 1);
        EXPECT_EQ(selector->SelectorDHTMLStyle(), c.style);
        EXPECT_EQ(selector->SelectorOrientation(), c.orientation) << c.style;
        EXPECT_EQ(selector->SelectorMultiselect(), c.multiselect) << c.style;
        EXPECT_EQ(selector->SelectorFlashStyle(), 2);
    }
}

TEST_F(SelectorDefinition, LoadMapsTheServerCodesAndSaveWritesThemBack) {
    const auto selector = AddSelector();
    auto control = PutControl(*selector, "C1");
    // The server's codes differ from the field's values: kind 3 loads as action type 2, and
    // elementMode 3 as a true SelectorUseDesiredElement.
    control->kind = 3;
    control->elementMode = 3;
    control->aliasForAll = "Everything";
    control->showAll = true;
    control->currentElements = {"E7"};
    // Set before the load, so that a load which cleared the source would be noticed.
    data->SetSelectorSourceID(selector->RowIndex(), "KEPT");
    ASSERT_EQ(selector->Load(true, control, errorInfo), RWStatus::Done);
    EXPECT_EQ(selector->SelectorActionType(), 2);
    EXPECT_TRUE(selector->SelectorUseDesiredElement());
    EXPECT_EQ(selector->SelectorAliasForAll(), "Everything");
    EXPECT_TRUE(selector->SelectorShowOptionAll());
    EXPECT_EQ(selector->SelectorCurrentElement(), "E7");
    EXPECT_EQ(selector->SelectorSourceID(), "KEPT");  // no source on the control

    control->kind = 9;
    // The first load left the type at 2. Changing it to 1 shows that the second load keeps
    // whatever value is there, not a fixed fallback.
    data->SetSelectorActionType(selector->RowIndex(), 1);
    ASSERT_EQ(selector->Load(true, control, errorInfo), RWStatus::Done);
    EXPECT_EQ(selector->SelectorActionType(), 1);  // an unknown code keeps the type

    // Action type 2 has to come out as kind 3 again, replacing the 9 put on the control above.
    data->SetSelectorActionType(selector->RowIndex(), 2);
    data->SetName(selector->RowIndex(), "Picker");
    ASSERT_EQ(selector->Save(errorInfo), RWStatus::Done) << errorInfo->Description();
    // The control is fetched again because a save need not write into the object the test put
    // there.
    const auto saved = Control(*selector);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->kind, 3);
    EXPECT_EQ(saved->elementMode, 3);
    EXPECT_EQ(saved->aliasForAll, "Everything");
    EXPECT_EQ(saved->name, "Picker");
    // The width is the third number the AddSelector helper passes, carried through to the server's
    // control.
    EXPECT_DOUBLE_EQ(saved->width, 2);
    ASSERT_TRUE(saved->format);  // a control without a format gets one
}

// A flash style names a selector widget of the catalogue (two here) or none: each such style saves
// and loads back; any other is refused wherever it would be set, and nothing changes.
TEST_F(SelectorDefinition, EveryKnownFlashStyleSavesAndLoadsBackAndAnUnknownOneIsRefused) {
    for (int32_t style : {0, 1, 2}) {
        const auto selector = AddSelector(0, style, 0);
        ASSERT_EQ(selector->Save(errorInfo), RWStatus::Done) << style;
        // Clears the saved value, so for styles 1 and 2 the load has to bring it back from the
        // control. Without this the check would pass even if the load did nothing.
        data->SetSelectorFlashStyle(selector->RowIndex(), 0);
        ASSERT_EQ(selector->Load(true, Control(*selector), errorInfo), RWStatus::Done);
        EXPECT_EQ(selector->SelectorFlashStyle(), style);
    }
    // Saving the whole document must succeed as well, with one selector of each style in the
    // strip.
    document->Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);

    const auto selector = AddSelector(0, 1, 0);
    CRWStringConcatenator xml;
    data->SaveToXML(selector->RowIndex(), xml, errorInfo, status);
    // Starts from the XML of a valid selector and changes just the flash style from 1 to 3, so a
    // refusal can come from nothing else. With two widgets, 3 is the first number past the end.
    const std::string element = std::regex_replace(xml.GetString(), std::regex(R"(aSeFS="1")"), R"(aSeFS="3")");
    // Counted after the valid selector is added, so both refused additions must leave exactly this
    // number.
    const int32_t fields = strip->Fields()->Count();
    int32_t row = -1;
    EXPECT_EQ(strip->Fields()->AddSelector(1, 1, 2, 0.5, 0, 3, 0, row, errorInfo), RWStatus::Failed);
    XMLDOMDocument parsed;
    EXPECT_EQ(strip->Fields()->AddFromXML(3, row, Parse(parsed, element), errorInfo, 0, 0), RWStatus::Failed);
    EXPECT_EQ(strip->Fields()->Count(), fields);
    Forget();
    // Tries both sides of the allowed range 0 to 2: 3 is just above it and -1 just below. The
    // style must still be 1 afterwards, and no record may be left.
    EXPECT_EQ(selector->ChangeProperty(127, Variant(int32_t{3}), errorInfo), RWStatus::Failed);
    EXPECT_EQ(selector->ChangeProperty(127, Variant(int32_t{-1}), errorInfo), RWStatus::Failed);
    EXPECT_EQ(selector->SelectorFlashStyle(), 1);
    EXPECT_TRUE(Records().empty());
    document->Save(errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
}

TEST_F(SelectorDefinition, SavingASelectorWhoseControlNodeIsGoneAnswersThree) {
    const auto selector = AddSelector();
    // Points the field at a key with no node behind it. The save must fail and fill in the error
    // information, not report success without writing a control.
    data->SetCOMControlNodeKey(selector->RowIndex(), "00000000000000000000000000000FFF");
    EXPECT_EQ(selector->Save(errorInfo), RWStatus::Failed);
    EXPECT_TRUE(errorInfo);
}

TEST_F(SelectorDefinition, TerminateLeavesTheRegistryAndRemovalTakesTheControlNode) {
    const auto selector = AddSelector();
    const std::string id = selector->ID();
    const std::string nodeKey = selector->COMControlNodeKey();
    // Both modes run on the same selector, so the second call meets one that is already
    // terminated. Each time its ID stays registered while its targets are gone.
    for (const auto mode : {TerminateMode::WholeDocument, TerminateMode::Field}) {
        selector->Terminate(mode);
        EXPECT_TRUE(Storage().GetObject(id));
        EXPECT_FALSE(selector->SelectorTargets());
    }

    // A second selector is removed to contrast with termination: its node goes, while the node of
    // the terminated selector stays in the tree.
    const auto other = AddSelector();
    const std::string otherNode = other->COMControlNodeKey();
    ASSERT_EQ(strip->Fields()->Remove(other->RowIndex(), true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(Node(otherNode));
    EXPECT_TRUE(Node(nodeKey));
}

TEST_F(SelectorDefinition, AFailedCreationLeavesNoControlNodeAndNoField) {
    // Stands in for the document's defaults and fails every request, which stops a creation after
    // its server node already exists and so forces it to be taken back.
    class RefusingDefaults : public CRWDefaults {
    public:
        void GetFieldDefaults(int32_t, std::shared_ptr<IFormatObject>&, ErrorInfoPtr& errorInfo,
                              RWStatus& status) override {
            errorInfo = std::make_shared<ErrorInfo>(5, "no defaults today", "test");
            status = RWStatus::Failed;
        }
    };
    // The node and both counts are taken before the failures. Holding the node itself lets its
    // children be counted without another lookup by the strip's key.
    const auto stripNode = Node(strip->COMKey());
    ASSERT_TRUE(stripNode);
    const int32_t children = stripNode->ChildCount();
    const int32_t fields = strip->Fields()->Count();
    int32_t row = -1;
    // The node and the control are made, then the kind's defaults cannot be had.
    const auto defaults = document->Defaults();
    test::DocumentPeer::SetDefaults(*document, std::make_shared<RefusingDefaults>());
    EXPECT_EQ(strip->Fields()->AddSelector(0, 0, 1, 1, 0, 0, 0, row, errorInfo), RWStatus::Failed);
    // The working defaults return before the second attempt; otherwise that attempt could fail
    // because of them and would say nothing about the missing container node.
    test::DocumentPeer::SetDefaults(*document, defaults);
    // The container has no node to hang the control node on.
    const std::string key = strip->COMKey();
    strip->SetCOMKey("00000000000000000000000000000FFF");
    EXPECT_EQ(strip->Fields()->AddSelector(0, 0, 1, 1, 0, 0, 0, row, errorInfo), RWStatus::Failed);
    strip->SetCOMKey(key);
    EXPECT_EQ(stripNode->ChildCount(), children);
    EXPECT_EQ(strip->Fields()->Count(), fields);
    // A failed creation must also leave nothing to undo and send no notice to listeners, besides
    // leaving the counts unchanged.
    EXPECT_TRUE(services->manager->pushed.empty());
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(SelectorDefinition, APastedSelectorHasTheSamePropertiesAndTargetsInOrder) {
    const auto selector = AddSelector(5, 0, 1);
    int32_t row = -1;
    std::vector<std::string> grids;
    for (int n = 0; n < 2; ++n) {
        ASSERT_EQ(strip->Fields()->AddGridGraph(0, 1 + n, 2, 1, row, errorInfo), RWStatus::Done);
        grids.push_back(data->ID(row));
    }
    selector->SetSelectorActionType(1);
    selector->SetSelectorAliasForAll("All");
    selector->SetSelectorShowOptionAll(true);
    selector->SetSelectorItemSpacing(4);
    selector->SetFontSize(12);
    // The targets are listed in the reverse of the order in which they were created, so a copy
    // that sorted them by row or age would fail the comparison below.
    selector->SetSelectorTargetIDs(grids[1] + "," + grids[0]);
    CRWStringConcatenator xml;
    ASSERT_EQ(selector->SaveToXML(xml, errorInfo), RWStatus::Done);
    XMLDOMDocument parsed;
    ASSERT_TRUE(parsed.LoadXML(xml.GetString()));
    ASSERT_EQ(strip->Fields()->AddFromXML(1, row, parsed.DocumentElement(), errorInfo, 3, 3), RWStatus::Done)
        << errorInfo->Description();
    const auto copy = std::dynamic_pointer_cast<CRWFieldSelector>(strip->Fields()->ItemByIndex(row));
    ASSERT_TRUE(copy);
    // The copy needs its own ID and its own control node. If it shared the node, removing one
    // selector would take away the node the other one relies on.
    EXPECT_NE(copy->ID(), selector->ID());
    EXPECT_EQ(copy->SelectorTargetIDs(), grids[1] + "," + grids[0]);
    EXPECT_EQ(copy->SelectorActionType(), 1);
    EXPECT_EQ(copy->SelectorDHTMLStyle(), 5);
    EXPECT_EQ(copy->SelectorOrientation(), 1);
    EXPECT_EQ(copy->SelectorAliasForAll(), "All");
    EXPECT_TRUE(copy->SelectorShowOptionAll());
    EXPECT_EQ(copy->SelectorItemSpacing(), 4);
    EXPECT_EQ(copy->FontSize(), 12);
    EXPECT_NE(copy->COMControlNodeKey(), selector->COMControlNodeKey());
    EXPECT_TRUE(Node(copy->COMControlNodeKey()));
}

TEST_F(SelectorDefinition, AnUndoneRemovalBringsTheSelectorAndItsTargetsBack) {
    const auto selector = AddSelector(1);
    int32_t row = -1;
    ASSERT_EQ(strip->Fields()->AddGridGraph(0, 1, 2, 1, row, errorInfo), RWStatus::Done);
    const std::string grid = data->ID(row);
    selector->SetSelectorTargetIDs(grid);
    selector->SetSelectorAliasForAll("All");
    // The ID is kept because it is how the field is found again once it has been removed and
    // restored.
    const std::string id = selector->ID();
    ASSERT_EQ(strip->Fields()->Remove(selector->RowIndex(), true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(strip->Fields()->Exists(id));
    // A single undo step has to restore the field, its targets, its properties and its control
    // node together.
    services->manager->Undo(1);
    ASSERT_TRUE(strip->Fields()->Exists(id));
    const auto back = std::dynamic_pointer_cast<CRWFieldSelector>(strip->Fields()->ItemByID(id));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SelectorTargetIDs(), grid);
    EXPECT_EQ(back->SelectorAliasForAll(), "All");
    EXPECT_EQ(back->SelectorDHTMLStyle(), 1);
    // The node is looked up by the key the restored selector now holds, so the test does not
    // require it to equal the key from before the removal.
    EXPECT_TRUE(Node(back->COMControlNodeKey()));
}

TEST_F(SelectorDefinition, TheHostAddsSelectorsAndReachesTheirOwnMembers) {
    const auto fields = std::make_shared<CRWFieldsFace>(document, strip->Fields());
    const auto field = fields->Add(7, 1, 1, 2, 0.5);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->FieldType(), 7);
    // The general field object gives access to the selector's own members through Special, queried
    // here for the selector interface.
    const auto face = QueryInterface<IZEPRWFieldSelector>(field->Special());
    ASSERT_TRUE(face);
    // Spaces around the alias are trimmed when it is set, so "  All  " reads back as "All".
    face->SetSelectorAliasForAll("  All  ");
    EXPECT_EQ(face->SelectorAliasForAll(), "All");
    face->SetWidgetID(3);
    EXPECT_EQ(face->WidgetID(), 3);
    // A new selector gives an empty target list, not a null one, whereas its items and its source
    // are null.
    EXPECT_EQ(face->SelectorTargets()->Count(), 0);
    EXPECT_FALSE(face->SelectorItem(0));
    EXPECT_FALSE(face->SelectorSource());
    // This call takes the style directly. Style 4 again gives multiselection and orientation 1, as
    // it does when a selector is added to the strip's fields without the face.
    const auto styled = fields->AddSelector2(1, 2, 2, 0.5, 4, 0, 1);
    EXPECT_TRUE(styled->SelectorMultiselect());
    EXPECT_EQ(styled->SelectorOrientation(), 1);
}

}  // namespace
}  // namespace rw
