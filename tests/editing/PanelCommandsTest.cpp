/*
 * Tests the editing commands 130-138 on a panel stack, checking which are enabled and what each
 * does to panel order and the current panel. Panels get letters by ID when a stack is built, so a
 * string such as "AB*C" shows both order and current panel in one comparison. The helpers work on
 * the shared stack and selection, so a test has to select a field before asking what is enabled.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "editing/SelectionFixture.h"

namespace rw {
namespace {

// A new panel stack in the header whose panels are A, B, C (in that order), selected.
class PanelCommands : public test::Selecting {
protected:
    void SetUp() override {
        Selecting::SetUp();
        NewStack();
    }
    void NewStack() {
        // Replaces the stack the helpers read; letters from earlier stacks stay in the map, so
        // lookups rely on panel IDs differing between stacks.
        stack = AddStack(*header, 3);
        ASSERT_TRUE(stack);
        for (int32_t position = 1; position <= 3; ++position) names[PanelOf(*stack, position)->ID()] = "ABC"[position - 1];
        selection->SelectField(stack, false, errorInfo, status);
    }
    void MakeCurrent(int32_t position) {
        ASSERT_EQ(stack->Panels()->SetCurrent(PanelOf(*stack, position), errorInfo), RWStatus::Done);
    }
    // The panels in order, a new one as N, the current one followed by '*'.
    std::string Panels() {
        std::string shown;
        const auto panels = stack->Panels();
        for (int32_t position = 1; position <= panels->Count(); ++position) {
            // An ID that was not recorded in NewStack belongs to a panel a command inserted, hence
            // N.
            const auto found = names.find(PanelOf(*stack, position)->ID());
            shown += found == names.end() ? 'N' : found->second;
            if (position == panels->CurrentIndex()) shown += '*';
        }
        return shown;
    }
    // The commands 130-138 that are enabled.
    std::vector<int32_t> EnabledCommands() {
        std::vector<int32_t> enabled;
        for (int32_t command = 130; command <= 138; ++command)
            if (Enabled(command)) enabled.push_back(command);
        return enabled;
    }

    std::shared_ptr<CRWFieldPanelStack> stack;
    std::map<std::string, char> names;
};

TEST_F(PanelCommands, EachCommandOnThreePanelsWithTheSecondCurrent) {
    struct Case {
        int32_t command;
        const char* after;
    };
    // Each result starts from "AB*C": 134 swaps B with A and B stays current, giving "B*AC", while
    // 137 only moves the marker, giving "A*BC". Inserted panels become current.
    const Case cases[] = {
        {134, "B*AC"}, {135, "ACB*"}, {136, "ABC*"}, {137, "A*BC"}, {130, "ABN*C"},
        {131, "AN*BC"}, {132, "ABCN*"}, {133, "N*ABC"}, {138, "AC"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.command);
        // A fresh stack per case keeps one command's changes out of the next.
        NewStack();
        MakeCurrent(2);
        ASSERT_EQ(Panels(), "AB*C");
        ASSERT_TRUE(Enabled(test.command));
        EXPECT_EQ(Run(test.command), RWStatus::Done);
        std::string after = Panels();
        // Which neighbour shows after a removal is the list's business.
        if (test.command == 138) after.erase(std::remove(after.begin(), after.end(), '*'), after.end());
        EXPECT_EQ(after, test.after);
    }
}

TEST_F(PanelCommands, TheRulesAtTheEndsAndWithOnePanel) {
    MakeCurrent(1);
    // With A current nothing lies before it, so 134 and 137 are missing.
    EXPECT_EQ(EnabledCommands(), (std::vector<int32_t>{130, 131, 132, 133, 135, 136, 138}));
    MakeCurrent(3);
    EXPECT_EQ(EnabledCommands(), (std::vector<int32_t>{130, 131, 132, 133, 134, 137, 138}));
    // Disabled, so not run: scrolling past the end would raise in the list.
    EXPECT_EQ(Run(136), RWStatus::Done);
    EXPECT_EQ(Panels(), "ABC*");

    const auto single = AddStack(*header, 1);
    selection->SelectField(single, false, errorInfo, status);
    // A lone panel can be neither moved, scrolled nor removed, so only the four inserting commands
    // remain.
    EXPECT_EQ(EnabledCommands(), (std::vector<int32_t>{130, 131, 132, 133}));
}

TEST_F(PanelCommands, OnlyOneSelectedStackIsWorkedOn) {
    const std::string text = AddText(*header);
    selection->SelectField(Field(text), false, errorInfo, status);
    EXPECT_TRUE(EnabledCommands().empty());
    const auto other = AddStack(*header, 2);
    selection->SelectField(stack, false, errorInfo, status);
    // Passing true keeps the first stack selected, so two stacks are selected and no command
    // applies.
    selection->SelectField(other, true, errorInfo, status);
    EXPECT_TRUE(EnabledCommands().empty());
    selection->SelectSubsection(header, errorInfo, status);
    EXPECT_TRUE(EnabledCommands().empty());
    EXPECT_EQ(Run(132), RWStatus::Done);
    // An append that ran would have made this 4.
    EXPECT_EQ(stack->Panels()->Count(), 3);
}

}  // namespace
}  // namespace rw
