/*
 * Checks the page setup and sections modes of the properties dialog: which tabs appear, how sizes
 * are converted, which pairs are read back and how the changes become undo steps. Tests use two
 * routes. Show runs the whole dialog with a script and applies what was accepted, while ReadBack
 * fills and reads the tabs directly and changes nothing in the document. An accepted show writes
 * the layout's properties first and the section visibilities after them, so a failure in the first
 * part leaves the sections alone.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "dialogs/modRWPropertiesDlgLayoutTabs.h"
#include "editing/CRWDocumentSelection.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWLayoutSections.h"
#include "layout/LayoutsFixture.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "properties/CRWPropValues.h"
#include "support/FormatTableSelection.h"
#include "support/RecordingLogger.h"
#include "support/ScriptedPropertiesDialog.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using test::PairsOf;
using test::PropPairs;
using Script = CPropertiesDialog::Script;
using User = std::function<void(CPropertiesDialog&)>;
using Mode = RWPropertiesDialogMode;

constexpr int32_t kSectionsItem = 85;
constexpr int32_t kTabColourItem = 107;
// The tabs shown for a document with one layout; a second layout adds the layout tab to them.
constexpr int32_t kPageSetupTabs = propertiestab::Page | propertiestab::Margins | propertiestab::Sections;

// A document grouped by region, its page setup and sections shown through a scripted properties
// dialog; what loading it logged is forgotten.
class PageSetupDialog : public test::Layouts {
protected:
    PageSetupDialog() {
        // The region must be in the report's working set and the report among the datasets before
        // the definition, which groups by it, is loaded.
        sales->AddWorkingSetObject(region, "Region");
        banded.definition->OwnDatasets()->Add(sales, true);
        EXPECT_TRUE(Load(banded.definition));
        layout = document->Selection()->CurrentLayout();
        // Both lists are emptied after the load, so the tests can count records and captions from
        // zero. The recording logger is put in place last for the same reason.
        services->manager->pushed.clear();
        services->manager->captions.clear();
        RWRuntime::Current()->Logger() = logger;
    }

    // Without a document argument the fixture's own is used. An empty script ends the show as a
    // cancel, which the tests use to look at a filled dialog without changing anything.
    RWStatus Show(Script user, Mode mode = Mode::PageSetup, CRWDocument* on = nullptr) {
        script = std::move(user);
        errorInfo.reset();
        return RWShowPropertiesDialog(on ? *on : *document, {}, mode, errorInfo);
    }
    // A user who plays the dialog with `user` and accepts.
    static Script Accepting(User user) {
        // The user's function is copied into the script, and the answer 1 accepts whatever it
        // chose.
        return [user](CPropertiesDialog& dialog, int32_t&, std::shared_ptr<ICallContext>&) {
            user(dialog);
            return 1;
        };
    }
    // The pairs read back from the page setup tabs after `user` played them, on a dialog of the
    // test's own.
    PropPairs ReadBack(const User& user, CRWDocument* on = nullptr) {
        // The dialog is kept in own so that a test can look at initial values and ranges after the
        // call. Each call replaces it with a newly filled one.
        PropertiesDialogShow show{on ? on->shared_from_this() : document, std::make_shared<CPropertiesDialog>()};
        own = std::static_pointer_cast<CPropertiesDialog>(show.dialog);
        // The fill reports here which tabs it used, and the read-back takes the same value, so the
        // two must run in this order.
        int32_t tabs = 0;
        EXPECT_EQ(InitializeTabs(show, tabs, Mode::PageSetup, errorInfo), RWStatus::Done);
        user(*own);
        CRWPropValues values;
        EXPECT_EQ(GetChangedProps(show, values, tabs, errorInfo), RWStatus::Done);
        return PairsOf(values);
    }
    // The user hides or shows the entry of `section` and marks the list changed.
    static void Toggle(CPropertiesDialog& dialog, CRWSection& section, bool visible) {
        const auto& entries = dialog.SectionsListEntries().Entries();
        for (size_t at = 0; at < entries.size(); ++at) {
            // Entries are matched by section name and chosen by one-based position, hence the
            // added 1; -1 stands for visible and 0 for hidden. Other entries keep their values, so
            // several calls add up in one dialog.
            if (entries[at].text == section.Name()) dialog.SectionsListEntries().Choose(static_cast<int32_t>(at + 1), visible ? -1 : 0);
        }
        dialog.Shown(kSectionsItem)->Choose(propertiesitemstate::Value, true);
    }
    // The tab fills entered, in order.
    std::vector<std::string> TabsFilled() const {
        std::vector<std::string> filled;
        for (const auto& line : logger->lines) {
            const auto start = line.find("][Initialize");
            if (start == std::string::npos || line.find("Tab] Function Enter") == std::string::npos) continue;
            // The function name lies between "][" and the next bracket. With "][" at 10 and the
            // bracket at 29, the text starts at 12 and is 29 - 10 - 2 = 17 characters long, which
            // is "InitializePageTab".
            filled.push_back(line.substr(start + 2, line.find(']', start + 2) - start - 2));
        }
        return filled;
    }
    CRWLayoutProperties& Page() { return *layout->Properties(); }
    // The caller must keep the returned pointer for as long as it passes the document on as a raw
    // pointer or holds references into it.
    std::shared_ptr<CRWDocument> TwoLayouts() {
        auto split = builder.AddBandedDefinition("Two layouts");
        SplitIntoTwoLayouts(*split.definition);
        auto two = Reloaded(split.definition);
        EXPECT_TRUE(two);
        return two;
    }

    server::BandedDefinition banded = builder.AddBandedDefinition("Grouped", {{region}});
    std::shared_ptr<CRWLayout> layout;
    ScopedUndoReplay libraryReplay{nullptr};
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    test::ScriptedPropertiesDialog dialogs;
    // This and shown are references into dialogs, so dialogs has to be declared before them.
    // Setting script here changes what the registered dialog plays.
    Script& script = dialogs.script;
    std::shared_ptr<CPropertiesDialog>& shown = dialogs.shown;
    std::shared_ptr<CPropertiesDialog> own;
};

TEST_F(PageSetupDialog, TheTabsFollowTheNumberOfLayoutsAndTheSectionsModeOpensOnTheThird) {
    // Held for the whole test because the cases below store raw pointers to it.
    const auto two = TwoLayouts();
    const struct {
        CRWDocument* on;
        Mode mode;
        int32_t tabs;
        int32_t initialTab;
        std::vector<std::string> filled;
    } cases[] = {
        {document.get(), Mode::PageSetup, kPageSetupTabs, 0,
         {"InitializePageTab", "InitializeMarginsTab", "InitializeSectionsTab"}},
        {document.get(), Mode::Sections, kPageSetupTabs, 3,
         {"InitializePageTab", "InitializeMarginsTab", "InitializeSectionsTab"}},
        {two.get(), Mode::PageSetup, kPageSetupTabs | propertiestab::Layout, 0,
         {"InitializePageTab", "InitializeMarginsTab", "InitializeSectionsTab", "InitializeLayoutTab"}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the fills counted are those of this show alone.
        logger->lines.clear();
        EXPECT_EQ(Show(nullptr, c.mode, c.on), RWStatus::NotApplicable);
        EXPECT_EQ(shown->ShownTabs(), c.tabs);
        EXPECT_EQ(shown->InitialTab(), c.initialTab);
        EXPECT_EQ(TabsFilled(), c.filled);
        // Item 62 belongs to the layout tab, so it is filled exactly when that tab is shown.
        EXPECT_EQ(shown->Filled(62), (c.tabs & propertiestab::Layout) != 0);
    }
    // The shows were cancelled, and a cancelled show opens no undo group.
    EXPECT_TRUE(services->manager->captions.empty());

    // The layout's host face asks for the two modes with the caller's caption.
    script = nullptr;
    const auto face = layout->Face();
    EXPECT_EQ(face->ShowPageSetupDialog("Page", errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(shown->Caption(), "Page");
    EXPECT_EQ(shown->InitialTab(), 0);
    EXPECT_EQ(face->ShowSectionsDialog("Bands", errorInfo), RWStatus::NotApplicable);
    EXPECT_EQ(shown->Caption(), "Bands");
    EXPECT_EQ(shown->InitialTab(), 3);
}

TEST_F(PageSetupDialog, SizesShowInCentimetresUnroundedWithTheSameRangesAndComeBackInInches) {
    Page().SetPageWidth(8.5);
    Page().SetPageHeight(11.0);
    Page().SetMarginLeft(0.5);
    Page().SetMarginRight(0.75);
    Page().SetScalePercentage(80.0);
    document->Properties()->SetRulerMode(1);
    // A user who does nothing proves that converting to centimetres and back produces no false
    // change. The call also fills own, which the loop below inspects.
    EXPECT_EQ(ReadBack([](CPropertiesDialog&) {}), PropPairs{});
    // Lengths are multiplied by 2.54: 8.5 becomes 21.59 and 0.75 becomes 1.905. The latter keeps
    // its third decimal although its range allows two, so the initial value is not rounded. The
    // scale of 80 is no length and is not converted.
    const struct {
        int32_t item;
        double value;
        int32_t tab;
        int32_t decimals;
        double minimum;
        double maximum;
        double increment;
    } cases[] = {
        {70, 21.59, propertiestab::Page, 4, 1.0, 56.0, 0.1},
        {69, 27.94, propertiestab::Page, 4, 1.0, 100.0, 0.1},
        {81, 80.0, propertiestab::Page, 2, 10.0, 1000.0, 1.0},
        {80, 1, propertiestab::Page, 0, 1.0, 100.0, 1.0},
        {79, 1, propertiestab::Page, 0, 1.0, 100.0, 1.0},
        {56, 1.27, propertiestab::Margins, 2, 0.0, 5.0, 0.1},
        {57, 1.905, propertiestab::Margins, 2, 0.0, 5.0, 0.1},
    };
    for (const auto& c : cases) {
        const auto item = own->Shown(c.item);
        EXPECT_DOUBLE_EQ(item->InitialValue().ToDouble(), c.value) << c.item;
        ASSERT_TRUE(item->Range()) << c.item;
        const auto& range = *item->Range();
        EXPECT_EQ(range.tab, c.tab) << c.item;
        EXPECT_EQ(range.decimals, c.decimals) << c.item;
        EXPECT_EQ(range.minimum, c.minimum) << c.item;
        EXPECT_EQ(range.maximum, c.maximum) << c.item;
        EXPECT_EQ(range.increment, c.increment) << c.item;
    }
    // Item 72 takes a paper type, not a measure, and has no range.
    EXPECT_FALSE(own->Shown(72)->Range());

    // 22.86 divided by 2.54 is 9, the width expected for property 104. The untouched items add no
    // pair.
    const auto widened = ReadBack([](CPropertiesDialog& d) { d.Shown(70)->Choose(propertiesitemstate::Value, 22.86); });
    ASSERT_EQ(widened.size(), 1u);
    EXPECT_EQ(widened[0].first, 104);
    EXPECT_DOUBLE_EQ(widened[0].second.ToDouble(), 9.0);

    // A ruler of no known unit shows what the conversion gives for it.
    document->Properties()->SetRulerMode(2);
    EXPECT_EQ(Show(nullptr), RWStatus::NotApplicable);
    EXPECT_EQ(shown->Shown(70)->InitialValue(), Variant(0.0));
    EXPECT_EQ(shown->MeasurementUnits(), -1);
}

TEST_F(PageSetupDialog, PagePairsComeInTheTabsOrderAndTheOverflowChoicesAreListed) {
    const auto pairs = ReadBack([](CPropertiesDialog& d) {
        // The items are played in a scrambled order on purpose. The pairs still come in the tabs'
        // order, starting with item 58 as property 83 and ending with item 84 as property 123.
        d.Shown(84)->Choose(propertiesitemstate::Value, 1);
        d.Shown(69)->Choose(propertiesitemstate::Value, 12.0);
        d.Shown(58)->Choose(propertiesitemstate::Value, 0.5);
        d.Shown(72)->Choose(propertiesitemstate::Value, 9);
        d.Shown(70)->Choose(propertiesitemstate::Value, 8.0);
        d.Shown(78)->Choose(propertiesitemstate::Value, true);
    });
    EXPECT_EQ(pairs, (PropPairs{{83, 0.5}, {105, 9}, {104, 8.0}, {103, 12.0}, {117, true}, {123, 1}}));
    const auto& choices = own->SectionHorizontalOverflowListEntries().Entries();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].text, RWResourceText(1225));
    EXPECT_EQ(choices[0].value, 0);
    EXPECT_EQ(choices[1].text, RWResourceText(1226));
    EXPECT_EQ(choices[1].value, 1);
    EXPECT_NE(choices[0].text, choices[1].text);
}

TEST_F(PageSetupDialog, TheTabColourItemHasNoValueWithoutAColourAndEmptyingItRemovesTheColour) {
    const auto two = TwoLayouts();
    auto& properties = *two->Selection()->CurrentLayout()->Properties();
    // A back style of 1 means that no colour is shown. The test relies on starting there, so it
    // stops if the loaded layout is otherwise.
    ASSERT_EQ(properties.TabBackstyle(), 1);
    const auto choose = [](int32_t state, Variant value) {
        return [state, value](CPropertiesDialog& d) { d.Shown(kTabColourItem)->Choose(state, value); };
    };
    // The item had no value and still has none, so nothing is appended. The same choice further
    // down removes a colour, because by then the item started with 255.
    EXPECT_EQ(ReadBack(choose(propertiesitemstate::NoCommonValue, Variant()), two.get()), PropPairs{});
    EXPECT_EQ(own->Shown(kTabColourItem)->InitialState(), propertiesitemstate::NoCommonValue);
    EXPECT_EQ(ReadBack(choose(propertiesitemstate::Value, 255), two.get()), (PropPairs{{144, 255}}));

    // Through the show the model also shows the colour.
    EXPECT_EQ(Show(Accepting(choose(propertiesitemstate::Value, 255)), Mode::PageSetup, two.get()), RWStatus::Done);
    EXPECT_EQ(properties.TabBackcolor(), 255);
    EXPECT_EQ(properties.TabBackstyle(), 0);

    EXPECT_EQ(ReadBack([](CPropertiesDialog&) {}, two.get()), PropPairs{});
    EXPECT_EQ(own->Shown(kTabColourItem)->InitialValue(), Variant(255));
    // Removing the colour is written to another property: 145 with the value 1, the back style,
    // instead of 144 with a colour.
    EXPECT_EQ(ReadBack(choose(propertiesitemstate::NoCommonValue, Variant()), two.get()), (PropPairs{{145, 1}}));
    EXPECT_EQ(Show(Accepting(choose(propertiesitemstate::NoCommonValue, Variant())), Mode::PageSetup, two.get()),
              RWStatus::Done);
    EXPECT_EQ(properties.TabBackstyle(), 1);
}

TEST_F(PageSetupDialog, RenamingTheLayoutAppendsTheNameAndAnEmptyNameChangesNothing) {
    const auto two = TwoLayouts();
    auto& properties = *two->Selection()->CurrentLayout()->Properties();
    const std::string name = properties.Name();
    const auto rename = [](std::string to) {
        return [to](CPropertiesDialog& d) { d.Shown(62)->Choose(propertiesitemstate::Value, to); };
    };
    // Reading back does not rename anything, so the show below still starts from the loaded name.
    EXPECT_EQ(ReadBack(rename("Summary"), two.get()), (PropPairs{{87, "Summary"}}));
    EXPECT_EQ(own->Shown(62)->InitialValue(), Variant(name));
    EXPECT_EQ(own->Shown(131)->InitialValue(), Variant(properties.UseMasterPageHeaderFooter()));
    // The empty name is accepted as an answer and the show succeeds; the name is simply left as it
    // was.
    EXPECT_EQ(Show(Accepting(rename("")), Mode::PageSetup, two.get()), RWStatus::Done);
    EXPECT_EQ(properties.Name(), name);
}

TEST_F(PageSetupDialog, TheSectionsListHoldsEverySectionInDrawingOrderWithItsVisibility) {
    // One section is hidden first, so that both -1 and 0 occur in the list.
    layout->ReportFooter()->SetVisible(false);
    EXPECT_EQ(Show(nullptr), RWStatus::NotApplicable);
    EXPECT_EQ(shown->Shown(kSectionsItem)->InitialValue(), Variant(false));
    const auto& entries = shown->SectionsListEntries().Entries();
    auto& sections = *layout->Sections();
    ASSERT_EQ(static_cast<int32_t>(entries.size()), sections.Count());
    // Sections count from 1 and the entries from 0, hence at - 1.
    for (int32_t at = 1; at <= sections.Count(); ++at) {
        const auto section = sections.ItemByIndex(at);
        EXPECT_EQ(entries[at - 1].text, section->Name()) << at;
        EXPECT_EQ(entries[at - 1].value, section->Visible() ? -1 : 0) << at;
    }
    EXPECT_EQ(entries.back().text, layout->PageFooter()->Name());
}

TEST_F(PageSetupDialog, OnlySectionsChangedIsOneUndoStepOfTheLayoutsPropertiesAndTheSections) {
    const auto header = layout->ReportHeader();
    const auto pageHeader = layout->PageHeader();
    const auto steps = UndoLog().UndoCount();
    // Two sections are switched off in one show. Each leaves one pushed record, yet they share one
    // undo step, so a single undo brings both back.
    EXPECT_EQ(Show(Accepting([&](CPropertiesDialog& d) {
                  Toggle(d, *header, false);
                  Toggle(d, *pageHeader, false);
              })),
              RWStatus::Done);
    EXPECT_FALSE(header->Visible());
    EXPECT_FALSE(pageHeader->Visible());
    // The show's group, the layout properties' own inside it although there was no pair.
    EXPECT_EQ(services->manager->captions, (std::vector<std::string>{"", "Format Layout"}));
    EXPECT_EQ(services->manager->openGroups, 0);
    // Every other section was set to what it was, and recorded nothing.
    EXPECT_EQ(services->manager->pushed.size(), 2u);
    EXPECT_EQ(UndoLog().UndoCount(), steps + 1);
    for (int32_t at = 1; at <= layout->Sections()->Count(); ++at) {
        const auto section = layout->Sections()->ItemByIndex(at);
        if (section == header || section->SectionType() == RWSectionType::PageHeader) continue;
        EXPECT_TRUE(section->Visible()) << at;
    }

    UndoLog().Undo(1);
    EXPECT_TRUE(header->Visible());
    EXPECT_TRUE(pageHeader->Visible());
}

// Both failures carry error 13, so the number does not tell them apart. The captions and the
// margin do: the first show opens no group, the second keeps the margin of 1.5 until it is undone.
TEST_F(PageSetupDialog, AValueTheLayoutRefusesEndsTheShowBeforeTheSections) {
    const auto header = layout->ReportHeader();
    const double left = Page().MarginLeft();
    // A margin that is no number fails the read-back: nothing is applied, no group opened.
    EXPECT_EQ(Show(Accepting([&](CPropertiesDialog& d) {
                  d.Shown(72)->Choose(propertiesitemstate::Value, 9);
                  d.Shown(56)->Choose(propertiesitemstate::Value, "wide");
              })),
              RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 13);
    EXPECT_NE(Page().PaperType(), 9);
    EXPECT_TRUE(services->manager->captions.empty());

    // A paper type that is no number fails the layout's own step: the margin before it stays, as one
    // closed step, and the sections are left alone.
    EXPECT_EQ(Show(Accepting([&](CPropertiesDialog& d) {
                  // The section is switched off before the other choices are made, but sections
                  // are written after the layout's properties, so the header stays visible when
                  // those fail.
                  Toggle(d, *header, false);
                  d.Shown(56)->Choose(propertiesitemstate::Value, 1.5);
                  d.Shown(72)->Choose(propertiesitemstate::Value, "letter");
              })),
              RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 13);
    EXPECT_EQ(Page().MarginLeft(), 1.5);
    EXPECT_TRUE(header->Visible());
    EXPECT_EQ(services->manager->openGroups, 0);
    UndoLog().Undo(1);
    EXPECT_EQ(Page().MarginLeft(), left);
}

TEST_F(PageSetupDialog, AListShorterThanTheSectionsFailsAfterSettingTheSectionsBeforeIt) {
    PropertiesDialogShow show{document, std::make_shared<CPropertiesDialog>()};
    auto& dialog = *std::static_pointer_cast<CPropertiesDialog>(show.dialog);
    // The list is filled by hand with three hidden entries, since a regular fill would add one for
    // each section.
    for (int i = 0; i < 3; ++i) dialog.SectionsList()->Add("hidden", 0);
    auto& sections = *layout->Sections();
    ASSERT_GT(sections.Count(), 3);
    const auto fourth = sections.ItemByIndex(4);
    // Sections 1 to 3 take their entries and are hidden; the fourth has none, which ends the call
    // with error 9. The earlier ones are not put back, and the fourth keeps its visibility.
    EXPECT_EQ(UpdateSections(show, errorInfo), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), 9);
    EXPECT_FALSE(layout->PageHeader()->Visible());
    EXPECT_FALSE(sections.ItemByIndex(2)->Visible());
    EXPECT_FALSE(sections.ItemByIndex(3)->Visible());
    EXPECT_TRUE(fourth->Visible());
}

}  // namespace
}  // namespace rw
