/*
 * Checks what a document's conditional-formatting state answers and when it has to walk the server
 * definition to find out. The two answers are whether any threshold exists and whether an enabled
 * one does. The tests put thresholds directly into the definition, ask through Read() and compare
 * WalkCount(), which grows by one for each tree entered. Answers are kept after a successful walk,
 * so a threshold added later stays unseen until the cache is invalidated, a dialog is accepted or
 * the toggle command has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/CRWDocumentSelection.h"
#include "formatting/CRWCondFmt.h"
#include "platform/server/CTemplate.h"
#include "properties/modRWPropSets.h"
#include "support/LoadedDocument.h"
#include "support/ThresholdNodes.h"

namespace rw {
namespace {

using server::CNodeBuilder;

class CondFmt : public test::LoadedDocument {
protected:
    void SetUp() override { ASSERT_TRUE(LoadDocument()); }

    // A new document on a new definition.
    void Fresh() {
        banded = builder.AddBandedDefinition("Sales by region");
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        ASSERT_TRUE(LoadDocument());
    }
    CRWCondFmt& State() { return *document->CondFmt(); }
    // The count belongs to the definition banded holds at the moment, so a number taken before
    // Fresh() cannot be compared with one taken after it.
    uint64_t Walks() const { return banded.definition->WalkCount(); }

    struct Answers {
        bool has;
        bool enabled;
        // Lets EXPECT_EQ compare both answers at once.
        bool operator==(const Answers&) const = default;
    };
    // Members in braces are evaluated from left to right, so the first question does the walk and
    // the second is answered from the kept result. After a failed walk nothing is kept and both of
    // them walk.
    Answers Read() { return {State().HasConditionalFormatting(), State().HasEnabledConditionalFormatting()}; }

    static void AddThreshold(const std::shared_ptr<IThresholdSetOwner>& owner, bool enabled) {
        test::AddThreshold(owner, enabled);
    }
    std::shared_ptr<IThresholdSetOwner> FieldOf(CNodeBuilder& subsection) {
        return subsection.Field(server::kControlText, "Region");
    }
    std::shared_ptr<server::CTemplate> GridGraphIn(CNodeBuilder& subsection, bool enabled) {
        return test::GridGraphWithThreshold(builder, subsection, enabled);
    }
    // Value 25 of this property set is the applied value that decides whether a grid/graph's
    // thresholds count.
    static void SetApplied(server::CTemplate& made, const Variant& value) {
        server::SetNumberedProperty(made, propset::ConditionalFormattingId, 25, value);
    }
};

TEST_F(CondFmt, WithoutThresholdsBothAnswersAreFalseAndAKeptAnswerWalksNothing) {
    FieldOf(banded.detail);
    EXPECT_FALSE(State().CacheValid());  // the load walked nothing for it
    const uint64_t before = Walks();
    EXPECT_EQ(Read(), (Answers{false, false}));
    // With nothing enabled to stop at, the walk enters all three trees.
    EXPECT_EQ(Walks(), before + 3);  // content, page footer, page header
    EXPECT_TRUE(State().CacheValid());

    AddThreshold(FieldOf(banded.detail), true);  // the server changed behind the library's back
    // The new enabled threshold stays unseen because the kept answers are still valid.
    EXPECT_EQ(Read(), (Answers{false, false}));
    EXPECT_EQ(Walks(), before + 3);
    State().InvalidateCache();
    EXPECT_EQ(Walks(), before + 3);  // nothing until asked
    EXPECT_EQ(Read(), (Answers{true, true}));
}

// Where the thresholds are, and what the two answers and the walk make of them.
TEST_F(CondFmt, AnswersFollowWhereTheThresholdsAreAndTheWalkStopsAtTheFirstEnabledOne) {
    struct Case {
        std::string name;
        // Run only after Fresh(). The lambdas capture by reference, so they build into the new
        // definition and not into the one that existed when the table was made.
        std::function<void()> build;
        Answers expected;
        uint64_t trees;  // trees entered
    };
    // The trees are entered in the order content, page footer, page header. An enabled threshold
    // in the content gives 1, one in the page header gives 3. A disabled one does not end the
    // walk, so {true, false} costs all three trees.
    const std::vector<Case> cases = {
        {"disabled threshold on a subsection only",
         [&] { AddThreshold(banded.reportHeader.Node(), false); }, {true, false}, 3},
        {"enabled threshold on a page header subsection",
         [&] { AddThreshold(banded.pageHeader.Node(), true); }, {true, true}, 3},
        {"field with disabled thresholds, nothing enabled elsewhere",
         [&] {
             const auto field = FieldOf(banded.detail);
             AddThreshold(field, false);
             AddThreshold(field, false);
         },
         {true, false}, 3},
        {"enabled threshold on the last field of the content tree",
         [&] {
             // The first field has no threshold, so the walk has to go on to the second one. The
             // disabled threshold in the page footer is never reached.
             FieldOf(banded.reportFooter);
             AddThreshold(FieldOf(banded.reportFooter), true);
             AddThreshold(banded.pageFooter.Node(), false);
         },
         {true, true}, 1},
        {"disabled field threshold before an enabled one further on",
         [&] {
             AddThreshold(FieldOf(banded.detailHeader), false);
             AddThreshold(banded.detailFooter.Node(), true);
         },
         {true, true}, 1},
        {"grid/graph without the applied value",
         [&] { GridGraphIn(banded.detail, true); }, {false, false}, 3},
        {"grid/graph whose applied value is 0",
         [&] { SetApplied(*GridGraphIn(banded.detail, true), Variant(0)); }, {false, false}, 3},
        {"grid/graph whose applied value is 1",
         [&] { SetApplied(*GridGraphIn(banded.detail, true), Variant(1)); }, {true, true}, 1},
        {"grid/graph whose applied value is 1, entry disabled",
         [&] { SetApplied(*GridGraphIn(banded.pageFooter, false), Variant(1)); }, {true, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.build();
        // Taken after the load and the building, so only the walk caused by Read() is counted.
        const uint64_t before = Walks();
        EXPECT_EQ(Read(), c.expected);
        EXPECT_EQ(Walks(), before + c.trees);
    }
}

// A failure inside one subsection ends that subsection only; the walk goes on with the next one.
TEST_F(CondFmt, AFailingSubsectionIsReportedAndTheWalkGoesOn) {
    const auto broken = GridGraphIn(banded.reportHeader, true);
    SetApplied(*broken, Variant(1));
    // Reading the deleted template is what fails. It sits in the report header, and the enabled
    // threshold in the detail can only be found if the walk continues past it.
    broken->MarkDeleted();
    AddThreshold(FieldOf(banded.detail), true);
    const std::size_t reports = reporter->Records().size();
    EXPECT_EQ(Read(), (Answers{true, true}));
    // One report for two questions: the walk still counts as successful, so the second answer
    // comes from its kept result.
    ASSERT_EQ(reporter->Records().size(), reports + 1);
    EXPECT_EQ(reporter->Records().back().className, "CRWCondFmt");
    EXPECT_EQ(reporter->Records().back().procedureName, "ProcessSubsectionNode");
}

TEST_F(CondFmt, AWalkWithoutADefinitionIsReportedAndAskedAgainNextTime) {
    face = ZEPRWFactory::Create()->NewZEPRWDocument();
    document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();  // never loaded
    const std::size_t reports = reporter->Records().size();
    EXPECT_EQ(Read(), (Answers{false, false}));
    EXPECT_FALSE(State().CacheValid());
    // The failed walk leaves the cache invalid, so the two questions inside a single Read() each
    // walk and report.
    EXPECT_EQ(reporter->Records().size(), reports + 2);  // each read walked again
    EXPECT_EQ(reporter->Records().back().procedureName, "QueryCF");
}

TEST_F(CondFmt, ACancelledDialogChangesNothingAndAnAcceptedOneMakesTheNextReadWalk) {
    const auto field = FieldOf(banded.detail);
    EXPECT_EQ(Read(), (Answers{false, false}));
    AddThreshold(field, true);  // what the dialog does to the definition
    const uint64_t before = Walks();

    // With either answer the cache stays valid, so the threshold added above remains unseen and
    // the walk count does not move.
    for (const RWStatus answer : {RWStatus::NotApplicable, RWStatus::Failed}) {
        dialogs->answer = answer;
        EXPECT_EQ(State().ShowCFDialog(errorInfo), answer);
        EXPECT_FALSE(document->IsDirty());
        EXPECT_EQ(Read(), (Answers{false, false}));
        EXPECT_EQ(Walks(), before);
    }
    dialogs->answer = RWStatus::Done;
    EXPECT_EQ(State().ShowCFDialog(errorInfo), RWStatus::Done);
    EXPECT_TRUE(document->IsDirty());
    // Accepting only invalidates the answers; the walk waits for the next read, which then finds
    // the field in the content tree and stops after one.
    EXPECT_EQ(Walks(), before);
    EXPECT_EQ(Read(), (Answers{true, true}));
    EXPECT_EQ(Walks(), before + 1);
}

TEST_F(CondFmt, SwitchingAllConditionalFormattingMakesTheNextReadWalk) {
    const auto field = FieldOf(banded.detail);
    EXPECT_EQ(Read(), (Answers{false, false}));
    AddThreshold(field, true);
    const uint64_t before = Walks();
    document->Selection()->ExecuteCmdToggleAllCondFormatting(true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_FALSE(State().CacheValid());
    EXPECT_EQ(Read(), (Answers{true, true}));
    // Only an increase is asked for, because the count was taken before the command and includes
    // any walking the command did itself.
    EXPECT_GT(Walks(), before);
}

TEST_F(CondFmt, ADialogThatCannotBeShownFailsWithTheAnswersAndTheDirtyMarkKept) {
    // Fills the cache first, so that there are valid answers for the failed dialog to leave alone.
    EXPECT_EQ(Read(), (Answers{false, false}));
    // Takes the dialogs away for the rest of this test only; the guard's scope ends with it.
    ScopedDialogs none{nullptr};
    EXPECT_EQ(State().ShowCFDialog(errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_TRUE(State().CacheValid());
    EXPECT_FALSE(document->IsDirty());
}

}  // namespace
}  // namespace rw
