/*
 * Checks a strip's properties, the height that strips of a horizontal section share, and how a
 * strip is stored in XML, in a server node and in a format. Setters log undo records and raise
 * events; Forget empties both lists, so a test sees what its own calls caused. Undo steps are
 * compared as a difference from a count read just before, since the setup may have left steps of
 * its own. The persistence cases write a strip, read it into another one and compare, or compare
 * the XML text exactly, which fixes both the order of attributes and which defaults are left out.
 */
#include <gtest/gtest.h>

#include "layout/BandsFixture.h"
#include "fields/CRWFields.h"
#include "formatting/CRWDefaults.h"
#include "platform/server/CFormatFactory.h"
#include "platform/server/CServer.h"
#include "properties/CRWPropValues.h"
#include "properties/modRWPropSets.h"

namespace rw::test {
namespace {

// The back style's property id, as logged in PARAM_PROPERTY and as passed to QuerySupportedValues.
constexpr int32_t kBackStyle = 3;

class StripProperties : public Bands {
protected:
    StripProperties() {
        detail = DetailWith(1);
        strip = Strip(*detail, 1);
        // Building the section may log records and events, so they are dropped here and every test
        // of this class starts with empty lists.
        Forget();
    }
    // The property ids of the records logged since the last Forget, in order.
    std::vector<int32_t> LoggedProperties() const {
        std::vector<int32_t> ids;
        for (const auto& command : services->manager->pushed) ids.push_back(command->Params()->Item("PARAM_PROPERTY").ToLong());
        return ids;
    }
    std::shared_ptr<CRWSection> detail;
    std::shared_ptr<CRWSubsection> strip;
};

// Setting a back colour also moves style 1 to 0, even when the colour itself does not change. The
// style's record comes first and both share one undo step, so a single undo brings style 1 back.
TEST_F(StripProperties, BackColorToItsOwnValueSwitchesStyleOneToZeroInOneStep) {
    strip->SetBackStyle(1);
    const int32_t steps = document->UndoStack()->UndoCount();
    Forget();
    strip->SetBackColor(strip->BackColor());
    EXPECT_EQ(strip->BackStyle(), 0);
    EXPECT_EQ(LoggedProperties(), (std::vector<int32_t>{kBackStyle, 2}));
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps + 1);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(strip->BackStyle(), 1);

