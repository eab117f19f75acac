/*
 * Asks the document's face which dialogs may be shown and checks the answers against what is
 * selected. The fixture puts its own selection into the document, so a test sets the selection's
 * mode, fields or subsection directly and the face reads them through the current layout. One test
 * leaves the selection aside and looks at the fields of the whole document, and the last one
 * follows a picked dataset to the selected field.
 */
#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "support/DocumentParts.h"
#include "support/FieldKinds.h"
#include "support/LayoutObjects.h"
#include "support/LoadedDocument.h"

namespace rw {
namespace {

using test::TestGridGraph;
using test::TestLayout;

// A selection whose current layout is the test's.
class TestDocumentSelection : public CRWDocumentSelection {
public:
    std::shared_ptr<CRWLayout> CurrentLayout() override { return layout; }
    std::shared_ptr<TestLayout> layout = std::make_shared<TestLayout>("L1");
};

class DialogRules : public test::LoadedDocument {
protected:
    DialogRules() { test::DocumentPeer::SetSelection(*document, selection); }

    test::TestLayoutSelection& Selected() { return *selection->layout->selection; }
    // Keeps selectedField in step with the list: it is set for exactly one field and null for none
    // or several.
    void SelectFields(std::vector<std::shared_ptr<IRWField>> fields) {
        Selected().mode = RWSelectionMode::Fields;
        Selected().fields->fields = fields;
        Selected().selectedField = fields.size() == 1 ? fields[0] : nullptr;
    }
    // Changes only the mode and the subsection. Fields selected earlier stay in their list, so the
    // mode alone must decide which of them counts.
    void SelectSubsection(RWSectionType type) {
        Selected().mode = RWSelectionMode::Subsection;
        Selected().selectedSubsection = std::make_shared<test::TestSubsection>("S1", type);
    }

    std::shared_ptr<TestDocumentSelection> selection = std::make_shared<TestDocumentSelection>();
};

struct Answers {
    bool condFormatting, formatting, properties, pickDataset, viewFilter;
    bool operator==(const Answers&) const = default;
};

// Lets Google Test print a mismatch as five digits in member order, such as 01111 for a single
// grid/graph.
std::ostream& operator<<(std::ostream& out, const Answers& a) {
    return out << a.condFormatting << a.formatting << a.properties << a.pickDataset << a.viewFilter;
}

TEST_F(DialogRules, FollowTheSelection) {
    const auto answers = [&] {
        return Answers{face->CanShowCondFormattingDialog(true), face->CanShowFormattingDialog(),
                       face->CanShowPropertiesDialog(), face->CanShowPickDatasetDialog(Variant()),
                       face->CanShowViewFilterDialog(true)};
    };
    const auto grid = [](const char* id) { return std::make_shared<TestGridGraph>(id); };

    SelectFields({grid("G1")});
    EXPECT_EQ(answers(), (Answers{false, true, true, true, true}));
    // A second grid/graph takes away the dataset and view filter dialogs, which need exactly one.
    SelectFields({grid("G1"), grid("G2")});
    EXPECT_EQ(answers(), (Answers{false, true, true, false, false}));
    // One field that is no grid/graph is enough to allow conditional formatting for the mixed
    // selection.
    SelectFields({grid("G1"), std::make_shared<test::TestField>("T1")});
    EXPECT_EQ(answers(), (Answers{true, true, true, false, false}));
    SelectSubsection(RWSectionType::Detail);
    EXPECT_EQ(answers(), (Answers{false, true, true, false, false}));
    SelectSubsection(RWSectionType::GroupHeader);
    EXPECT_EQ(answers(), (Answers{true, true, true, false, false}));
    Selected().mode = RWSelectionMode::Layout;
    EXPECT_EQ(answers(), (Answers{false, false, false, false, false}));
    // With false the selection is not asked, so the answer is true even in layout mode, where the
    // other questions give false.
    EXPECT_TRUE(face->CanShowCondFormattingDialog(false));
}

TEST_F(DialogRules, AFailingWalkOfTheSelectedFieldsFailsTheQuestion) {
    SelectFields({std::make_shared<TestGridGraph>("G1")});
    // Only the walk fails here; the error must come out as a ComError and not as a plain false.
    Selected().fields->iteratorFails = true;
    EXPECT_THROW(face->CanShowCondFormattingDialog(true), ComError);
}

TEST_F(DialogRules, TheViewFilterOfTheDocumentLooksOnlyAtFieldsOfSubsections) {
    ASSERT_TRUE(LoadDocument());
    auto layout = std::make_shared<TestLayout>("L1");
    // Puts the layout under R3, the ID of the document's layout list, so that the walk over the
    // document finds it.
    document->Storage()->Add1(layout, "R3", errorInfo, status);
    auto subsection = std::make_shared<test::TestSubsection>("S1");
    layout->subsections->subsections.push_back(subsection);
    subsection->fields->fields.push_back(std::make_shared<test::TestPanel>("P1"));
    EXPECT_FALSE(face->CanShowViewFilterDialog(false));  // a grid/graph inside a panel does not count

    subsection->fields->fields.push_back(std::make_shared<TestGridGraph>("G1"));
    EXPECT_TRUE(face->CanShowViewFilterDialog(false));
}

TEST_F(DialogRules, APickedDatasetGoesToTheSelectedGridGraph) {
    auto field = std::make_shared<test::StubGridGraph>("G1");
    SelectFields({field});
    dialogs->picked = sales;
    dialogs->takeFormatting = true;
    EXPECT_EQ(face->ShowPickDatasetDialog(errorInfo), RWStatus::Done);
    EXPECT_EQ(field->populated, sales);
    // With takeFormatting set in the dialog, the field is populated in mode 1.
    EXPECT_EQ(field->populateMode, 1);
    field->populateStatus = RWStatus::NotApplicable;  // the dialog was confirmed: that is done
    EXPECT_EQ(face->ShowPickDatasetDialog(errorInfo), RWStatus::Done);

    SelectFields({std::make_shared<test::TestField>("T1")});
    EXPECT_EQ(face->ShowPickDatasetDialog(errorInfo), RWStatus::Failed);  // not a grid/graph
}

}  // namespace
}  // namespace rw
