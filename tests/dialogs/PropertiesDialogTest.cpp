/*
 * Plays a scripted user through RWShowPropertiesDialog over a document loaded from an in-memory
 * server, and checks which choices reach the document's properties, which undo groups open and
 * what error comes back. Load puts the document up and empties the records that loading left, so a
 * test calls it before it shows or reads anything. Show stores the script and calls the real entry
 * point, while ReadBack runs just the fill and the read-back on a dialog of its own and returns
 * the bare property pairs. Items and properties are numbered separately: item 15 becomes property
 * 24, item 25 property 46.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/desktop/CMousePointer.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "platform/server/CFolder.h"
#include "platform/server/CServerBuilder.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IMousePointer.h"
#include "support/FormatTableSelection.h"
#include "support/RecordingLogger.h"
#include "support/ScriptedPropertiesDialog.h"
#include "support/ThresholdNodes.h"
#include "support/TrackedDocument.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using test::PairsOf;
using test::PropPairs;
using Script = CPropertiesDialog::Script;

// A document of an in-memory server with three autostyles (two of them named alike), shown through
// a scripted properties dialog; the undo manager records the groups opened.
class PropertiesDialog : public test::TrackedDocument {
protected:
    // The order matters: whatever loading recorded is emptied afterwards, and the logger goes in
    // last so that its lines start with the test's own calls. A failed ASSERT_EQ returns from Load
    // alone, and the test body still runs on.
    void Load() {
        face->Load(session, banded.definition, false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        services->manager->captions.clear();
        services->manager->pushed.clear();
        RWRuntime::Current()->Logger() = logger;
    }

    // Shows the document mode with `user` playing the dialog.
    RWStatus Show(Script user, const std::string& caption = {},
                  RWPropertiesDialogMode mode = RWPropertiesDialogMode::Document) {
        script = std::move(user);
        errorInfo.reset();
        return RWShowPropertiesDialog(*document, caption, mode, errorInfo);
    }

    // A user who changes the items to the values given and accepts.
    static Script Choosing(std::vector<std::pair<int32_t, Variant>> choices) {
        return [choices](CPropertiesDialog& dialog, int32_t&, std::shared_ptr<ICallContext>&) {
            for (const auto& [item, value] : choices) dialog.Shown(item)->Choose(propertiesitemstate::Value, value);
            return 1;
        };
    }

    // The pairs read back from the Document tabs after `user` played them; fills and reads with a
    // dialog of the test's own.
    PropPairs ReadBack(const std::function<void(CPropertiesDialog&)>& user) {
        // The dialog is never shown here. InitializeTabs fills the items and sets the tab bits,
        // the user changes items directly, and GetChangedProps gets the same bits back to read by.
        PropertiesDialogShow show{document, std::make_shared<CPropertiesDialog>()};
        own = std::static_pointer_cast<CPropertiesDialog>(show.dialog);
        int32_t tabs = 0;
        EXPECT_EQ(InitializeTabs(show, tabs, RWPropertiesDialogMode::Document, errorInfo), RWStatus::Done);
        user(*own);
        CRWPropValues values;
        EXPECT_EQ(GetChangedProps(show, values, tabs, errorInfo), RWStatus::Done);
        return PairsOf(values);
    }

    // No call here empties the lines between shows, so after several shows in one test a true
    // answer may come from an earlier one, while false covers them together.
    bool Traced(const std::string& procedure) const {
        for (const auto& line : logger->lines) {
            if (line.find("[" + procedure + "] Function Enter") != std::string::npos) return true;
        }
        return false;
    }

    // Filed where the project's autostyles are looked for.
    std::shared_ptr<server::CServerObject> Autostyle(const std::string& name) {
        auto style = builder.AddObject(server::kTypeAutostyle, name);
        style->SetSubtype(1536);
        builder.Server()->SystemFolder(51)->File(style);
        return style;
    }

    ScopedUndoReplay libraryReplay{nullptr};
    std::shared_ptr<int32_t> pointer = std::make_shared<int32_t>(0);
    std::vector<int32_t> pointersShown;
    // The factory captures this and uses the two members above, which are built before it and
    // destroyed after it. The integer is shared, so the test can read the pointer value left
    // behind.
    ScopedComponent pointerComponent{clsid::MousePointer, [this] {
                                         return std::make_shared<CMousePointer>(
                                             pointer, [this](int32_t shown) { pointersShown.push_back(shown); });
                                     }};
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    test::ScriptedPropertiesDialog dialogs;
    // These two are references, so setting script changes what the dialog component plays, and
    // resetting shown lets go of the helper's own pointer to the dialog.
    Script& script = dialogs.script;
    std::shared_ptr<CPropertiesDialog>& shown = dialogs.shown;
    std::shared_ptr<CPropertiesDialog> own;
    // Members are built in the order they stand, and Autostyle uses builder, so builder must come
    // before the three styles. Their order is also their position in the grid style list: Blue
    // grid 1, Plain grid 2, BLUE GRID 3.
    server::CServerBuilder builder;
    std::shared_ptr<server::CServerObject> blue = Autostyle("Blue grid");
    std::shared_ptr<server::CServerObject> plain = Autostyle("Plain grid");
    std::shared_ptr<server::CServerObject> blueAgain = Autostyle("BLUE GRID");
    server::BandedDefinition banded = builder.AddBandedDefinition("Sales");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

TEST_F(PropertiesDialog, CancelOrNoChangeAppliesNothingAndOpensNoGroup) {
    Load();
    const auto untouched = [](CPropertiesDialog&, int32_t&, std::shared_ptr<ICallContext>&) { return 1; };
    for (const auto& user : std::vector<Script>{nullptr, untouched}) {
        EXPECT_EQ(Show(user), RWStatus::NotApplicable);
        EXPECT_TRUE(shown->WasShown());
        EXPECT_EQ(shown->ShownTabs(), propertiestab::Document | propertiestab::Export | propertiestab::ColorsAndLines);
        EXPECT_TRUE(services->manager->captions.empty());
        EXPECT_FALSE(Traced("ExecuteEditCmd"));
    }
    EXPECT_TRUE(services->manager->pushed.empty());
}

TEST_F(PropertiesDialog, ColorsAndLinesReachTheDocumentAsOneUndoStepThenTheEdgesAreChecked) {
    Load();
    auto& properties = *document->Properties();
    const int32_t colour = properties.BorderTopColor();
    const int32_t style = properties.BorderTopStyle();
    EXPECT_EQ(Show(Choosing({{8, 255}, {9, 3}})), RWStatus::Done);
    EXPECT_EQ(properties.BorderTopColor(), 255);
    EXPECT_EQ(properties.BorderTopStyle(), 3);
    // The show's group under the caller's empty caption, the document's own inside it.
    EXPECT_EQ(services->manager->captions, (std::vector<std::string>{"", "Format Document"}));
    EXPECT_EQ(services->manager->openGroups, 0);
    // The trace is how the tests see the edge check. The cancelled and the failed shows expect it
    // to be absent, so it belongs to a show that applied its changes.
    EXPECT_TRUE(Traced("ExecuteEditCmd"));
    EXPECT_EQ(shown->MeasurementUnits(), 1);
    EXPECT_NE(shown->Document(), nullptr);

    UndoLog().Undo(1);
    EXPECT_EQ(properties.BorderTopColor(), colour);
    EXPECT_EQ(properties.BorderTopStyle(), style);
}

TEST_F(PropertiesDialog, TheTabsShowTheDocumentsValuesOfTheirTypes) {
    Load();
    auto& properties = *document->Properties();
    properties.SetBackColor(16777215);
    properties.SetRulerMode(1);
    EXPECT_EQ(Show(nullptr), RWStatus::NotApplicable);
    const struct {
        int32_t item;
        Variant value;
    } cases[] = {
        {1, 16777215},
        {21, properties.EnabledViewModes()},
        {24, properties.FullScreenMode()},
        {20, properties.EmbedFontsFamilies()},
        {137, properties.WatermarkFontName()},
        {25, properties.GraphFormat()},
        {16, properties.DefaultPageByExportMode()},
    };
    for (const auto& c : cases) {
        const auto item = shown->Shown(c.item);
        EXPECT_EQ(item->InitialState(), propertiesitemstate::Value) << c.item;
        EXPECT_EQ(item->InitialValue(), c.value) << c.item;
    }
    EXPECT_EQ(shown->MeasurementUnits(), 0);
    // The TOC and Advanced tabs are never offered.
    EXPECT_FALSE(shown->Filled(112));
    EXPECT_FALSE(shown->Filled(74));
}

TEST_F(PropertiesDialog, TheDefaultGridStyleIsAPositionInTheAutostyles) {
    Load();
    // None set: the entry for none first, and no autostyle has the empty name.
    EXPECT_EQ(ReadBack([](CPropertiesDialog&) {}), PropPairs{});
    // Four entries come from three autostyles plus the leading (None), so an entry's value equals
    // its index, and 0 means no style.
    const auto& entries = own->GridStylesListEntries().Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "(None)");
    EXPECT_EQ(entries[0].value, 0);
    EXPECT_EQ(entries[3].text, "BLUE GRID");
    EXPECT_EQ(entries[3].value, 3);
    EXPECT_EQ(own->Shown(15)->InitialValue(), Variant(0));

    const auto choose = [](Variant position) {
        return [position](CPropertiesDialog& d) { d.Shown(15)->Choose(propertiesitemstate::Value, position); };
    };
    EXPECT_EQ(ReadBack(choose(2)), (PropPairs{{24, Variant(plain->ID())}}));
    EXPECT_EQ(ReadBack(choose(4)), PropPairs{});  // past the autostyles

    // This ID belongs to position 1, yet the item below starts at 3, because the position is
    // looked up by the style's name and not by its ID.
    document->Properties()->ChangeProperty(24, Variant(blue->ID()), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Two autostyles of that name, letters compared without case: the later one.
    EXPECT_EQ(ReadBack([](CPropertiesDialog&) {}), PropPairs{});
    EXPECT_EQ(own->Shown(15)->InitialValue(), Variant(3));
    // Position 0 now differs from the initial 3 and yields the empty string, which clears the
    // style. Had none been set, 0 would have been no change.
    EXPECT_EQ(ReadBack(choose(0)), (PropPairs{{24, Variant("")}}));
    EXPECT_EQ(ReadBack(choose(5)), PropPairs{});
}

TEST_F(PropertiesDialog, ExportPairsComeInTheReadBackOrder) {
    Load();
    auto& properties = *document->Properties();
    // Item 44 is chosen before item 25, yet property 46 (from 25) comes ahead of property 67 (from
    // 44): the order is that of the read-back and not that of the user.
    const auto pairs = ReadBack([&](CPropertiesDialog& d) {
        d.Shown(44)->Choose(propertiesitemstate::Value, !properties.IncludeBookmarks());
        d.Shown(25)->Choose(propertiesitemstate::Value, !properties.GraphFormat());
        // The same value in another type reads as no change.
        d.Shown(16)->Choose(propertiesitemstate::Value, std::to_string(properties.DefaultPageByExportMode()));
        // No common value, and a disabled item, add nothing.
        d.Shown(73)->Choose(propertiesitemstate::NoCommonValue, Variant());
        d.Shown(19)->Choose(propertiesitemstate::Value, !properties.EmbedFonts());
        d.Shown(19)->SetEnabled(false);
    });
    EXPECT_EQ(pairs, (PropPairs{{46, !properties.GraphFormat()}, {67, !properties.IncludeBookmarks()}}));
}

TEST_F(PropertiesDialog, TheCondFormattingSwitchRunsAtOnceAndIsNoChangeOfItsOwn) {
    test::AddThreshold(banded.detail.Field(server::kControlText, "Region"), true);
    Load();
    document->Properties()->SetAllowCondFormattingToggle(true);
    document->SetIsDirty(false);
    const auto steps = UndoLog().UndoCount();
    // NotApplicable although the document ends up dirty: the switch is carried out by itself, adds
    // no pair, opens no group and leaves the undo count as it was.
    EXPECT_EQ(Show(Choosing({{101, false}})), RWStatus::NotApplicable);
    EXPECT_TRUE(shown->Shown(101)->Enabled());
    EXPECT_EQ(shown->Shown(101)->InitialValue(), Variant(true));
    EXPECT_TRUE(document->IsDirty());
    EXPECT_EQ(UndoLog().UndoCount(), steps);
    EXPECT_TRUE(services->manager->captions.empty());

    // Not allowed: the item is disabled and whatever it holds is not carried out.
    document->Properties()->SetAllowCondFormattingToggle(false);
    document->SetIsDirty(false);
    EXPECT_EQ(Show(Choosing({{101, true}})), RWStatus::NotApplicable);
    EXPECT_FALSE(shown->Shown(101)->Enabled());
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(PropertiesDialog, AFailingSetterEndsTheShowWithTheEarlierPairsAsOneClosedStep) {
    Load();
    auto& properties = *document->Properties();
    const int32_t back = properties.BackColor();
    // Pairs are applied one after another: the colour from item 1 is already in when "thick" for
    // item 3 fails with error 13. The colour stays and its group is closed, so one undo can take
    // it back.
    EXPECT_EQ(Show(Choosing({{1, 255}, {3, "thick"}})), RWStatus::Failed);
    ASSERT_NE(errorInfo, nullptr);
    EXPECT_EQ(errorInfo->Number(), 13);
    EXPECT_EQ(properties.BackColor(), 255);
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_FALSE(Traced("ExecuteEditCmd"));
    // The wait pointer came and went.
    EXPECT_EQ(pointersShown.size(), 2u);
    EXPECT_EQ(*pointer, 0);
    UndoLog().Undo(1);
    EXPECT_EQ(properties.BackColor(), back);
}

TEST_F(PropertiesDialog, AFailedDialogOrReadBackChangesNothing) {
    Load();
    // Makes a valid choice, hands over an error as its context and answers 3. The show must fail
    // with that very error, and the 255 must go nowhere.
    const auto failing = [](CPropertiesDialog& d, int32_t&, std::shared_ptr<ICallContext>& context) {
        d.Shown(1)->Choose(propertiesitemstate::Value, 255);
        context = ErrorInfo::From(RWError(1234, "dialog broke"));
        return 3;
    };
    EXPECT_EQ(Show(failing), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 1234);
    // A grid style position that is no number fails the read-back.
    EXPECT_EQ(Show(Choosing({{1, 255}, {15, "second"}})), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), 13);
    EXPECT_NE(document->Properties()->BackColor(), 255);
    EXPECT_TRUE(services->manager->captions.empty());
}

TEST_F(PropertiesDialog, ModesWithoutTabs) {
    Load();
    // An unknown mode shows the dialog with no tab, and nothing can change.
    EXPECT_EQ(Show(Choosing({{1, 255}}), {}, static_cast<RWPropertiesDialogMode>(9)), RWStatus::NotApplicable);
    EXPECT_EQ(shown->ShownTabs(), 0);
    EXPECT_NE(document->Properties()->BackColor(), 255);
}

TEST_F(PropertiesDialog, NothingKeepsTheDocumentAfterTheShow) {
    Load();
    EXPECT_EQ(Show(Choosing({{1, 255}})), RWStatus::Done);
    // shown, document and face are the pointers the test itself can reach. With them gone, the
    // weak pointer expires only if neither the show nor the script has kept the document.
    shown.reset();
    std::weak_ptr<CRWDocument> weak = document;
    document.reset();
    face.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(PropertiesDialog, RoundingKeepsTheRulerUnitsDecimalsHalfToEven) {
    Load();
    // Ruler mode 0 rounds to four decimals, 1 and 2 to three, and the negative values come back as
    // 0. The ties are fractions that a double holds exactly: 0.03125 is 312.5 ten-thousandths and
    // goes down to the even 312, 0.0625 is 62.5 thousandths and goes down to 62, 0.1875 is 187.5
    // and goes up to 188.
    const struct {
        int32_t ruler;
        double value;
        double shown;
    } cases[] = {
        {1, 6.4516, 6.452}, {0, 1.23456, 1.2346}, {0, -1.0, 0.0},    {1, -0.001, 0.0},
        {0, 0.03125, 0.0312}, {1, 0.0625, 0.062}, {1, 0.1875, 0.188}, {2, 0.0625, 0.062},
    };
    for (const auto& c : cases) {
        document->Properties()->SetRulerMode(c.ruler);
        EXPECT_EQ(RoundDoubleValue(document, c.value), c.shown) << c.ruler << " " << c.value;
    }
    EXPECT_EQ(RoundDoubleValue(nullptr, 1.23456), 1.23456);  // reported, unchanged
}

}  // namespace
}  // namespace rw
