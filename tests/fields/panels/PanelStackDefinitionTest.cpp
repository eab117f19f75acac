/*
 * Checks what of a panel stack survives the way through the server definition. A stack is built in
 * a document's detail strip, and the definition is then loaded into a second document, whose
 * panels, texts and current panel are compared with the first one's. Some things reach the
 * definition only with a save, such as the current panel, while the order of the panels gets there
 * with each edit; the tests therefore differ in whether a save comes before or after the edit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWBody.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/LayoutsFixture.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {
namespace {

// A stack made in the detail strip of a loaded document, saved into the server definition.
class PanelStackDefinition : public test::Layouts {
protected:
    // Looks in one fixed place: the first subsection of the detail section in the first layout's
    // body. StackOf does not find a stack put anywhere else.
    std::shared_ptr<CRWSubsection> Detail(CRWDocument& of) {
        return LayoutAt(of, 1)->Body()->Detail()->Subsections()->ItemByIndex(1);
    }
    // Reads the field types from the record data and asks for the field object only at the
    // matching row. The first stack wins, and without one the answer is null. Rows count from 0,
    // unlike the panel positions in Shown, which start at 1.
    std::shared_ptr<CRWFieldPanelStack> StackOf(CRWDocument& of) {
        const auto fields = Detail(of)->Fields();
        for (int32_t row = 0; row < fields->Data()->RecordCount(); ++row) {
            if (fields->Data()->FieldType(row) == static_cast<int32_t>(RWFieldType::PanelStack))
                return std::dynamic_pointer_cast<CRWFieldPanelStack>(fields->ItemByIndex(row));
        }
        return nullptr;
    }
    // Each panel's field texts, in panel order, then the current panel's position.
    std::vector<std::string> Shown(CRWFieldPanelStack& stack) { return Shown(*stack.Panels()); }
    // Flattens a list into strings that can be compared across documents, free of IDs and keys.
    // Two panels with the texts a and b, the second one current, give "a;", "b;" and "current 2";
    // a panel without fields gives an empty string.
    std::vector<std::string> Shown(CRWPanels& panels) {
        std::vector<std::string> shown;
        for (int32_t position = 1; position <= panels.Count(); ++position) {
            const auto data = panels.ItemByIndex(position)->Fields()->Data();
            std::string texts;
            for (int32_t row = 0; row < data->RecordCount(); ++row) texts += data->Text(row) + ";";
            shown.push_back(texts);
        }
        shown.push_back("current " + std::to_string(panels.CurrentIndex()));
        return shown;
    }
    // A failed ASSERT leaves this helper and not the test that called it, so the failure is
    // reported while the test goes on.
    void Save() {
        document->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
    }

    server::BandedDefinition banded = builder.AddBandedDefinition("Stacks");
};

TEST_F(PanelStackDefinition, PanelsFieldsCurrentPanelAndTitleComeBackAfterSaveAndReload) {
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    auto& fields = *Detail(*document)->Fields();
    int32_t row = -1;
    ASSERT_EQ(fields.AddPanelStack(0.5, 0.25, 4, 2, row, errorInfo), RWStatus::Done);
    const auto stack = StackOf(*document);
    ASSERT_TRUE(stack);
    for (int32_t position = 1; position <= 3; ++position) {
        std::shared_ptr<CRWFieldPanel> panel = stack->Panels()->ItemByIndex(position);
        // A new stack already has one panel, so position 1 is found and only 2 and 3 are inserted.
        if (!panel) {
            ASSERT_EQ(stack->Panels()->Insert(0, panel, errorInfo), RWStatus::Done);
        }
        int32_t text = -1;
        ASSERT_EQ(panel->Fields()->AddText("in " + std::to_string(position), 0.25, 0.25, 1, 0.5, text, errorInfo),
                  RWStatus::Done);
    }
    // Panel 1 would also be the fallback for a current panel that is not found, so a 2 after
    // reloading has to come from the definition.
    ASSERT_EQ(stack->Panels()->SetCurrent(stack->Panels()->ItemByIndex(2), errorInfo), RWStatus::Done);
    stack->SetTitle("Regions");
    stack->SetRoundedCornerRadius(7);
    const auto before = Shown(*stack);
    Save();
    const auto again = Reloaded(banded.definition);
    ASSERT_TRUE(again) << errorInfo->Description();
    const auto reloaded = StackOf(*again);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Shown(*reloaded), before);
    EXPECT_EQ(reloaded->Title(), "Regions");
    EXPECT_EQ(reloaded->RoundedCornerRadius(), 7);
    EXPECT_EQ(reloaded->AsIRWField().Left(), 0.5);

    // A stack node without a title format still loads, keeping the title values of the defaults.
    const auto node = QueryInterface<IControlContainerNode>(
        banded.definition->FindNode(1, reloaded->AsIRWField().COMKey()));
    ASSERT_TRUE(node);
    // Takes the format off the stored node itself, so the next load from the same definition meets
    // a stack without it.
    node->SetFormatByIndex(2, nullptr);
    const auto without = Reloaded(banded.definition);
    ASSERT_TRUE(without) << errorInfo->Description();
    ASSERT_TRUE(StackOf(*without));
    EXPECT_EQ(Shown(*StackOf(*without)), before);
}

// The order of a stack's panels is sent as each panel is inserted, moved or removed, while their
// z-indexes are saved with their formats: a load without a save after such an edit shows the order
// the edit left, not the one of the last save.
TEST_F(PanelStackDefinition, PanelsComeBackInTheOrderTheirEditsLeftWithoutASave) {
    // Each edit starts from the saved order 1 2 3. The results are 2 3 1, then 3 1 2, then 1 2,
    // the new panel and 3, and last 2 3. The inserted panel has no text and shows as an empty
    // string.
    const struct {
        const char* name;
        std::function<RWStatus(CRWPanels&, ErrorInfoPtr&)> edit;
    } cases[] = {
        {"the first moved last", [](CRWPanels& panels, ErrorInfoPtr& said) { return panels.Move(1, 3, said); }},
        {"the last moved first", [](CRWPanels& panels, ErrorInfoPtr& said) { return panels.Move(3, 1, said); }},
        {"one inserted before the last",
         [](CRWPanels& panels, ErrorInfoPtr& said) {
             std::shared_ptr<CRWFieldPanel> inserted;
             return panels.Insert(3, inserted, said);
         }},
        {"the first removed", [](CRWPanels& panels, ErrorInfoPtr& said) { return panels.Remove(1, said); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own definition, since an edit reaches it at once and would otherwise
        // be the next case's starting point.
        const auto definition = builder.AddBandedDefinition("Stacks").definition;
        const auto edited = Reloaded(definition);
        ASSERT_TRUE(edited) << errorInfo->Description();
        int32_t row = -1;
        ASSERT_EQ(Detail(*edited)->Fields()->AddPanelStack(0.5, 0.25, 4, 2, row, errorInfo), RWStatus::Done);
        auto& panels = *StackOf(*edited)->Panels();
        for (int32_t position = 1; position <= 3; ++position) {
            std::shared_ptr<CRWFieldPanel> panel = panels.ItemByIndex(position);
            if (!panel) {
                // The position is one past the end each time, so the panels stand in the order of
                // their texts.
                ASSERT_EQ(panels.Insert(position, panel, errorInfo), RWStatus::Done);
            }
            int32_t text = -1;
            ASSERT_EQ(panel->Fields()->AddText("in " + std::to_string(position), 0.25, 0.25, 1, 0.5, text, errorInfo),
                      RWStatus::Done);
        }
        edited->Save(errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        ASSERT_EQ(c.edit(panels, errorInfo), RWStatus::Done);
        const auto again = Reloaded(definition);
        ASSERT_TRUE(again && StackOf(*again)) << errorInfo->Description();
        // Which panel is shown is saved with the stack.
        auto order = Shown(panels), reloaded = Shown(*StackOf(*again));
        // Drops the "current n" entry that Shown puts last.
        order.pop_back();
        reloaded.pop_back();
        EXPECT_EQ(reloaded, order);
        edited->Terminate();
        again->Terminate();
    }
}

TEST_F(PanelStackDefinition, SavingAStackWhoseNodeIsGoneFails) {
    ASSERT_TRUE(Load(banded.definition)) << errorInfo->Description();
    int32_t row = -1;
    ASSERT_EQ(Detail(*document)->Fields()->AddPanelStack(0.5, 0.25, 4, 2, row, errorInfo), RWStatus::Done);
    const auto stack = StackOf(*document);
    ASSERT_TRUE(stack);
    // The key now finds no node to write to, and Save has to answer with a failed status and an
    // error.
    stack->SetCOMKey("no such node");
    EXPECT_EQ(stack->Save(errorInfo), RWStatus::Failed);
    EXPECT_TRUE(errorInfo);
}

}  // namespace
}  // namespace rw
