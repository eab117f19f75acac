/*
 * Tests the group properties form with a scripted user. A test queues its steps on the script and
 * then calls Run, which loads the form with the given choices; the steps play while the form is
 * shown, and the test then looks at the status and at what came back in the choices. The resizing
 * test works without showing the form and feeds it made-up text widths. The last test goes through
 * a loaded layout, which shows the form and applies the result to its group level.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/modRWUserMessages.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/LayoutsFixture.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CFormUser.h"
#include "platform/forms/CLine.h"
#include "platform/forms/CScriptedFormPresenter.h"
#include "platform/forms/FormListing.h"
#include "platform/forms/FormServices.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The page-by list as the form shows it: each entry's style value, the selected position, enabled.
struct PageByList {
    std::vector<int32_t> styles;
    int32_t selected;
    bool enabled;
    bool operator==(const PageByList&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageByList& list) {
    out << "{";
    for (int32_t style : list.styles) out << style << " ";
    return out << "} at " << list.selected << (list.enabled ? " enabled" : " disabled");
}

PageByList PageByListOf(CForm& form) {
    const auto& list = form.Get<CComboBox>("cboPageByMode");
    PageByList shown{{}, list.ListIndex(), list.Enabled()};
    for (int32_t position = 0; position < list.ListCount(); ++position) shown.styles.push_back(list.ItemData(position));
    return shown;
}

// Gives each test a fresh form and a script that plays the user. The script has to be declared
// before the scope that installs it as the presenter, as members are initialised in order of
// declaration.
class GroupPropsForm : public test::ReportingRuntime {
protected:
    // A parent style of 1 is the default because it offers the fullest list, with styles 2, 1 and
    // 3 at positions 0, 1 and 2.
    RWStatus Run(RWGroupChoices& choices, int32_t parentStyle = 1) {
        form->LoadForm("Region", choices, parentStyle, errorInfo, status);
        return status;
    }

    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter scope{script};
    std::shared_ptr<frmRWGroupProps> form = std::make_shared<frmRWGroupProps>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

TEST_F(GroupPropsForm, TheParentsStyleDecidesTheEntriesAndTheLevelsStyleTheSelection) {
    // Parent style 1 offers all three styles, 3 offers 2 and 3, and 2 offers just itself in a
    // disabled list. The selection is the position of the level's style: under parent 1, style 3
    // is third, hence 2. Under parent 3, a level of style 1 has no entry, so nothing is selected
    // and the position is -1.
    const struct {
        int32_t parentStyle, levelStyle;
        PageByList shown;
    } cases[] = {
        {1, 1, {{2, 1, 3}, 1, true}},
        {1, 3, {{2, 1, 3}, 2, true}},
        {2, 2, {{2}, 0, false}},
        {3, 3, {{2, 3}, 1, true}},
        {3, 1, {{2, 3}, -1, true}},
    };
    for (const auto& c : cases) {
        // OK hides the form without unloading it, so each case gets a new one.
        form = std::make_shared<frmRWGroupProps>();
        PageByList seen;
        script->Inspect([&](CForm& shown) { seen = PageByListOf(shown); }).Click({"cmdAction", RWLibraryForm::kOK});
        RWGroupChoices choices;
        choices.pageByStyle = c.levelStyle;
        EXPECT_EQ(Run(choices, c.parentStyle), RWStatus::Done);
        EXPECT_EQ(seen, c.shown) << c.parentStyle << "/" << c.levelStyle;
        // Accepting without choosing an entry must leave the style alone, even in the last case,
        // where no entry is selected to read it from.
        EXPECT_EQ(choices.pageByStyle, c.levelStyle) << c.parentStyle << "/" << c.levelStyle;
    }
    EXPECT_THAT(script->Failures(), IsEmpty());
}

TEST_F(GroupPropsForm, OKHandsTheChosenEntryAndTheBoxesBack) {
    // The parent style is 1, so position 2 is the entry for style 3. Index -1 addresses a control
    // outside a control array, while the buttons share the name cmdAction and are told apart by
    // index.
    script->Choose({"cboPageByMode", -1}, 2)
        .Click({"chkShowHeader", -1})
        .Click({"chkKeepGroupTogether", -1})
        .Click({"cmdAction", RWLibraryForm::kOK});
    RWGroupChoices choices;
    choices.pageByStyle = 2;
    choices.showFooter = true;
    EXPECT_EQ(Run(choices), RWStatus::Done);
    EXPECT_EQ(choices.pageByStyle, 3);
    EXPECT_EQ(choices.keepGroupTogether, 1);
    EXPECT_TRUE(choices.showHeader);
    EXPECT_TRUE(choices.showFooter);
    EXPECT_TRUE(form->Loaded());  // OK hides the form; its caller unloads it
}

TEST_F(GroupPropsForm, KeepTogetherOtherThanOneShowsClearedAndComesBackZero) {
    int16_t shown = -1;
    script->Inspect([&](CForm& f) { shown = f.Get<CCheckBox>("chkKeepGroupTogether").Value(); })
        .Click({"cmdAction", RWLibraryForm::kOK});
    RWGroupChoices choices;
    // The setting is a number but the box has two states. A 2 shows as cleared and a cleared box
    // reads back as 0, so merely pressing OK turns 2 into 0.
    choices.keepGroupTogether = 2;
    EXPECT_EQ(Run(choices), RWStatus::Done);
    EXPECT_EQ(shown, CCheckBox::Unchecked);
    EXPECT_EQ(choices.keepGroupTogether, 0);
}

TEST_F(GroupPropsForm, ClearingThePageBreakDisablesRestartWhichKeepsItsTickAndComesBackTicked) {
    std::vector<std::pair<int16_t, bool>> restart;
    const auto seeRestart = [&](CForm& f) {
        const auto& box = f.Get<CCheckBox>("chkRestartPageNumbering");
        restart.emplace_back(box.Value(), box.Enabled());
    };
    script->Inspect(seeRestart).Click({"chkPageBreakBetweenGroups", -1}).Inspect(seeRestart).Click(
        {"cmdAction", RWLibraryForm::kOK});
    RWGroupChoices choices;
    // Must start as true: the scripted click toggles the box, and only a ticked box is cleared by
    // it.
    choices.pageBreakBetweenGroups = true;
    choices.restartPageNumbering = true;
    choices.renderChildrenHorizontally = true;
    EXPECT_EQ(Run(choices), RWStatus::Done);
    // Only the enabled state changes between the two looks. The tick stays at 1, and reading it
    // back does not depend on the box being enabled.
    EXPECT_THAT(restart, ElementsAre(std::pair<int16_t, bool>{1, true}, std::pair<int16_t, bool>{1, false}));
    EXPECT_FALSE(choices.pageBreakBetweenGroups);
    EXPECT_TRUE(choices.restartPageNumbering);
    EXPECT_TRUE(choices.renderChildrenHorizontally);  // never shown, never written
}

TEST_F(GroupPropsForm, AStyleNoEntryOffersComesBackAsGiven) {
    script->Click({"chkShowHeader", -1}).Click({"cmdAction", RWLibraryForm::kOK});
    RWGroupChoices choices;
    choices.pageByStyle = 3;
    // Parent style 2 offers style 2 alone, so the level's 3 has no entry and is kept rather than
    // replaced by the 2 in the list.
    EXPECT_EQ(Run(choices, 2), RWStatus::Done);
    EXPECT_EQ(choices.pageByStyle, 3);
    EXPECT_TRUE(choices.showHeader);
}

TEST_F(GroupPropsForm, EscapeFromAnyControlAndCancelWriteNothing) {
    const std::function<void(CScriptedFormPresenter&)> ways[] = {
        // The form sees keys first: Escape leaves even from a box that has the focus.
        [](CScriptedFormPresenter& s) { s.Focus({"chkShowFooter", -1}).Key(CFormUser::KeyEscape); },
        [](CScriptedFormPresenter& s) { s.Click({"cmdAction", RWLibraryForm::kCancel}); },
    };
    for (const auto& way : ways) {
        form = std::make_shared<frmRWGroupProps>();
        script->Click({"chkKeepGroupTogether", -1}).Click({"chkPageBreakBetweenGroups", -1});
        way(*script);
        RWGroupChoices choices;
        // A 2 could not survive a write-back, as the box yields just 0 or 1, so finding it again
        // proves that the form left the choices alone.
        choices.keepGroupTogether = 2;
        choices.pageByStyle = 7;
        const RWGroupChoices given = choices;
        EXPECT_EQ(Run(choices), RWStatus::NotApplicable);
        EXPECT_EQ(choices, given);
    }
    EXPECT_THAT(script->Report(), IsEmpty());
}

TEST_F(GroupPropsForm, TheFormIsListedWithItsCaptionsTabOrderAndPlacesInAlignedColumns) {
    std::string listing;
    // Starts as the opposite of what is expected, so the check fails if the inspection did not
    // run.
    bool renderTabStop = true;
    script->Inspect([&](CForm& shown) {
              listing = ListForm(shown);
              renderTabStop = shown.Control("chkRenderHorizontally").TabStop();
          }).Close();
    form->SetCaption("Properties of Region");
    RWGroupChoices choices;
    Run(choices);
    EXPECT_FALSE(renderTabStop);
    // Hidden controls are listed too, and the separator has no tab position. The list, the
    // separator and the Help button all end at 5715, for instance 1545 + 4170 and 4605 + 1110,
    // which leaves 120 to the inner width of 5835.
    EXPECT_EQ(listing,
              "form frmRWGroupProps \"Properties of Region\", inner size 5835 x 3450, fixed border, key preview\n"
              "control                   kind               left     top   width  height  tab  text\n"
              "chkKeepGroupTogether      check box           180     180    2430     255    0  \"Keep the group together\"\n"
              "chkPageBreakBetweenGroups check box           180     540    2610     255    1  \"Page break between groups\"\n"
              "chkRestartPageNumbering   check box           360     900    2340     255    2  \"Restart page numbering\"\n"
              "lblPageByMode             label               180    1260    1245     195    3  \"Page by:\"\n"
              "cboPageByMode             drop-down list     1545    1260    4170     315    4  \"\"\n"
              "chkRenderHorizontally     check box           180    1620    3735     255   10  \"Horizontally\"  hidden\n"
              "linSeparator              line                180    2040    5535       0    -  \"\"\n"
              "chkShowHeader             check box           180    2220    3555     255    5  \"Show the header of Region\"\n"
              "chkShowFooter             check box           180    2580    3555     255    6  \"Show the footer of Region\"\n"
              "cmdAction(0)              button             2205    3000    1110     325    7  \"OK\"\n"
              "cmdAction(1)              button             3405    3000    1110     325    8  \"Cancel\"\n"
              "cmdAction(2)              button             4605    3000    1110     325    9  \"Help\"\n"
              "lblAutosize               label               300    2880    3780     195   11  \"Page by this level within the outer levels\"  hidden\n");
}

// Measures each text as the test says; texts it was not told about are 100 wide.
class ScriptedMeasurer : public ITextMeasurer {
public:
    float TextWidth(const std::string& text) override {
        const auto found = widths.find(text);
        return found == widths.end() ? 100 : found->second;
    }
    float TextHeight(const std::string&) override { return 195; }
    std::map<std::string, float> widths;
};

// Where ResizeControls put the window's right side: the window's outer width, the buttons' lefts,
// the separator's right end and the list's left and width.
struct RightSide {
    float window;
    std::vector<float> buttons;
    float separatorEnd;
    float listLeft, listWidth;
    bool operator==(const RightSide&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RightSide& side) {
    out << "window " << side.window << ", buttons";
    for (float left : side.buttons) out << " " << left;
    return out << ", separator to " << side.separatorEnd << ", list " << side.listLeft << "+" << side.listWidth;
}

TEST_F(GroupPropsForm, ResizeControlsFitsTheTextsAndKeepsTheButtonsFlushRight) {
    const auto text = [](int32_t id) { return RWResourceText(id); };
    const struct {
        const char* what;
        std::map<std::string, float> widths;
        // The row that reaches furthest sets the right end, and the rest follows from it. The list
        // is 390 wider than its widest entry, so 6000 gives 6390; from its left at 1545 it ends at
        // 7935. The separator ends there too, the last button starts 1110 before it at 6825 with
        // its neighbours 1200 apart, and the window is 240 wider, 8175. With short texts the right
        // end stays at 4860 and the window at 5100.
        RightSide expected;
    } cases[] = {
        {"short texts keep the least width", {}, {5100, {1350, 2550, 3750}, 3750 + 1110, 1545, 490}},
        // The restart box reaches 360 + 5000.5 + 360, which rounds half to even; so does 2500.5.
        {"a long box caption widens the window",
         {{text(1419), 5000.5f}, {text(3988), 2500.5f}},
         {5960, {2210, 3410, 4610}, 5720, 1545, 2890}},
        {"a long entry widens the list and the window",
         {{text(3989), 6000}},
         {8175, {4425, 5625, 6825}, 7935, 1545, 6390}},
    };
    for (const auto& c : cases) {
        auto measurer = std::make_shared<ScriptedMeasurer>();
        measurer->widths = c.widths;
        ScopedTextMeasurer measure(measurer);
        form = std::make_shared<frmRWGroupProps>();
        // The captions come first because the resizing goes by the width of the texts that the
        // controls hold.
        form->SetCaptions("Region");
        form->ResizeControls();
        RightSide side{form->Width(), {}, form->Get<CLine>("linSeparator").X2(), form->Control("cboPageByMode").Left(),
                       form->Control("cboPageByMode").Width()};
        for (int16_t index = 0; index < 3; ++index) side.buttons.push_back(form->Control("cmdAction", index).Left());
        EXPECT_EQ(side, c.expected) << c.what;
    }
}

// A layout grouped by region, whose group dialog is the library's own form.
class GroupPropsDialog : public test::Layouts {
protected:
    // The dataset gets its region object and joins the definition before loading, since the
    // definition groups by that object.
    GroupPropsDialog() {
        sales->AddWorkingSetObject(region, "Region");
        auto banded = builder.AddBandedDefinition("Grouped", {{region}});
        banded.definition->OwnDatasets()->Add(sales, true);
        EXPECT_TRUE(Load(banded.definition));
        level = LayoutAt(1)->Groups()->GetChild();
    }

    std::shared_ptr<CScriptedFormPresenter> script = std::make_shared<CScriptedFormPresenter>();
    ScopedFormPresenter presenterScope{script};
    std::shared_ptr<CRWGroup> level;
};

TEST_F(GroupPropsDialog, TheLayoutShowsTheFormUnderTheLevelsCaptionAndAppliesWhatItHandsBack) {
    std::string caption;
    script->Inspect([&](CForm& shown) { caption = shown.Caption(); })
        .Click({"chkKeepGroupTogether", -1})
        .Click({"cmdAction", RWLibraryForm::kOK});
    // Read before the dialog, because the click toggles whatever the level holds. Comparing with 1
    // follows the form, which shows a tick for 1 and none for 2.
    const bool keptBefore = level->KeepGroupTogether() == 1;
    LayoutAt(1)->ShowGroupPropertiesDialog(level->ID(), "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(caption, RWFormatResource(3880, {Variant(level->Caption())}));
    EXPECT_EQ(level->KeepGroupTogether() == 1, !keptBefore);
    EXPECT_THAT(script->Failures(), IsEmpty());
}

}  // namespace
}  // namespace rw
