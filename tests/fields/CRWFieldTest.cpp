/*
 * Tests the behaviour that CRWField gives to fields of different kinds, through handles bound to a
 * row of a field table. A test typically writes starting values straight into the table, which
 * records nothing, then calls a let on the handle and compares what was stored, recorded and
 * announced. Records() lists changes as "property:old>new", Notified() as "property@object ID",
 * and Steps() with the manager's captions shows how changes were grouped for undo. Forget() has to
 * come between the preparation and the call under test wherever the preparation leaves records of
 * its own. The second fixture nests a field in a panel of a stack, for the rules that depend on
 * containers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fields/CRWField.h"
#include "fields/SharedFieldFixture.h"
#include "fields/simple/CRWFieldLine.h"
#include "fields/simple/CRWFieldShape.h"
#include "platform/server/CThresholdSetList.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

using test::SharedFieldHandle;
using test::SharedPanelHandle;

// A stack in the strip holding one panel, which holds one text field of its own.
class SharedFieldsInStack : public test::SharedFields {
protected:
    // Builds the chain from the strip through stack S1, its panel collection SP and one panel to
    // the collection PF and its text field. The order matters: PF is registered under the panel's
    // ID, so the panel has to exist first.
    SharedFieldsInStack() {
        // This place is what the absolute position test adds to the field's own: 2.0 + 1.0 across
        // and 1.0 + 0.5 down.
        stack->stub.Set("Left", Variant(2.0));
        stack->stub.Set("Top", Variant(1.0));
        Register(stack, strip->Fields()->ID());
        Register(std::make_shared<test::TestObject>("SP", RWObjectType::Panels), stack->ID());
        panels->Construct(*document, "SP", errorInfo, status);
        // Has to be set before AddNew, which calls MakePanel while it runs.
        making = panels;
        // Swaps the maker of panels for the single AddNew below and keeps the earlier entry, which
        // is put back straight after so that later panels are made the usual way.
        const auto previous = SetFieldKindEntry(RWFieldType::Panel, {MakePanel});
        int32_t row = -1;
        panels->AddNew(RWFieldType::Panel, row, errorInfo, 0, status);
        SetFieldKindEntry(RWFieldType::Panel, previous);
        // AddNew hands back only a row, so the object is fetched by its ID. The cast succeeds only
        // if MakePanel made it.
        panel = std::dynamic_pointer_cast<SharedPanelHandle>(Storage().GetObject(panels->ID(row)));
        Register(std::make_shared<test::TestObject>("PF", RWObjectType::Fields), panel->ID());
        inPanel->Construct(*document, "PF", errorInfo, status);
        field = Add(RWFieldType::Text, inPanel);
        // Drops what the construction recorded and announced, so that the tests compare only their
        // own changes.
        Forget();
    }

    // Gets the table as a plain reference, but Initialize is given a shared pointer; being static,
    // the function takes that from making.
    static std::shared_ptr<IRWObject> MakePanel(CRWDocument& document, CRWFieldsData&, int32_t row,
                                                ErrorInfoPtr& errorInfo, RWStatus& status) {
        auto made = std::make_shared<SharedPanelHandle>();
        made->shared.Initialize(document, making, row, errorInfo, status);
        return made;
    }

    // Static, so it outlives the fixture and holds the last table until the next construction
    // replaces it.
    inline static std::shared_ptr<CRWFieldsData> making;
    std::shared_ptr<test::TestPanelStack> stack = std::make_shared<test::TestPanelStack>("S1");
    std::shared_ptr<CRWFieldsData> panels = std::make_shared<CRWFieldsData>();
    std::shared_ptr<CRWFieldsData> inPanel = std::make_shared<CRWFieldsData>();
    std::shared_ptr<SharedPanelHandle> panel;
    std::shared_ptr<SharedFieldHandle> field;
};

using SharedField = test::SharedFields;

TEST_F(SharedField, BindingSwitchesTheRulesOnAndAReBindingLeavesThemAndFindsTheNewRowsPlaces) {
    auto field = Add(RWFieldType::Text);
    EXPECT_TRUE(field->shared.PropagatePropertyChanges());
    EXPECT_EQ(field->shared.Subsection(), strip);
    EXPECT_EQ(field->shared.Layout(), layout);
    EXPECT_EQ(field->shared.ParentID(), strip->Fields()->ID());
    EXPECT_EQ(field->shared.Container(), std::dynamic_pointer_cast<IRWFieldContainer>(strip));

    // The first binding left the rules on, so they are switched off here: a Reset that switched
    // them on again would then show.
    field->shared.SetPropagatePropertyChanges(false);
    auto other = Strip(*DetailWith(1), 1);
    int32_t row = -1;
    // A line in another detail's strip, so that a field type or subsection remembered from the old
    // row would be noticed.
    other->Fields()->Data()->AddNew(RWFieldType::Line, row, errorInfo, 0, status);
    field->shared.Reset(other->Fields()->Data(), row);
    EXPECT_FALSE(field->shared.PropagatePropertyChanges());
    EXPECT_EQ(field->shared.Subsection(), other);
    EXPECT_EQ(field->shared.FieldType(), RWFieldType::Line);
}

TEST_F(SharedField, ALetComparesAsGivenThenBringsTheValueIntoRange) {
    auto field = Add(RWFieldType::Text);
    // One let on a prepared value. The setup goes to the table directly, the let through CRWField,
    // and records holds the exact changes expected, with an empty list for none.
    struct Case {
        const char* what;
        std::function<void(CRWField&)> before;  // sets the stored value quietly
        std::function<void(CRWField&)> let;
        std::function<std::string(CRWField&)> stored;
        std::string expected;
        std::vector<std::string> records;
    };
    CRWFieldsData& row = *data;
    // The cases share the one field added above, in row 0, so each sets its own starting value.
    const int32_t r = 0;
    // For "depth above", 25 differs from the stored 5, so the let goes on, brings it down to 20
    // and records 28:5>20. A negative mode is ignored instead of being raised to 0. "tiny height"
    // shows that the comparison has no tolerance, and "tooltip" that it heeds case.
    const std::vector<Case> cases{
        {"depth above", [&](CRWField&) { row.SetDropShadowDepth(r, 5); }, [](CRWField& f) { f.SetDropShadowDepth(25); },
         [](CRWField& f) { return std::to_string(f.DropShadowDepth()); }, "20", {"28:5>20"}},
        {"depth below", [&](CRWField&) { row.SetDropShadowDepth(r, 5); }, [](CRWField& f) { f.SetDropShadowDepth(0); },
         [](CRWField& f) { return std::to_string(f.DropShadowDepth()); }, "1", {"28:5>1"}},
        {"weight", [&](CRWField&) { row.SetBorder3DWeight(r, 1); }, [](CRWField& f) { f.SetBorder3DWeight(2000); },
         [](CRWField& f) { return std::to_string(f.Border3DWeight()); }, "1584", {"10:1>1584"}},
        {"light below", [&](CRWField&) { row.SetLightDirection(r, 90); }, [](CRWField& f) { f.SetLightDirection(-10); },
         [](CRWField& f) { return std::to_string(f.LightDirection()); }, "0", {"71:90>0"}},
        {"light above", [&](CRWField&) { row.SetLightDirection(r, 90); }, [](CRWField& f) { f.SetLightDirection(400); },
         [](CRWField& f) { return std::to_string(f.LightDirection()); }, "360", {"71:90>360"}},
        {"negative mode", [&](CRWField&) { row.SetHeightMode(r, 2); }, [](CRWField& f) { f.SetHeightMode(-1); },
         [](CRWField& f) { return std::to_string(f.HeightMode()); }, "2", {}},
        {"tiny height", [&](CRWField&) { row.SetHeight(r, 0.0); }, [](CRWField& f) { f.SetHeight(0.0000001); },
         [](CRWField& f) { return Variant(f.Height()).ToString(); }, "1E-07", {"57:0>1E-07"}},
        // Compared before the clamp: the same refused value is recorded again from 0 to 0.
        {"negative left twice", [&](CRWField&) { row.SetLeft(r, 0.0); }, [](CRWField& f) { f.SetLeft(-0.5); },
         [](CRWField& f) { return Variant(f.Left()).ToString(); }, "0", {"70:0>0"}},
        {"equal", [&](CRWField&) { row.SetWidthMode(r, 3); }, [](CRWField& f) { f.SetWidthMode(3); },
         [](CRWField& f) { return std::to_string(f.WidthMode()); }, "3", {}},
        {"tooltip", [&](CRWField&) { row.SetTooltip(r, "a"); }, [](CRWField& f) { f.SetTooltip("A"); },
         [](CRWField& f) { return f.Tooltip(); }, "A", {"186:a>A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before(field->shared);
        Forget();
        c.let(field->shared);
        EXPECT_EQ(c.stored(field->shared), c.expected);
        EXPECT_EQ(Records(), c.records);
        // One announcement for each record, so a let that stores nothing must stay silent too.
        EXPECT_EQ(Notified().size(), c.records.size());
    }
}

TEST_F(SharedField, ATransparentFieldGivenItsOwnColourBecomesSolidInOneStep) {
    auto field = Add(RWFieldType::Text);
    data->SetBackStyle(0, 1);
    // The same colour as the let below gives, so the colour itself has nothing to record and only
    // the style changes, from 1 (transparent) to 0 (solid).
    data->SetBackColor(0, 255);
    const int32_t steps = Steps();
    field->shared.SetBackColor(255);
    EXPECT_EQ(field->shared.BackStyle(), 0);
    EXPECT_EQ(Records(), std::vector<std::string>{"3:1>0"});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(services->manager->captions.back(), "Back Color");

    // Without the rules the group opens and stays empty.
    data->SetBackStyle(0, 1);
    field->shared.SetPropagatePropertyChanges(false);
    Forget();
    const size_t captions = services->manager->captions.size();
    field->shared.SetBackColor(255);
    EXPECT_EQ(field->shared.BackStyle(), 1);
    EXPECT_TRUE(Records().empty());
    // Still the one step from above: the empty group adds a caption but no step, and openGroups
    // shows that it was closed again.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(services->manager->captions.size(), captions + 1);
    EXPECT_EQ(services->manager->openGroups, 0);
}

TEST_F(SharedField, ANewColourOnASolidFieldIsOneRecordAndRecomputesTheBevel) {
    auto field = Add(RWFieldType::Text);
    // The bevel has to be on, or there would be no reason to recompute its two colours.
    data->SetBorder3DEffect(0, 1);
    field->shared.SetBackColor(0x808080);
    // 8421504 is 0x808080 in decimal. The bevel's colours change as well but are derived, so they
    // leave no record.
    EXPECT_EQ(Records(), std::vector<std::string>{"2:0>8421504"});
    EXPECT_EQ(services->manager->captions.back(), "Back Color");
    EXPECT_NE(field->shared.Border3DColorTop(), 0);
    EXPECT_NE(field->shared.Border3DColorTop(), field->shared.Border3DColorBottom());
    // Equal on a solid field: nothing at all.
    Forget();
    field->shared.SetBackColor(0x808080);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());
}

TEST_F(SharedField, APlainBorderReplacesTheBevelAndAGradientColourMakesTheBackgroundAGradient) {
    auto field = Add(RWFieldType::Text);
    data->SetBorder3DEffect(0, 5);
    const int32_t steps = Steps();
    field->shared.SetBorderLeftColor(0);  // the same colour: still recorded
    // The bevel goes first (9:5>0), then the colour is recorded although it stays 0. Both belong
    // to one step, and both are announced in that order.
    EXPECT_EQ(Records(), (std::vector<std::string>{"9:5>0", "13:0>0"}));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Notified(), (std::vector<std::string>{"9@" + field->ID(), "13@" + field->ID()}));
    Forget();
    field->shared.SetBorderLeftColor(0);  // no bevel and equal: nothing
    EXPECT_TRUE(Records().empty());

    field->shared.SetGradientColor(255);
    // The style becomes a gradient before the colour is stored. The two records again form one
    // step, the second in this test, because the repeated border colour added none.
    EXPECT_EQ(Records(), (std::vector<std::string>{"3:0>2", "44:0>255"}));
    EXPECT_EQ(field->shared.BackStyle(), 2);
    EXPECT_EQ(Steps(), steps + 2);
}

TEST_F(SharedField, ANameTheDocumentCannotTakeIsOnlyAnnounced) {
    auto field = Add(RWFieldType::Text);
    data->SetName(0, "Kept");
    // Blank names, names with a backslash, quote or opening bracket, and one of 251 characters,
    // which has nothing wrong but its length.
    for (const std::string& name : {std::string(), std::string("   "), std::string("a\\b"),
                                    std::string("a\"b"), std::string("a[b"), std::string(251, 'x')}) {
        SCOPED_TRACE(name);
        Forget();
        field->shared.SetName(name);
        EXPECT_EQ(field->shared.Name(), "Kept");
        EXPECT_TRUE(Records().empty());
        // The announcement goes out although nothing was stored, so a listener that reads the name
        // again finds "Kept".
        EXPECT_EQ(Notified(), std::vector<std::string>{"87@" + field->ID()});
    }
    Forget();
    field->shared.SetName("Taken");
    EXPECT_EQ(Records(), std::vector<std::string>{"87:Kept>Taken"});
    EXPECT_EQ(Notified(), std::vector<std::string>{"87@" + field->ID()});
}

TEST_F(SharedFieldsInStack, AStackPanelsNameIsRecordedUnannouncedAndItsColourAnnouncesTheStack) {
    // Cleared first so that the check below proves SetName itself marks the document, even without
    // an announcement.
    document->SetIsDirty(false);
    panel->shared.SetName("Page two");
    EXPECT_EQ(Records(), std::vector<std::string>{"87:>Page two"});
    EXPECT_TRUE(Notified().empty());
    EXPECT_TRUE(document->IsDirty());

    Forget();
    panel->shared.SetBackColor(255);
    // The colour was set on the panel, but the announcement carries the stack's ID.
    EXPECT_EQ(Notified(), std::vector<std::string>{"2@S1"});
    panel->shared.SetBorderTopStyle(1);  // announced for the panel itself
    EXPECT_EQ(Notified().back(), "18@" + panel->ID());
}

TEST_F(SharedFieldsInStack, AFieldsPlaceAddsThePlacesOfItsContainersUpToTheSubsection) {
    field->shared.SetLeft(1.0);
    field->shared.SetTop(0.5);
    double left = 0;
    double top = 0;
    field->shared.GetAbsolutePosition(left, top);
    // The stack's 2.0 and the field's 1.0; the panel between them adds nothing here.
    EXPECT_EQ(left, 3.0);
    EXPECT_EQ(top, 1.5);

    // A field directly in the strip has no container place to add. The result also has to
    // overwrite left and top, which still hold 3.0 and 1.5.
    auto direct = AddKind<CRWFieldShape>(RWFieldType::Shape);
    direct->Move(0.25, 0.75);
    direct->GetAbsolutePosition(left, top);
    EXPECT_EQ(left, 0.25);
    EXPECT_EQ(top, 0.75);
    EXPECT_EQ(field->shared.Subsection(), strip);
    EXPECT_EQ(field->shared.Container(), std::dynamic_pointer_cast<IRWFieldContainer>(panel));
}

TEST_F(SharedField, ZOrderStepsMoveWithinTheCollectionAndStopAtItsEnds) {
    std::vector<std::shared_ptr<CRWFieldLine>> fields;
    for (int i = 0; i < 5; ++i) fields.push_back(AddKind<CRWFieldLine>(RWFieldType::Line));
    // Lists the z-order of each field in the order they were added, not the fields in z-order.
    const auto order = [&] {
        std::vector<int32_t> zs;
        for (const auto& f : fields) zs.push_back(f->ZOrder());
        return zs;
    };
    Forget();
    fields[2]->SendToBack();
    // The third field goes from 3 to 1, and the two that were behind it move up from 1 and 2 to 2
    // and 3. Only the moved field is recorded and announced.
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 3, 1, 4, 5}));
    EXPECT_EQ(Records(), std::vector<std::string>{"219:3>1"});
    EXPECT_EQ(Notified(), std::vector<std::string>{"219@" + fields[2]->ID()});

    Forget();
    // With five fields the places run from 1 to 5. 0 and 6 are ignored, not brought into range.
    fields[2]->SetZOrder(0);
    fields[2]->SetZOrder(6);
    fields[2]->SendBackward();  // already at the back
    fields[4]->BringForward();  // already at the front
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 3, 1, 4, 5}));
    EXPECT_TRUE(Records().empty());

    fields[2]->BringToFront();
    fields[0]->BringForward();
    // BringToFront takes the third field from 1 to 5 and closes the gap, giving {1, 2, 5, 3, 4};
    // BringForward then swaps the first two.
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 5, 3, 4}));
    EXPECT_EQ(Records(), (std::vector<std::string>{"219:1>5", "219:1>2"}));
}

TEST_F(SharedField, MovesAndResizesAreOneStepCaptionedAfterTheSelection) {
    auto field = Add(RWFieldType::Text);
    // The caption is worded after the selection, so the field has to be in it although Move is
    // called on the handle.
    layout->selection->fields->fields = {field};
    layout->selection->fields->types = 9;
    data->SetLeft(0, 1.0);
    data->SetTop(0, 2.0);
    const size_t captions = services->manager->captions.size();
    field->shared.Move(1.0, 2.0);
    EXPECT_EQ(services->manager->captions.size(), captions);  // no group at all

    const int32_t steps = Steps();
    field->shared.Move(1.5, 2.0);
    // Only the coordinate that differs is recorded.
    EXPECT_EQ(Records(), std::vector<std::string>{"70:1>1.5"});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(services->manager->captions.back(), "Move Text");

    Forget();
    field->shared.Resize(3.0, -1.0);
    // The height of -1 differs from the stored 0, so it passes the comparison and is recorded
    // after being brought up to 0.
    EXPECT_EQ(Records(), (std::vector<std::string>{"214:0>3", "57:0>0"}));  // width first
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_EQ(services->manager->captions.back(), "Resize Text");
}

// A handle re-pointed along its strip keeps the layout it found; a field the registry let go is
// still looked up, its failed lookup reported.
TEST_F(SharedField, AHandleRePointedAtARemovedFieldLooksItsLayoutUpAgain) {
    auto field = Add(RWFieldType::Text);
    const std::string gone = Add(RWFieldType::Text)->shared.ID();
    const std::string kept = Add(RWFieldType::Text)->shared.ID();
    Storage().Remove(gone, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(field->shared.Layout(), layout);
    field->shared.Reset(data, data->RowOf(kept));
    EXPECT_EQ(field->shared.Layout(), layout);
    // Counted after the move to the live row, so that a further report can only come from the
    // removed one.
    const auto reported = reporter->Records().size();
    // The table still finds a row for the removed ID, so the handle can be bound to it.
    field->shared.Reset(data, data->RowOf(gone));
    field->shared.Layout();
    EXPECT_GT(reporter->Records().size(), reported);
}

TEST_F(SharedField, AFieldOfTheDocumentsPageHeaderBelongsToTheCurrentLayout) {
    auto node = banded.content.Section(server::kSectionPageHeader);
    node.Subsection();
    // The section's parent is the document, not a layout, so the way up from the field meets no
    // layout and the current one has to answer.
    auto header = AddSection(RWSectionType::PageHeader, document->ID(), node.Node());
    auto headerStrip = Strip(*header, 1);
    auto field = Add(RWFieldType::Text, headerStrip->Fields()->Data());
    EXPECT_EQ(field->shared.Layout(), layout);
    EXPECT_EQ(field->shared.Subsection(), headerStrip);
}

// A record table whose fields all have the same threshold sets.
class ThresholdsTable : public CRWFieldsData {
public:
    // Answers the same list for whatever row is asked, so a null from a field bound to this table
    // is the field's own decision.
    std::shared_ptr<IThresholdSetList> Thresholds(int32_t) override { return sets; }
    std::shared_ptr<IThresholdSetList> sets = std::make_shared<server::CThresholdSetList>();
};

TEST_F(SharedField, OnlyFieldsWithAServerNodeOfTheirOwnHaveThresholds) {
    auto table = std::make_shared<ThresholdsTable>();
    table->Construct(*document, strip->Fields()->ID(), errorInfo, status);
    EXPECT_EQ(Add(RWFieldType::Text, table)->shared.Thresholds(), table->sets);
    EXPECT_EQ(Add(RWFieldType::Image, table)->shared.Thresholds(), table->sets);
    // The table would have given its list here too: the kind of field is what rules it out.
    EXPECT_FALSE(Add(RWFieldType::GridGraph, table)->shared.Thresholds());
    // Without a field-group node the strip's own table answers null, and nothing is reported.
    const size_t reported = reporter->Records().size();
    EXPECT_FALSE(Add(RWFieldType::Text)->shared.Thresholds());
    EXPECT_EQ(reporter->Records().size(), reported);
}

TEST_F(SharedField, ChangePropertyConvertsOrFailsWithNothingStored) {
    auto field = Add(RWFieldType::Text);
    data->SetBackColor(0, 255);
    data->SetVisible(0, true);
    // Property 2 is the back colour, and "abc" converts to no number. The stored 255 has to
    // survive the failure.
    EXPECT_EQ(field->shared.ChangeProperty(2, Variant("abc"), errorInfo), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::TypeMismatch);
    EXPECT_EQ(field->shared.BackColor(), 255);
    EXPECT_TRUE(Records().empty());

    // Text becomes a number or a truth value, and a number becomes text. Property 146 also answers
    // Done but stores nothing, which is why the four calls leave three records.
    EXPECT_EQ(field->shared.ChangeProperty(57, Variant("1.5"), errorInfo), RWStatus::Done);
    EXPECT_EQ(field->shared.ChangeProperty(196, Variant("False"), errorInfo), RWStatus::Done);
    EXPECT_EQ(field->shared.ChangeProperty(87, Variant(int32_t{12}), errorInfo), RWStatus::Done);
    EXPECT_EQ(field->shared.ChangeProperty(146, Variant("not common"), errorInfo), RWStatus::Done);
    EXPECT_EQ(field->shared.Height(), 1.5);
    EXPECT_FALSE(field->shared.Visible());
    EXPECT_EQ(field->shared.Name(), "12");
    EXPECT_EQ(Records().size(), 3u);

    std::vector<Variant> values;
    field->shared.QuerySupportedValues(3, values);
    EXPECT_EQ(values, (std::vector<Variant>{Variant(int32_t{0}), Variant(int32_t{1}), Variant(int32_t{2})}));
    field->shared.QuerySupportedValues(12, values);
    // The vector still held three values from the query before, so a size of 3 shows that each
    // query replaces its contents.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_TRUE(field->shared.Supports(2));
    // Support depends on the kind: a text field has a back colour, a line has none.
    EXPECT_FALSE(AddKind<CRWFieldLine>(RWFieldType::Line)->Supports(2));
}

TEST_F(SharedField, AFieldThatLeftTheDocumentReadsButRefusesEveryChange) {
    auto field = Add(RWFieldType::Text);
    auto other = Add(RWFieldType::Text);
    data->SetLeft(0, 1.0);
    // The handle stays bound to its row, so the stored left of 1.0 can still be read below.
    Storage().Remove(field->ID(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Forget();
    const size_t captions = services->manager->captions.size();
    // True only for a raised RWError with this number. A change that returns normally gives false,
    // and an exception of another type leaves the helper and fails the test.
    const auto refused = [&](const std::function<void()>& change) {
        try {
            change();
        } catch (const RWError& error) {
            return error.Number() == errors::InvalidProcedureCall;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { field->shared.SetLeft(2.0); }));
    EXPECT_TRUE(refused([&] { field->shared.SetBackColor(1); }));
    EXPECT_TRUE(refused([&] { field->shared.SetBorderTopColor(1); }));
    EXPECT_TRUE(refused([&] { field->shared.SetName("Other"); }));
    EXPECT_TRUE(refused([&] { field->shared.Move(3.0, 3.0); }));
    EXPECT_TRUE(refused([&] { field->shared.Resize(3.0, 3.0); }));
    EXPECT_TRUE(refused([&] { field->shared.SendToBack(); }));
    // Called without the helper because this and the next two changes must not raise;
    // ChangeProperty tells of its refusal by its status.
    field->shared.SetZOrder(1);  // reported by the let itself
    field->shared.BringToFront();
    EXPECT_EQ(field->shared.ChangeProperty(70, Variant(2.0), errorInfo), RWStatus::Failed);
    EXPECT_EQ(field->shared.Left(), 1.0);
    EXPECT_EQ(field->shared.ZOrder(), 0);
    // Added second, this field moved down to 1 when the other left; the refused z-order calls must
    // not push it back.
    EXPECT_EQ(other->shared.ZOrder(), 1);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Notified().empty());
    // No caption was added, so the refusal comes before an undo group is opened.
    EXPECT_EQ(services->manager->captions.size(), captions);
}

}  // namespace
}  // namespace rw
