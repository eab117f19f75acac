/*
 * Checks how a selector's targets are written into the control on its server node. The fixture
 * puts a control "OLD" on that node and points the selector's record at it; each test then changes
 * the record or the target list, saves, and looks at the control that results. A save works from
 * both the record and the list, so both have to be set before it. The tests cover a control that
 * is kept, one that is rebuilt, the group-by section made for a target, and saves that fail.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/panels/SelectorTargetsFixture.h"
#include "platform/server/CControlList.h"
#include "platform/server/CDefinitionNode.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "platform/server/CAttribute.h"
#include "platform/server/CReport.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {
namespace {

// The targets of "SEL" written into its control node on the server: a stack "S1" on a panel-stack
// node, and a control of the selector's that shows "ELEM" as current.
class TargetsSave : public test::SelectorTargetsFixture {
protected:
    TargetsSave() {
        controlNode = banded.content.Child(server::kNodeControl, 0).Node();
        auto control = std::make_shared<server::CControl>();
        control->key = "OLD";
        // The record gets this same element below, which lets a save keep the control. The stale
        // target key has to go all the same.
        control->currentElements = {"ELEM"};
        control->targetKeys = {"stale"};
        controlNode->Controls()->Insert(0, control);
        stackNode = banded.content.Section(server::kSectionPanelStack).Node();
        stack = Stack("S1", stackNode->NodeKey());
        // The selector's source is a unit of a dataset of the document.
        auto report = builder.AddReport("Sales");
        report->AddWorkingSetObject(unit, "Region");
        std::shared_ptr<CRWDataset> dataset;
        document->Datasets()->Add(0, report, nullptr, dataset, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        data->SetCOMControlNodeKey(row, controlNode->NodeKey());
        data->SetSelectorCurrentElement(row, "ELEM");
        data->SetSelectorMultiselect(row, true);
        data->SetSelectorSourceID(row, kUnitID);
        Forget();
    }
    std::string Key() const { return data->COMKey(row); }
    RWStatus Save() {
        Targets().Save(errorInfo, status);
        return status;
    }
    // Positions count from 1, although the control was inserted at index 0.
    std::shared_ptr<server::CControl> Control(int32_t position = 1) {
        return std::dynamic_pointer_cast<server::CControl>(controlNode->ControlItem(position));
    }
    std::shared_ptr<server::CDefinitionNode> Node(const std::string& key) {
        return std::dynamic_pointer_cast<server::CDefinitionNode>(
            document->VKBDocumentDefinition()->FindNode(server::kTreeContent, key));
    }

    static constexpr const char* kUnitID = "0123456789ABCDEF0123456789ABCDEF";
    // `builder` belongs to the base class, so it is ready when this initializer runs, and the
    // constructor's body can then put the unit into the report.
    std::shared_ptr<server::CAttribute> unit = builder.AddAttribute("Region", kUnitID);
    std::shared_ptr<server::CDefinitionNode> controlNode;
    std::shared_ptr<server::CDefinitionNode> stackNode;
    std::string stack;
};

TEST_F(TargetsSave, AControlStillShowingTheCurrentElementKeepsItsKeyAndTakesTheTargets) {
    ASSERT_EQ(Save(), RWStatus::Done) << errorInfo->Description();
    EXPECT_EQ(Key(), "OLD");
    EXPECT_EQ(controlNode->ControlCount(), 1);
    EXPECT_TRUE(Control()->targetKeys.empty());  // no targets: no keys

    Add(stack);
    ASSERT_EQ(Save(), RWStatus::Done);
    ASSERT_EQ(Control()->targetKeys.size(), 1u);
    // The key does not name the stack's own node but a group-by section, which is looked up here
    // in the content tree.
    const auto section = Node(Control()->targetKeys[0]);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->SectionType(), server::kSectionControlGroupBy);
}

TEST_F(TargetsSave, AnyOtherControlIsRebuiltForTheActionType) {
    // In these cases the server's action is the action type plus one, so type 2 gives 3, and only
    // type 0 makes the source unit the control's target.
    struct Case {
        int32_t actionType;
        std::string current;
        int32_t serverAction;
        bool withUnit;
    } cases[] = {
        {0, "OTHER", 1, true},
        {1, "ELEM", 2, false},
        {2, "ELEM", 3, false},
    };
    for (const auto& test : cases) {
        data->SetSelectorActionType(row, test.actionType);
        data->SetSelectorCurrentElement(row, test.current);
        // Two IDs go in, but "R999" names no field, so one key has to come out.
        Targets().SetTargets({stack, "R999"}, errorInfo, status);
        ASSERT_EQ(Save(), RWStatus::Done) << test.actionType;
        ASSERT_EQ(controlNode->ControlCount(), 1);
        const auto control = Control();
        // A rebuilt control has a new key, and the selector's record must follow it.
        EXPECT_EQ(Key(), control->key);
        EXPECT_NE(control->key, "OLD");
        EXPECT_EQ(control->kind, test.serverAction);
        EXPECT_TRUE(control->multiselect);
        // Compares two truth values: where `withUnit` is false, the target has to be something
        // other than the unit, not necessarily null.
        EXPECT_EQ(control->target == unit, test.withUnit);
        ASSERT_EQ(control->targetKeys.size(), 1u) << "the target without a field is left out";
        // For type 2 the key is that of the stack's own node, with no group-by section in between.
        if (test.actionType == 2) {
            EXPECT_EQ(control->targetKeys[0], stackNode->NodeKey());
        }
    }
}

TEST_F(TargetsSave, TheGroupBySectionOfATargetIsMadeOnceAndShowsTheSelectorsElement) {
    const std::string element = "el:" + std::string(kUnitID);
    data->SetSelectorCurrentElement(row, element);
    Add(stack);
    ASSERT_EQ(Save(), RWStatus::Done) << errorInfo->Description();
    const std::string first = Control()->targetKeys.at(0);
    EXPECT_EQ(Node(first)->CurrentElement(), element);
    // The second save must find the section that the first one made; a section made anew would
    // have another key.
    ASSERT_EQ(Save(), RWStatus::Done);
    EXPECT_EQ(Control()->targetKeys.at(0), first);
}

TEST_F(TargetsSave, FailsWhenANodeIsMissingOrTheGroupByCannotBeMade) {
    // The target has a field, but its node key leads nowhere, so the save fails once the node is
    // needed.
    Add(Stack("Lost", "no-such-node"));
    EXPECT_EQ(Save(), RWStatus::Failed);  // its group-by section cannot be made
    ASSERT_TRUE(errorInfo);
    for (const int32_t actionType : {1, 2}) {
        data->SetSelectorActionType(row, actionType);
        EXPECT_EQ(Save(), RWStatus::Failed) << actionType;
    }
    // The lost target would fail the save by itself, so it is removed to leave the control node as
    // the only cause.
    Targets().SetTargets({}, errorInfo, status);
    data->SetCOMControlNodeKey(row, "no-such-control-node");
    EXPECT_EQ(Save(), RWStatus::Failed);
    // After this failure the record holds no control key.
    EXPECT_EQ(Key(), "");
}

}  // namespace
}  // namespace rw
