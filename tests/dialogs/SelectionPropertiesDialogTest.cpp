/*
 * Checks the properties dialog over a selection: which tabs and items are offered for what is
 * selected, how lengths are converted, and how accepted choices reach the fields or the strip.
 * Helpers add fields to a strip and hand back their IDs, a test selects by ID, and Show plays a
 * script and keeps the dialog in shown, where the test reads what the fill left. Selecting comes
 * before Show, and shown refers to the latest show alone. Without a script the dialog answers 2, a
 * cancel, which lets a test look at the fill and change nothing.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modRWCommon.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "editing/SelectionFixture.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldText.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "properties/CRWPropValues.h"
#include "support/FormatTableSelection.h"
#include "support/PictureSamples.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using test::PairsOf;
using test::PropPairs;
using Script = CPropertiesDialog::Script;
namespace tab = propertiestab;

// The properties dialog over what the first layout's selection holds, played by a script.
class SelectionDialog : public test::Selecting {
protected:
    RWStatus Show(Script user = nullptr, RWPropertiesDialogMode mode = RWPropertiesDialogMode::Selection) {
        script = std::move(user);
        // Dropped first so that a show which never gets as far as making a dialog leaves shown
        // null, and the items of an earlier show cannot be read by mistake.
        shown.reset();
        errorInfo.reset();
        return RWShowPropertiesDialog(*document, "Change", mode, errorInfo);
    }
    // A user who sets the items to the values given and accepts.
    static Script Choosing(std::vector<std::pair<int32_t, Variant>> choices) {
        return [choices](CPropertiesDialog& dialog, int32_t&, std::shared_ptr<ICallContext>&) {
            for (const auto& [item, value] : choices) dialog.Shown(item)->Choose(propertiesitemstate::Value, value);
            return 1;
        };
    }
    void SelectStrip(const std::shared_ptr<CRWSubsection>& strip) {
        selection->SelectSubsection(strip, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // The tabs offered for the selection, in fill order, whether or not their fill is built.
    std::vector<int32_t> Offered() {
        PropertiesDialogShow show{document, std::make_shared<CPropertiesDialog>()};
        std::vector<int32_t> bits;
        // The callback stands in for the real fill. It notes each tab bit and answers Done, so the
        // walk goes on to the next tab.
        EXPECT_EQ(InitializeSelectionTabs(show, [&](int32_t bit) { bits.push_back(bit); return RWStatus::Done; },
                                          errorInfo),
                  RWStatus::Done);
        return bits;
    }
    // Looks up the ID that belongs to the data row of a field just added. Callers keep the add's
    // status in a variable first: C++ leaves the evaluation order of arguments open, so an add
    // nested in this call could have its row read while still -1.
    std::string Added(RWStatus made, int32_t row, CRWSubsection& strip) {
        EXPECT_EQ(made, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
        return strip.Fields()->Data()->ID(row);
    }
    std::string AddLine(CRWSubsection& strip) {
        int32_t row = -1;
        const RWStatus made = strip.Fields()->AddLine(0.5, 0.1, 0, 2.0, row, errorInfo);
        return Added(made, row, strip);
    }
    std::string AddShape(CRWSubsection& strip) {
        int32_t row = -1;
        const RWStatus made = strip.Fields()->AddShape(0.5, 0.1, 1.0, 0.5, false, row, errorInfo);
        return Added(made, row, strip);
    }
    std::string AddImage(CRWSubsection& strip, const std::string& source) {
        int32_t row = -1;
        const RWStatus made = strip.Fields()->AddImage(source, 0.5, 0.1, 3.0, 1.5, row, errorInfo);
        return Added(made, row, strip);
    }
    std::string AddSelector(CRWSubsection& strip) {
        int32_t row = -1;
        const RWStatus made = strip.Fields()->AddSelector(0.5, 0.1, 2.0, 0.5, 0, 0, 0, row, errorInfo);
        return Added(made, row, strip);
    }
    std::shared_ptr<CPropertiesDialogItem> Item(int32_t id) { return shown->Shown(id); }
    int32_t Steps() { return document->UndoStack()->UndoCount(); }

    Script script;
    std::shared_ptr<CPropertiesDialog> shown;
    // Declared last because its factory writes to shown and its dialog calls script, both of which
    // must outlive it. A new dialog replaces shown each time the component is made, and the script
    // is looked up when the dialog runs, not when it is built.
    ScopedComponent dialogComponent{clsid::PropertiesDialog, [this] {
                                        shown = std::make_shared<CPropertiesDialog>(
                                            [this](CPropertiesDialog& d, int32_t& tabs, std::shared_ptr<ICallContext>& c) {
                                                return script ? script(d, tabs, c) : 2;
                                            });
                                        return shown;
                                    }};
};

TEST_F(SelectionDialog, TheTitleAndTabsFollowWhatIsSelected) {
    const std::string first = AddText(*detail);
    const std::string second = AddText(*detail, 2.0);
    const std::string selector = AddSelector(*header);
    const auto stack = AddStack(*header);
    // The selections are closures because each replaces the one before and has to run just ahead
    // of its own show; made up front, only the last would count.
    const struct Case {
        const char* name;
        std::function<void()> select;
        int32_t title;  // 0: none
        int32_t tabs;
    } cases[] = {
        {"two fields", [&] { Select({first, second}); }, 1211, tab::Field | tab::General},
        {"one text", [&] { Select({first}); }, 1206, tab::Field | tab::General},
        {"a selector", [&] { Select({selector}); }, 10678, tab::Field | tab::General | tab::Selector},
        {"a panel stack", [&] { Select({stack->ID()}); }, 10736, tab::Field | tab::General | tab::Panels},
        {"a strip", [&] { SelectStrip(detail); }, 1200, tab::Subsection | tab::General},
        {"nothing", [&] { selection->Clear(errorInfo, status); }, 0, tab::General},
        {"the document", [&] { selection->SelectDocument(errorInfo, status); }, 0, tab::General},
    };
    for (const auto& c : cases) {
        c.select();
        EXPECT_EQ(Show(), RWStatus::NotApplicable) << c.name;
        ASSERT_TRUE(shown && shown->WasShown()) << c.name;
        EXPECT_EQ(shown->ObjectTitle(), c.title ? RWResourceText(c.title) : "") << c.name;
        EXPECT_EQ(shown->ShownTabs(), c.tabs) << c.name;
        EXPECT_EQ(shown->InitialTab(), 0) << c.name;
    }
    // Nothing selected: every General item filled is disabled, the hyperlink ones not filled.
    for (const int32_t item : {62, 124, 132, 105, 109, 152}) EXPECT_FALSE(Item(item)->Enabled()) << item;
    for (const int32_t item : {104, 45, 39, 40, 63, 108, 22}) EXPECT_FALSE(shown->Filled(item)) << item;
    EXPECT_FALSE(shown->ShowFilterDetailsFormatting());

    // The selector mode opens on its own tab.
    Select({selector});
    // The selection is the same as in the table's selector case; the mode alone moves the opening
    // tab from 0 to 3.
    EXPECT_EQ(Show(nullptr, RWPropertiesDialogMode::Selector), RWStatus::NotApplicable);
    EXPECT_EQ(shown->InitialTab(), 3);
}

TEST_F(SelectionDialog, TheLayoutSelectedFailsWithoutADialog) {
    selection->SelectLayout(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Show(Choosing({{62, "x"}})), RWStatus::Failed);
    // shown is read without a null check: the dialog object has been made by then, and the failure
    // comes between making and showing it.
    EXPECT_FALSE(shown->WasShown());
}

TEST_F(SelectionDialog, TabsAreOfferedByWhatTheFieldsSupport) {
    const std::string text = AddText(*detail);
    const std::string line = AddLine(*detail);
    const std::string selector = AddSelector(*header);
    const std::string otherSelector = AddSelector(*header);
    const auto stack = AddStack(*header);
    const auto otherStack = AddStack(*header);
    // Offered keeps the fill order, so the lists compare order as well. The line tab survives the
    // company of a text, while the selector and panel tabs need exactly one such field: two
    // selectors leave Field and General.
    const struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::vector<int32_t> tabs;
    } cases[] = {
        {"a line", {line}, {tab::Field, tab::General, tab::Line}},
        {"a line and a text", {line, text}, {tab::Field, tab::General, tab::Line}},
        {"a selector", {selector}, {tab::Field, tab::General, tab::Selector}},
        {"two selectors", {selector, otherSelector}, {tab::Field, tab::General}},
        {"a panel stack", {stack->ID()}, {tab::Field, tab::General, tab::Panels}},
        {"two panel stacks", {stack->ID(), otherStack->ID()}, {tab::Field, tab::General}},
    };
    for (const auto& c : cases) {
        Select(c.ids);
        EXPECT_EQ(Offered(), c.tabs) << c.name;
    }
    SelectStrip(header);
    EXPECT_EQ(Offered(), (std::vector<int32_t>{tab::Subsection, tab::General}));
}

TEST_F(SelectionDialog, SizesShowInTheRulerUnitAndComeBackInInches) {
    auto& properties = *document->Properties();
    const std::string id = AddText(*detail, 1.0, 0.25, 1.0, 0.5);
    Select({id});
    properties.SetRulerMode(1);
    // In ruler mode 1 the dialog works in centimetres: the field's left of 1.0 inch shows as 2.54,
    // the limit of 56 inches as 142.24, and the 5.08 entered comes back as 5.08 / 2.54 = 2.0
    // inches.
    EXPECT_EQ(Show(Choosing({{47, 5.08}})), RWStatus::Done);
    EXPECT_EQ(Item(47)->InitialValue(), Variant(2.54));
    ASSERT_TRUE(Item(47)->Range());
    EXPECT_DOUBLE_EQ(Item(47)->Range()->maximum, 142.24);
    EXPECT_EQ(Item(47)->Range()->decimals, 4);
    EXPECT_EQ(Item(47)->Range()->tab, tab::Field);
    EXPECT_EQ(Item(92)->Range()->maximum, 21.0);
    EXPECT_EQ(shown->MeasurementUnits(), 0);
    EXPECT_DOUBLE_EQ(Field(id)->Left(), 2.0);

    // Mode 0 shows inches as they are, rounded to four decimals: 1.23456 becomes 1.2346 and the
    // limit is the plain 56.
    properties.SetRulerMode(0);
    Field(id)->SetLeft(1.23456);
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_EQ(Item(47)->InitialValue(), Variant(1.2346));
    EXPECT_EQ(Item(47)->Range()->maximum, 56.0);
}

TEST_F(SelectionDialog, AMixedItemLeftAloneAddsNothingAndSetAppliesToEveryField) {
    // Sets the strip's height up front, because a strip that has to grow for its fields adds an
    // undo step of its own, and the count of steps + 1 below would not hold.
    detail->SetHeight(1.0);
    const std::string left = AddText(*detail, 0.5);
    const std::string right = AddText(*detail, 2.0);
    Select({left, right});
    const int32_t steps = Steps();
    // Accepts with differing lefts of 0.5 and 2.0. The item has no common value, so accepting must
    // not level the two fields.
    EXPECT_EQ(Show([](CPropertiesDialog&, int32_t&, std::shared_ptr<ICallContext>&) { return 1; }),
              RWStatus::NotApplicable);
    EXPECT_EQ(Item(47)->InitialState(), propertiesitemstate::NoCommonValue);
    EXPECT_EQ(Steps(), steps);

    EXPECT_EQ(Show(Choosing({{47, 1.25}})), RWStatus::Done);
    EXPECT_DOUBLE_EQ(Field(left)->Left(), 1.25);
    EXPECT_DOUBLE_EQ(Field(right)->Left(), 1.25);
    EXPECT_EQ(Steps(), steps + 1);
    // One undo gives each field back its own old left, so the step holds a value per field and not
    // one for the selection.
    document->UndoStack()->Undo(1);
    EXPECT_DOUBLE_EQ(Field(left)->Left(), 0.5);
    EXPECT_DOUBLE_EQ(Field(right)->Left(), 2.0);
}

TEST_F(SelectionDialog, ALineHasNoSizeItemsAndTwoChoiceLists) {
    const std::string line = AddLine(*detail);
    Select({line});
    EXPECT_EQ(Show(Choosing({{51, 1}})), RWStatus::Done);
    EXPECT_EQ(shown->ShownTabs(), tab::Field | tab::General | tab::Line);
    EXPECT_EQ(shown->ObjectTitle(), RWResourceText(1203));
    EXPECT_FALSE(shown->ShowSize());
    EXPECT_FALSE(shown->ShowLockAspectRatio());
    // Neither a range nor a state means that these items were left out of the fill, as a line has
    // no size.
    for (const int32_t item : {35, 36, 150, 151, 43}) EXPECT_FALSE(Item(item)->Range() || Item(item)->InitialState()) << item;
    const auto& orientations = shown->LineOrientationListEntries().Entries();
    ASSERT_EQ(orientations.size(), 2u);
    EXPECT_EQ(orientations[1].text, RWResourceText(1370));
    EXPECT_EQ(shown->LineLengthModeListEntries().Entries().size(), 2u);
    EXPECT_EQ(Item(49)->Range()->tab, tab::Line);
    EXPECT_EQ(QueryInterface<IRWField>(Field(line))->FieldType(), RWFieldType::Line);
    EXPECT_EQ(Item(51)->Value(), Variant(1));
}

TEST_F(SelectionDialog, SizeModesAreThoseEveryFieldAccepts) {
    const std::string text = AddText(*detail);
    const std::string shape = AddShape(*detail);
    const auto modes = [&](CPropertiesDialogList& list) {
        std::vector<int32_t> values;
        for (const auto& entry : list.Entries()) values.push_back(entry.value);
        return values;
    };
    // The list is the intersection of what the selected fields accept: the text takes height modes
    // 0 and 2, but beside the shape only 0 remains.
    Select({text, shape});
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_TRUE(shown->ShowSize());
    EXPECT_EQ(modes(shown->HeightModeListEntries()), std::vector<int32_t>{0});
    EXPECT_EQ(shown->HeightModeListEntries().Entries()[0].text, RWResourceText(1228));
    Select({shape});
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_EQ(modes(shown->WidthModeListEntries()), (std::vector<int32_t>{0, 1}));
    Select({text});
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_EQ(modes(shown->HeightModeListEntries()), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(shown->WidthModeListEntries().Entries().empty());
}

TEST_F(SelectionDialog, TheAspectRatioIsThePicturesElseTheFields) {
    test::TempFolder folder;
    const std::string wide = AddImage(*detail, folder.Write("wide.bmp", test::BmpOf({384, 192})));
    const std::string bare = AddImage(*detail, "");
    // The wide image's field becomes 1.0 by 3.0, a ratio of 1/3, while its picture is 384 by 192,
    // so the expected 2.0 must come from the picture. The bare image falls back on its field, 3.0
    // / 1.5 = 2.0, and on 1.0 when the height is 0 and there is nothing to divide by.
    Field(wide)->SetWidth(1.0);
    const struct Case {
        std::string id;
        double height;
        double ratio;
    } cases[] = {{wide, 3.0, 2.0}, {bare, 1.5, 2.0}, {bare, 0.0, 1.0}};
    for (const auto& c : cases) {
        Field(c.id)->SetHeight(c.height);
        Select({c.id});
        EXPECT_EQ(Show(), RWStatus::NotApplicable);
        EXPECT_TRUE(shown->ShowLockAspectRatio());
        EXPECT_DOUBLE_EQ(shown->AspectRatio(), c.ratio) << c.id << " " << c.height;
        EXPECT_EQ(shown->ShownTabs(), tab::Field | tab::General | tab::Picture);
    }
    // Two images: the lock is offered, the ratio left as the dialog has it.
    Select({wide, bare});
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_TRUE(Item(54)->Enabled());
    EXPECT_DOUBLE_EQ(shown->AspectRatio(), 1.0);
}

TEST_F(SelectionDialog, TheLinkTextIsOfferedForOneTextFieldAlone) {
    const std::string first = AddText(*detail);
    const std::string second = AddText(*detail, 2.0);
    Select({first});
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    ASSERT_TRUE(shown->ShowHyperlink());
    EXPECT_TRUE(shown->Filled(108));
    EXPECT_EQ(Item(108)->InitialValue(), Variant("text"));

    Select({first, second});
    // Item 108 is offered for a single text field, so with two selected the text chosen for it is
    // dropped, while the tooltip from item 124 goes to both.
    EXPECT_EQ(Show(Choosing({{108, "both"}, {124, "tip"}})), RWStatus::Done);
    EXPECT_EQ(Item(124)->InitialState(), propertiesitemstate::Value);
    EXPECT_EQ(Field(first)->Tooltip(), "tip");
    EXPECT_EQ(Field(second)->Tooltip(), "tip");
    EXPECT_EQ(RWCastToFieldText(Field(first))->Text(), "text");
}

TEST_F(SelectionDialog, AStripShowsItsKindsItemsAndAppliesItsWidth) {
    const auto pageHeader = document->PageHeader()->Subsections()->ItemByIndex(1);
    SelectStrip(pageHeader);
    EXPECT_EQ(Show(), RWStatus::NotApplicable);
    EXPECT_FALSE(Item(62)->Enabled());
    EXPECT_EQ(Item(62)->InitialValue(), Variant(pageHeader->Name()));
    EXPECT_TRUE(Item(104)->Enabled());
    EXPECT_FALSE(shown->ShowSubsectionOptions());
    EXPECT_FALSE(shown->Filled(75));
    EXPECT_FALSE(Item(150)->Enabled());  // a page header has no width of its own

    // Widths apply where the strip renders across.
    document->Properties()->SetRulerMode(1);
    layout->Body()->SetRenderChildrenHorizontally(true);
    SelectStrip(detail);
    // Item 150 is a length in centimetres here, so 5.08 sets the strip's width to 2.0 inches. Item
    // 76 is accepted with true but leaves RepeatSection false, as this strip is not offered the
    // repeat option. The 254.0 limit of item 60 is 100 inches.
    EXPECT_EQ(Show(Choosing({{150, 5.08}, {76, true}, {23, 2}})), RWStatus::Done);
    EXPECT_TRUE(shown->ShowSubsectionOptions());
    EXPECT_FALSE(shown->ShowRepeatSection());
    EXPECT_EQ(shown->ForceNewPageListEntries().Entries().size(), 4u);
    EXPECT_DOUBLE_EQ(Item(35)->Range()->maximum, 142.24);
    EXPECT_DOUBLE_EQ(Item(60)->Range()->maximum, 254.0);
    EXPECT_DOUBLE_EQ(detail->Width(), 2.0);
    EXPECT_EQ(detail->ForceNewPage(), 2);
    EXPECT_FALSE(detail->RepeatSection());
}

TEST_F(SelectionDialog, TheChangeIsOneStepThenTheEdgesAreChecked) {
    detail->SetHeight(1.0);
    // The field ends at 0.25 + 0.5 = 0.75, inside the strip's 1.0. Moving its top to 0.75 puts the
    // end at 1.25, so the check that follows the change has to grow the strip.
    const std::string id = AddText(*detail, 0.5, 0.25, 1.0, 0.5);
    Select({id});
    const int32_t steps = Steps();
    EXPECT_EQ(Show(Choosing({{125, 0.75}})), RWStatus::Done);
    EXPECT_DOUBLE_EQ(Field(id)->Top(), 0.75);
    EXPECT_DOUBLE_EQ(detail->Height(), 1.25);  // grown to the field's new bottom, a step of its own
    EXPECT_EQ(Steps(), steps + 2);
}

}  // namespace
}  // namespace rw