    Forget();
    // The undo above restored style 1, so the style is set to 0 again and its record dropped. With
    // style and colour both fitting, the colour setter has nothing left to log.
    strip->SetBackStyle(0);
    Forget();
    strip->SetBackColor(strip->BackColor());  // style 0 already fits
    EXPECT_TRUE(services->manager->pushed.empty());
}

// A gradient colour moves the style to 2, here from 0. Unlike the back colour, it logs its own
// record even when old and new value are equal.
TEST_F(StripProperties, GradientToItsOwnValueLogsEqualValuesAndSwitchesToStyleTwo) {
    strip->SetBackStyle(0);
    Forget();
    const int32_t colour = strip->GradientColor();
    strip->SetGradientColor(colour);
    EXPECT_EQ(strip->BackStyle(), 2);
    ASSERT_EQ(LoggedProperties(), (std::vector<int32_t>{kBackStyle, 44}));
    auto& params = *services->manager->pushed[1]->Params();
    EXPECT_EQ(params.Item("PARAM_OLDVALUE").ToLong(), colour);
    EXPECT_EQ(params.Item("PARAM_NEWVALUE").ToLong(), colour);
}

// With propagation off, the back colour does not pull the style to 0 nor the gradient colour to 2,
// but the colour itself is still stored.
TEST_F(StripProperties, WithoutPropagationTheColoursLeaveTheStyle) {
    strip->SetBackStyle(1);
    strip->SetPropagatePropertyChanges(false);
    strip->SetBackColor(255);
    strip->SetGradientColor(127);
    strip->SetGradientVariant(3);
    EXPECT_EQ(strip->BackStyle(), 1);
    EXPECT_EQ(strip->BackColor(), 255);
}

// A negative height, maximum height or maximum width is dropped without an event, while the width
// setter has no such lower bound and stores -0.5.
TEST_F(StripProperties, NegativeSizesAreIgnoredButAWidthIsStored) {
    const double height = strip->Height();
    strip->SetHeight(-0.5);
    strip->SetMaxHeight(-1);
    strip->SetMaxWidth(-1);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(strip->Height(), height);
    strip->SetWidth(-0.5);
    EXPECT_EQ(strip->Width(), -0.5);
}

TEST_F(StripProperties, ChangePropertyConvertsOrFailsKeepingTheValue) {
    struct Case {
        int32_t id;
        Variant value;
        RWStatus expected;
    };
    const double height = strip->Height();
    // Values are converted to the property's type: the text 2.25 becomes a height, the number 1 a
    // true flag, the number 7 the tooltip text. Text that is no number fails. Id 87 answers Done
    // without renaming the strip, and the unknown id 999 is Done as well.
    for (const Case& change : {Case{57, Variant("2.25"), RWStatus::Done}, Case{57, Variant("tall"), RWStatus::Failed},
                               Case{69, Variant(int32_t{1}), RWStatus::Done}, Case{186, Variant(int32_t{7}), RWStatus::Done},
                               Case{87, Variant("renamed"), RWStatus::Done}, Case{999, Variant(1.0), RWStatus::Done}}) {
        strip->ChangeProperty(change.id, change.value, errorInfo, status);
        EXPECT_EQ(status, change.expected) << change.id;
    }
    // Makes sure the strip did not start at 2.25, or the next check would prove nothing. That
    // check also shows that the failed change to "tall" kept the height set before it.
    EXPECT_NE(height, 2.25);
    EXPECT_EQ(strip->Height(), 2.25);
    EXPECT_TRUE(strip->KeepTogether());
    EXPECT_EQ(strip->Tooltip(), "7");
    EXPECT_NE(strip->Name(), "renamed");
}

// A format keeps six gradient variants (0-5), and a save would bring any other back as another:
// neither a let, a change by id nor a strip's element gives a strip one.
TEST_F(StripProperties, OnlyAGradientVariantAFormatKeepsIsTaken) {
    const std::string before = XmlOf(*strip);
    // The values -1 and 6 lie just outside the range at either end, and 18 far beyond it. The
    // setter ignores them silently, while the change by id and the load report failure.
    for (const int32_t variant : {-1, 6, 18}) {
        strip->SetGradientVariant(variant);
        strip->ChangeProperty(45, Variant(variant), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << variant;
        auto fresh = std::make_shared<CRWSubsection>();
        fresh->Construct(*document, "", errorInfo, status);
        Register(fresh, detail->Subsections()->ID());
        XMLDOMDocument parsed;
        const std::string element = "<eSu><eP aGrV=\"" + std::to_string(variant) + "\"/><eFs/></eSu>";
        fresh->LoadFromXML(Parse(parsed, element), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed) << variant;
        EXPECT_EQ(fresh->GradientVariant(), 0) << variant;
    }
    EXPECT_EQ(XmlOf(*strip), before);
    EXPECT_TRUE(services->manager->pushed.empty());
    // The upper end of the range is still accepted, so the refusals above come from the value and
    // not from the id.
    strip->ChangeProperty(45, Variant(5), errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(strip->GradientVariant(), 5);
}

// Entries are applied in the order they were added: the width of 3.0 is set and stays, the height
// fails, and the hide flag after it is never reached. What was applied before the failure forms
// one undo step.
TEST_F(StripProperties, ChangePropertiesIsOneStepAndStopsAtTheFirstBadEntry) {
    auto values = std::make_shared<CRWPropValues>();
    values->Add(214, Variant(3.0), errorInfo, status);
    values->Add(57, Variant("tall"), errorInfo, status);
    values->Add(60, Variant(true), errorInfo, status);
    const int32_t steps = document->UndoStack()->UndoCount();
    strip->ChangeProperties(values, "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(strip->Width(), 3.0);
    EXPECT_FALSE(strip->HideIfEmpty());
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps + 1);  // the group was closed
    // Were the group still open after the failure, this change would join it and the count would
    // stay at one more than before. A second step shows that it was closed.
    strip->SetHideIfEmpty(true);
    EXPECT_EQ(document->UndoStack()->UndoCount(), steps + 2);
}

TEST_F(StripProperties, QuerySupportedValuesOffersTheThreeStyles) {
    std::vector<Variant> values;
    strip->QuerySupportedValues(45, values);
    // Id 45, the gradient variant, offers no list, although its values are limited to 0 through 5.
    EXPECT_TRUE(values.empty());
    strip->QuerySupportedValues(kBackStyle, values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2].ToLong(), 2);
}

TEST_F(StripProperties, UndoAndRedoReplayThroughTheLibrary) {
    strip->SetWidth(4.5);
    detail->SetVisible(false);
    document->UndoStack()->Undo(2);
    EXPECT_TRUE(detail->Visible());
    EXPECT_EQ(strip->Width(), 1.0);
    // Redo replays in the original order, so after two undos a single redo brings back the width,
    // which was changed first, and not the visibility.
    document->UndoStack()->Redo(1);
    EXPECT_EQ(strip->Width(), 4.5);
}

// A section with two strips of own heights 0.5 and 1.25, under a layout whose shared height starts
// at 1.0, between the two. The section has not yet been told to render horizontally; each test
// does that itself.
class SharedHeight : public Bands {
protected:
    SharedHeight() {
        detail = DetailWith(2);
        Strip(*detail, 1)->SetHeight(0.5);
        Strip(*detail, 2)->SetHeight(1.25);
        layout->horizontalHeight = 1.0;
        body->renderHorizontally = true;
        Forget();
    }
    std::shared_ptr<CRWSection> detail;
};

TEST_F(SharedHeight, StripsOfAHorizontalSectionShareTheirHeight) {
    detail->SetRenderHorizontally(true);
    // The shared height rises to the tallest strip: of 1.0, 0.5 and 1.25 it takes 1.25.
    EXPECT_EQ(layout->horizontalHeight, 1.25);
    // In a horizontal section the setter changes the shared height, which both strips then report.
    // Their own heights stay, so once the body stops rendering horizontally they read 0.5 and 1.25
    // again and the 2.0 is not seen.
    Strip(*detail, 1)->SetHeight(2.0);
    EXPECT_EQ(Strip(*detail, 2)->Height(), 2.0);
    EXPECT_EQ(Strip(*detail, 2)->OwnHeight(), 1.25);
    body->renderHorizontally = false;
    EXPECT_EQ(Strip(*detail, 1)->Height(), 0.5);
    EXPECT_EQ(Strip(*detail, 2)->Height(), 1.25);
}

TEST_F(SharedHeight, UndoingARemovalKeepsEveryHeight) {
    detail->SetRenderHorizontally(true);
    const std::string id = Strip(*detail, 2)->ID();
    detail->Subsections()->Remove(id, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // Lowered below the removed strip's own 1.25, so that the undo has to raise it again. Neither
    // strip's own height may take on the shared value on the way.
    layout->horizontalHeight = 0.75;
    document->UndoStack()->Undo(1);
    ASSERT_EQ(detail->Subsections()->Count(), 2);
    EXPECT_EQ(Strip(*detail, 2)->ID(), id);
    EXPECT_EQ(Strip(*detail, 2)->OwnHeight(), 1.25);
    EXPECT_EQ(Strip(*detail, 1)->OwnHeight(), 0.5);
    EXPECT_EQ(layout->horizontalHeight, 1.25);  // rose to the strip that came back
}

TEST_F(SharedHeight, TheFormatTakesTheSharedHeightAndTheXMLTheOwn) {
    detail->SetRenderHorizontally(true);
    const auto strip = Strip(*detail, 1);
    const std::shared_ptr<IServerObject> format = builder.Server()->Formats()->NewFormat();
    strip->SaveToFormat(format, 0, errorInfo, status);
    Variant stored;
    // The fallback is the strip's own 0.5, so reading 1.25 shows that the shared height was really
    // stored in the format.
    RWGetPropertyValueByIndex(format, propset::SizeId, 2, Variant(0.5), stored, false);
    EXPECT_EQ(stored.ToDouble(), 1.25);
    EXPECT_NE(XmlOf(*strip).find(" aH=\"0.5\""), std::string::npos);
}

class StripPersistence : public Bands {};

TEST_F(StripPersistence, ADefaultFirstStripWritesOnlyItsPosition) {
    auto detail = DetailWith(1);
    auto strip = Strip(*detail, 1);
    // Brings the strip to the values the writer leaves out: style 1, height 0 and width 0. The
    // position is written even for the first strip.
    strip->SetBackStyle(1);
    strip->SetHeight(0);
    strip->SetWidth(0);
    const std::string xml = XmlOf(*strip);
    EXPECT_EQ(xml, "<eSu aID=\"" + strip->ID() + "\" aIx=\"1\"><eP aIx=\"1\"/><eFs aID=\"" + strip->Fields()->ID() +
                       "\"></eFs></eSu>");
}

// A strip remembers its field collection only while that collection is bound: once it is
// terminated, the strip finds the collection registered in its place.
TEST_F(StripPersistence, TheFieldsOfAStripFollowTheRegistry) {
    auto detail = DetailWith(1);
    auto strip = Strip(*detail, 1);
    const auto first = strip->Fields();
    ASSERT_TRUE(first);
    EXPECT_EQ(strip->Fields(), first);
    // Ends the binding of the collection the strip has remembered. The strip must then answer null
    // instead of the old object, until another collection is registered under the strip's ID.
    first->Terminate(TerminateMode::SubsectionRemoved);
    EXPECT_EQ(strip->Fields(), nullptr);
    auto second = std::make_shared<CRWFields>();
    second->Construct(*document, std::string(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Register(second, strip->ID());
    EXPECT_EQ(strip->Fields(), second);
    EXPECT_EQ(XmlOf(*strip).find(first->ID()), std::string::npos);
}

// Every attribute away from its default, in the order the element has always had: flags as
// True/False, numbers and doubles as their text, the tooltip escaped.
TEST_F(StripPersistence, EveryPropertyAwayFromItsDefaultIsWrittenInItsPlace) {
    auto strip = Strip(*DetailWith(1), 1);
    // Has to come first: with propagation on, the gradient colour below would move the style to 2,
    // and the element expects 0. The propagation flag itself has no attribute in that element,
    // though it too is off its default.
    strip->SetPropagatePropertyChanges(false);
    strip->SetBackColor(255);
    strip->SetBackStyle(0);
    strip->SetCanGrowHeight(false);
    strip->SetCanGrowWidth(false);
    strip->SetCanShrinkHeight(false);
    strip->SetCanShrinkWidth(false);
    strip->SetForceNewPage(2);
    strip->SetGradientColor(0);
    strip->SetGradientVariant(4);
    strip->SetHeight(0.25);
    strip->SetHideIfEmpty(true);
    strip->SetKeepTogether(true);
    strip->SetMaxHeight(2);
    strip->SetMaxWidth(3.5);
    strip->SetRepeatHorizontally(true);
    strip->SetRepeatSection(true);
    strip->SetShowInHTMLViewMode(false);
    strip->SetTooltip("a <b>");
    strip->SetVisible(false);
    strip->SetWidth(-1.5);
    EXPECT_EQ(XmlOf(*strip), "<eSu aID=\"" + strip->ID() +
                                 "\" aIx=\"1\"><eP aBC=\"255\" aBS=\"0\" aCGH=\"False\" aCGW=\"False\" aCSH=\"False\" "
                                 "aCSW=\"False\" aFNP=\"2\" aGrC=\"0\" aGrV=\"4\" aH=\"0.25\" aHE=\"True\" aIx=\"1\" "
                                 "aK=\"True\" aMH=\"2\" aMW=\"3.5\" aRH=\"True\" aRS=\"True\" aSW=\"False\" "
                                 "aTT=\"a&#32;&#60;b&#62;\" aV=\"False\" aW=\"-1.5\"/><eFs aID=\"" +
                                 strip->Fields()->ID() + "\"></eFs></eSu>");
}

TEST_F(StripPersistence, WidthFlagsAndLimitSurviveSaveAndReload) {
    auto detail = DetailWith(1);
    auto strip = Strip(*detail, 1);
    strip->SetCanGrowWidth(false);
    strip->SetCanShrinkWidth(false);
    strip->SetMaxWidth(3.5);
    // Quotes, an ampersand and a tab check that the tooltip comes back from the server node
    // character for character.
    strip->SetTooltip("a \"quoted\" & tabbed\ttip");
    strip->SetGradientVariant(4);
    detail->Save(errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // A second section is built on the saved node, so what its strip reads was stored there. Its
    // server key matches the first strip's, so both stand for the same node.
    auto again = Strip(*AddSection(RWSectionType::Detail, body->ID(), NodeOf(*detail)), 1);
    EXPECT_FALSE(again->CanGrowWidth());
    EXPECT_FALSE(again->CanShrinkWidth());
    EXPECT_EQ(again->MaxWidth(), 3.5);
    EXPECT_EQ(again->Tooltip(), strip->Tooltip());
    EXPECT_EQ(again->GradientVariant(), 4);
    EXPECT_EQ(again->COMKey(), strip->COMKey());
}

TEST_F(StripPersistence, ANodeWithoutFormatLeavesTheDefaultsAlone) {
    std::shared_ptr<IFormatObject> defaults;
    document->Defaults()->GetSubsectionDefaults(defaults, errorInfo, status);
    auto header = AddSection(RWSectionType::PageHeader, layout->ID(), banded.pageHeader.Node()->Parent());
    Variant expanded;
    RWGetPropertyValueByIndex(defaults, propset::SectionId, 5, Variant(), expanded, true);
    // The fallback is empty, so an empty result means that building the header stored no expanded
    // value in the document's defaults. A detail made afterwards still reads as expanded, although
    // the header does not.
    EXPECT_TRUE(expanded.IsEmpty());
    EXPECT_FALSE(header->Expanded());
    EXPECT_TRUE(DetailWith(1)->Expanded());
}

TEST_F(StripPersistence, ReadingAnEmptyPropertiesElementGivesTheReaderDefaults) {
    auto detail = DetailWith(1);
    auto strip = Strip(*detail, 1);
    XMLDOMDocument parsed;
    auto fresh = std::make_shared<CRWSubsection>();
    fresh->Construct(*document, "", errorInfo, status);
    Register(fresh, detail->Subsections()->ID());
    fresh->LoadFromXML(Parse(parsed, "<eSu><eP/><eFs/></eSu>"), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    // An attribute left out stands for its default, so the reader has to fill in what the writer
    // omits. Style 1, for one, is never written and must come back as 1.
    EXPECT_EQ(fresh->BackStyle(), 1);
    EXPECT_EQ(fresh->BackColor(), 16777215);
    EXPECT_TRUE(fresh->Visible());
    EXPECT_TRUE(fresh->PropagatePropertyChanges());
}

TEST_F(StripPersistence, TheBackgroundScopeReadsOnlyTheBackground) {
    auto source = Strip(*DetailWith(1), 1);
    source->SetBackColor(255);
    source->SetGradientVariant(5);
    source->SetWidth(7.0);
    source->SetTooltip("tip");
    const std::shared_ptr<IServerObject> format = builder.Server()->Formats()->NewFormat();
    source->SaveToFormat(format, 0, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    auto target = Strip(*DetailWith(1), 1);
    // Taken before the load, because scope 2 must leave them alone while the colour, style and
    // gradient variant change. The format holds the source's tooltip and width as well, having
    // been saved with scope 0.
    const std::string tooltip = target->Tooltip();
    const double width = target->Width();
    target->LoadFromFormat(format, 2, errorInfo, status);
    EXPECT_EQ(target->BackColor(), 255);
    EXPECT_EQ(target->BackStyle(), source->BackStyle());
    EXPECT_EQ(target->GradientVariant(), 5);
    EXPECT_EQ(target->Width(), width);
    EXPECT_EQ(target->Tooltip(), tooltip);
}

TEST_F(StripPersistence, TheFieldGroupNodeIsMadeOnlyWhenAsked) {
    auto strip = Strip(*DetailWith(1), 1);
    std::shared_ptr<IDefinitionNode> node;
    strip->GetVKBFieldGroupNode(false, node, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(node, nullptr);
    // Reading the key is what makes the node. Before it, the query without creation answers Done
    // with no node; after it, the same query finds a node placed under the strip's own.
    const std::string key = strip->COMFieldGroupKey();
    ASSERT_FALSE(key.empty());
    strip->GetVKBFieldGroupNode(false, node, errorInfo, status);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->NodeKey(), key);
    EXPECT_EQ(node->Parent()->NodeKey(), strip->COMKey());
    EXPECT_EQ(strip->COMTreeType(), 1);
}

TEST_F(StripPersistence, AFieldGroupKeyNamingNoNodeFails) {
    auto strip = Strip(*DetailWith(1), 1);
    const std::string key = strip->COMFieldGroupKey();
    banded.definition->Detach(*banded.definition->Node(key));  // taken away on the server
    // A key that leads to no node is an error in both modes: asking for creation does not make a
    // replacement, and the strip keeps the key it had.
    for (const bool create : {false, true}) {
        std::shared_ptr<IDefinitionNode> node;
        strip->GetVKBFieldGroupNode(create, node, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(strip->COMFieldGroupKey(), key);
    }
}

// ContentsOnly leaves the strip in its collection, so the same strip can be selected and
// terminated again. SubsectionRemoved takes it out, and the selection that pointed to it is
// cleared.
TEST_F(StripPersistence, TerminateByMode) {
    auto detail = DetailWith(2);
    auto strip = Strip(*detail, 2);
    strip->Terminate(TerminateMode::ContentsOnly);
    EXPECT_EQ(detail->Subsections()->Count(), 2);
    layout->selection->SelectSubsection(strip);
    strip->Terminate(TerminateMode::SubsectionRemoved);
    EXPECT_EQ(layout->selection->mode, RWSelectionMode::None);
    EXPECT_EQ(detail->Subsections()->Count(), 1);
}

}  // namespace
}  // namespace rw::test
