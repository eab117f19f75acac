/*
 * Checks command 229, which toggles conditional formatting, from two sides: the document
 * selection's own walk and the layout selection's answer from state kept in the document's
 * CondFmt(). Thresholds are put into a definition before it is loaded, and both sides must give
 * the same pair of enabled and state. The later tests ask once to fill the kept state, then
 * toggle, add or remove something and look at CacheValid() to see whether it was dropped or left
 * alone.
 */
#include <functional>
#include <string>
#include <vector>

#include "editing/SelectionFixture.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/server/CDocumentManipulator.h"
#include "platform/server/CTemplate.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/modRWPropSets.h"
#include "support/HeardSession.h"
#include "support/ThresholdNodes.h"
#include "tracking/CRWUndoStack.h"

namespace rw {
namespace {

using server::CNodeBuilder;

// Toggling all conditional formatting and its enabled state: the document selection walks the
// model, the commands answer from the conditional-formatting state.
class CondFormattingToggle : public test::LoadedDocument {
protected:
    // Loads the definition built so far; the document allows the toggle.
    void Load() {
        ASSERT_TRUE(LoadDocument());
        document->Properties()->SetAllowCondFormattingToggle(true);
        document->Observers()->Register(recorder, 1);
        // Fetched again on each load, because a test may replace the document, and a selection
        // from the earlier one would answer for the wrong model.
        layoutSelection = document->Layouts()->ItemByIndex(1)->Selection();
    }
    static std::shared_ptr<IThresholdSetOwner> TextIn(CNodeBuilder& subsection) {
        return subsection.Field(server::kControlText, "Region");
    }
    // Returns the template so that a case can go on to set its numbered value 25.
    std::shared_ptr<server::CTemplate> GridGraphIn(CNodeBuilder& subsection, bool enabled) {
        return test::GridGraphWithThreshold(builder, subsection, enabled);
    }

    struct Answer {
        bool enabled;
        bool state;
        bool operator==(const Answer&) const = default;
    };
    // The document selection's own walk.
    Answer Walked() {
        bool enabled = false;
        Variant state;
        // The Variant starts empty, so the Bool check below shows that the call wrote an answer.
        // Query2 takes state before enabled, while QueryEditCmd2 takes them the other way round.
        document->Selection()->Query2(229, state, enabled, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(state.Type(), VariantType::Bool);
        return {enabled, state.ToBool()};
    }
    // The command's answer, from the kept state.
    Answer Dispatched() {
        bool enabled = false;
        Variant state;
        layoutSelection->QueryEditCmd2(229, enabled, state, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(state.Type(), VariantType::Bool);
        return {enabled, state.ToBool()};
    }
    // The row of the field the definition's `node` became.
    int32_t RowOf(CRWSubsection& strip, const std::shared_ptr<IThresholdSetOwner>& node) {
        // The definition's node and the loaded field are separate objects; the key is what links
        // them, matched against the COMKey of each row.
        const auto key = std::dynamic_pointer_cast<server::CFieldNode>(node)->Key();
        const auto& data = *strip.Fields()->Data();
        for (int32_t row = 0; row < data.RecordCount(); ++row) {
            if (data.COMKey(row) == key) return row;
        }
        // Rows count from 0, so -1 cannot be mistaken for a found field.
        return -1;
    }
    std::shared_ptr<CRWSubsection> Detail() {
        return document->Layouts()->ItemByIndex(1)->Body()->Detail()->Subsections()->ItemByIndex(1);
    }

    std::shared_ptr<test::EventRecorder> recorder = std::make_shared<test::EventRecorder>();
    std::shared_ptr<CRWLayoutSelection> layoutSelection;
};

// Enabled tells whether a threshold that counts exists, state whether one of those is switched on.
// Two disabled thresholds therefore give {true, false}, and no thresholds give {false, false}.
TEST_F(CondFormattingToggle, TheWalkFindsThresholdsWhereverTheyAre) {
    struct Case {
        const char* name;
        std::function<void()> build;
        bool allowed;
        Answer expected;
    };
    // The builds run later, inside the loop, and reach the fixture's banded through this, so they
    // change the definition just made for their case and not the one present when the table is
    // filled.
    const std::vector<Case> cases = {
        {"no thresholds", [] {}, true, {false, false}},
        {"every threshold disabled",
         [&] {
             test::AddThreshold(TextIn(banded.detail), false);
             test::AddThreshold(banded.reportHeader.Node(), false);
         },
         true, {true, false}},
        {"an enabled threshold of a subsection", [&] { test::AddThreshold(banded.pageFooter.Node(), true); }, true,
         {true, true}},
        {"an enabled field threshold after a disabled one",
         [&] {
             // The disabled threshold sits in the report header and the enabled one in the detail.
             // An answer taken from the first alone would be {true, false}.
             test::AddThreshold(TextIn(banded.reportHeader), false);
             test::AddThreshold(TextIn(banded.detail), true);
         },
         true, {true, true}},
        {"a template without value 25", [&] { GridGraphIn(banded.detail, true); }, true, {false, false}},
        {"a template whose value 25 is 0",
         [&] {
             // The threshold itself is enabled, yet with value 25 at 0 the answer is {false,
             // false}, the same as when the value is absent.
             server::SetNumberedProperty(*GridGraphIn(banded.detail, true), propset::ConditionalFormattingId, 25,
                                         Variant(0));
         },
         true, {false, false}},
        {"a template whose value 25 is 1",
         [&] {
             // With value 25 at 1 the template's threshold counts: it makes the command enabled,
             // and being disabled itself it leaves state false.
             server::SetNumberedProperty(*GridGraphIn(banded.detail, false), propset::ConditionalFormattingId, 25,
                                         Variant(1));
         },
         true, {true, false}},
        {"the toggle not allowed", [&] { test::AddThreshold(TextIn(banded.detail), true); }, false, {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        banded = builder.AddBandedDefinition("Toggle");
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        c.build();
        Load();
        // Must follow Load, which sets the permission to true. Without permission enabled drops to
        // false, but state still reports the enabled threshold, hence {false, true}.
        document->Properties()->SetAllowCondFormattingToggle(c.allowed);
        EXPECT_EQ(Walked(), c.expected);
        EXPECT_EQ(Dispatched(), c.expected);
    }
}

TEST_F(CondFormattingToggle, TogglingMarksTheDocumentChangedAndLogsNothing) {
    test::AddThreshold(TextIn(banded.detail), true);
    Load();
    document->Properties()->SetAllowCondFormattingToggle(true);
    document->SetIsDirty(false);
    const int32_t undoSteps = document->UndoStack()->UndoCount();
    recorder->heard.clear();
    // The threshold starts enabled, so false hides it and true then shows it again; both passes
    // are real changes.
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        EXPECT_TRUE(document->CondFmt()->HasConditionalFormatting());  // the answers are kept
        layoutSelection->ExecuteEditCmd(229, Variant(show), errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_FALSE(document->CondFmt()->CacheValid());
        EXPECT_TRUE(document->IsDirty());
        // Cleared so that the second pass has to mark the document changed by itself.
        document->SetIsDirty(false);
    }
    EXPECT_EQ(document->UndoStack()->UndoCount(), undoSteps);
    EXPECT_TRUE(recorder->heard.empty());

    // Another command of the document selection does nothing.
    document->Selection()->Execute(12, Variant(true), errorInfo, status);
    // An ignored command still reports Done, so the dirty flag is what shows that nothing was
    // changed.
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_FALSE(document->IsDirty());
}

class RefusingThresholds : public server::CDocumentManipulator {
public:
    // The shared int is ignored; it is there to match the int named in HeardSessionOf where the
    // session is built.
    RefusingThresholds(std::shared_ptr<server::CDocumentDefinition> definition, std::shared_ptr<int>)
        : CDocumentManipulator(std::move(definition)) {}
    void HideThresholds(int32_t, bool) override { server::Fail(server::failures::InvalidArgument, "refused on purpose"); }
};

TEST_F(CondFormattingToggle, ARefusedToggleChangesNothing) {
    // Wraps the fixture's session before Load, so that the document is loaded through the one
    // whose manipulator refuses.
    session = std::make_shared<test::HeardSessionOf<RefusingThresholds, int>>(session, std::make_shared<int>());
    Load();
    // Asking fills the kept answer; without it the CacheValid() check after the refusal would have
    // nothing to find.
    EXPECT_FALSE(document->CondFmt()->HasConditionalFormatting());
    document->SetIsDirty(false);
    document->Selection()->ExecuteCmdToggleAllCondFormatting(true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_TRUE(document->CondFmt()->CacheValid());
    EXPECT_FALSE(document->IsDirty());
}

// Fields and subsections that carry thresholds make the kept answers stale when they come or go;
// others leave them.
TEST_F(CondFormattingToggle, AddingOrRemovingAThresholdCarrierMakesTheAnswersStale) {
    const auto marked = TextIn(banded.detail);
    test::AddThreshold(marked, true);
    const auto plain = TextIn(banded.detail);
    Load();
    const auto strip = Detail();
    EXPECT_EQ(Dispatched(), (Answer{true, true}));

    ASSERT_EQ(strip->Fields()->Remove(RowOf(*strip, plain), true, errorInfo), RWStatus::Done);
    EXPECT_TRUE(document->CondFmt()->CacheValid());  // a plain field went

    // The row is looked up afresh, since removing the plain field may have shifted it.
    ASSERT_EQ(strip->Fields()->Remove(RowOf(*strip, marked), true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(document->CondFmt()->CacheValid());
    EXPECT_EQ(Dispatched(), (Answer{false, false}));  // the only field with thresholds is gone

    XMLDOMDocument xml;
    for (const auto& [text, stale] :
         {std::pair{"<eF aF=\"9\" aID=\"X1\"><eC aL=\"0\" aT=\"0\"/><eS/><eTs></eTs></eF>", false},
          std::pair{"<eF aF=\"9\" aID=\"X2\"><eC aL=\"0\" aT=\"0\"/><eS/><eTs><eT a=\"1\"/></eTs></eF>", true}}) {
        SCOPED_TRACE(text);
        // Asking here makes the kept answer valid again before each add. The first field has an
        // empty eTs and leaves it valid; the second holds an eT and makes it stale.
        EXPECT_EQ(Dispatched(), (Answer{false, false}));
        xml.Load(text);
        int32_t row = -1;
        ASSERT_EQ(strip->Fields()->AddFromXML(3, row, xml.DocumentElement(), errorInfo, 0, 0), RWStatus::Done)
            << (errorInfo ? errorInfo->Description() : "");
        EXPECT_EQ(document->CondFmt()->CacheValid(), !stale);
    }
}

TEST_F(CondFormattingToggle, RemovingASubsectionWithThresholdsMakesTheAnswersStale) {
    Load();
    const auto subsections = Detail()->Section()->Subsections();
    std::shared_ptr<CRWSubsection> plain, marked;
    subsections->AddAfter(Detail()->ID(), plain, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    subsections->AddAfter(plain->ID(), marked, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    test::AddThreshold(QueryInterface<IThresholdSetOwner>(marked->Thresholds()), true);
    // The threshold went straight into the subsection's set, so the kept answer is dropped by hand
    // before asking again.
    document->CondFmt()->InvalidateCache();
    EXPECT_EQ(Dispatched(), (Answer{true, true}));
    // The plain strip has to go first, while the kept answer is still valid; after the marked one
    // it would already be stale and the plain check would fail.
    for (const auto& [strip, stale] : {std::pair{plain, false}, std::pair{marked, true}}) {
        SCOPED_TRACE(stale);
            subsections->Remove(strip->ID(), errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
        EXPECT_EQ(document->CondFmt()->CacheValid(), !stale);
    }
    EXPECT_EQ(Dispatched(), (Answer{false, false}));
}

}  // namespace
}  // namespace rw
