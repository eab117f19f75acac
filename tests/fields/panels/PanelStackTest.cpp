/*
 * Exercises the panel stack as a field: its creation and removal, its title bar and corner
 * properties, its fill, and its loading from formats and XML, both directly and through the face
 * the host sees. Property changes are followed from the call to the undo record, the notification
 * and the stored value. The stack keeps its title bar and corners itself but answers for its fill
 * with the current panel, so several tests switch panels first. AddStack ends with Forget(), which
 * lets a test count records from the moment its stack exists. The last tests cover failing
 * creation, stacks outside a strip and the server's store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/CRWFieldsFace.h"
#include "fields/SharedFieldFixture.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "formatting/CRWDefaults.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServerStore.h"
#include "platform/xml/XMLDOMDocument.h"
#include "properties/CRWPropValues.h"
#include "properties/modRWProperties.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFields.h"
#include "reportwriting/IZEPRWObject.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWSection.h"
#include "layout/CRWSectionFace.h"
#include "support/DocumentParts.h"
#include "support/ErrorOf.h"
#include "support/SparseFormat.h"

namespace rw {
namespace {

using Texts = std::vector<std::string>;

// Names ComError as the exception type to catch, for calls whose failure has to reach the host as
// a COM error.
int32_t ComErrorOf(auto&& call) { return test::ErrorOf<ComError>(call); }

// Adds to the shared field fixture the making of stacks and the XML texts that serve as before and
// after pictures: an unchanged text stands for unchanged fields.
class PanelStack : public test::SharedFields {
protected:
    // A new stack in `fields` (the strip's by default) with `count` panels, the last one current.
    std::shared_ptr<CRWFieldPanelStack> AddStack(int32_t count = 1, std::shared_ptr<CRWFields> fields = nullptr,
                                                 double left = 1.5) {
        if (!fields) fields = strip->Fields();
        int32_t row = -1;
        EXPECT_EQ(fields->AddPanelStack(left, 0.5, 3, 2, row, errorInfo), RWStatus::Done);
        auto stack = std::dynamic_pointer_cast<CRWFieldPanelStack>(fields->ItemByIndex(row));
        EXPECT_TRUE(stack && stack->Panels());
        // Counting starts at 1 because a stack made in a strip already has a panel, so a count of
        // 3 inserts two more. A stack outside a strip starts with none and ends up with one panel
        // fewer than asked for.
        for (int32_t more = 1; stack && more < count; ++more) {
            std::shared_ptr<CRWFieldPanel> panel;
            EXPECT_EQ(stack->Panels()->Insert(0, panel, errorInfo), RWStatus::Done);
        }
        Forget();
        return stack;
    }
    std::shared_ptr<CRWFieldPanel> PanelAt(CRWFieldPanelStack& stack, int32_t position) {
        return stack.Panels()->ItemByIndex(position);
    }
    std::string FieldsXml() {
        CRWStringConcatenator xml;
        strip->Fields()->SaveToXML(xml, errorInfo, status);
        return xml.GetString();
    }
    std::string StackXml(CRWFieldPanelStack& stack) {
        CRWStringConcatenator xml;
        EXPECT_EQ(stack.SaveToXML(xml, errorInfo), RWStatus::Done);
        return xml.GetString();
    }
    // Keeps the pairs in the order given, which matters to ChangeProperties because it stops at
    // the first value that fails.
    std::shared_ptr<CRWPropValues> Values(const std::vector<std::pair<int32_t, Variant>>& pairs) {
        auto values = std::make_shared<CRWPropValues>();
        for (const auto& [id, value] : pairs) values->Add(id, value, errorInfo, status);
        return values;
    }
    const Texts& Captions() const { return services->manager->captions; }
};

TEST_F(PanelStack, ANewStackInAStripHasItsNodeAndOnePanelWhichIsCurrent) {
    const auto stack = AddStack();
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->Panels()->Count(), 1);
    EXPECT_EQ(stack->Panels()->CurrentIndex(), 1);
    EXPECT_EQ(stack->FieldType(), RWFieldType::PanelStack);
    EXPECT_FALSE(stack->IsStackElement());
    EXPECT_TRUE(stack->IsFieldContainer());
    EXPECT_EQ(stack->ObjectType(), RWObjectType::Field);
    // In the registry the list hangs below the stack, so the way up from a panel passes through
    // the list.
    EXPECT_EQ(Storage().GetParentID(stack->Panels()->ID()), stack->ID());
    const std::string key = stack->AsIRWField().COMKey();
    const auto node = document->VKBDocumentDefinition()->FindNode(1, key);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->ChildCount(), 1);
    EXPECT_EQ(node->FirstChild()->NodeKey(), PanelAt(*stack, 1)->AsIRWField().COMKey());
    // The panels take the stack's size; as a container the stack has no server keys.
    EXPECT_EQ(PanelAt(*stack, 1)->AsIRWField().Width(), 3.0);
    IRWFieldContainer& container = *stack;
    // The answer depends on the interface: as a field the stack has the key that found its node
    // above, as a container it has none.
    EXPECT_EQ(container.COMKey(), "");
    EXPECT_EQ(container.COMFieldGroupKey(), "");
    EXPECT_EQ(container.Left(), 1.5);
    EXPECT_EQ(container.FieldCollection(), stack->Panels());
    std::shared_ptr<IDefinitionNode> group;
    // Done with a null group is the regular answer here, so a caller has to look at the group and
    // not just at the status.
    EXPECT_EQ(container.GetVKBFieldGroupNode(true, group, errorInfo), RWStatus::Done);
    EXPECT_FALSE(group);
}

TEST_F(PanelStack, TheOwnLetsKeepTheirRules) {
    const auto stack = AddStack();
    // One call on the stack with what it must leave behind. A record reads "property:old>new" and
    // a notification "property@stack ID"; both lists are compared whole, so their order counts as
    // well.
    struct Case {
        const char* what;
        std::function<void(CRWFieldPanelStack&)> before;  // quietly, through the record
        std::function<void(CRWFieldPanelStack&)> let;
        Texts records;
        Texts notified;
        std::function<void(CRWFieldPanelStack&)> check;
    };
    const std::string id = stack->ID();
    const auto at = [&](int32_t property) { return std::to_string(property) + "@" + id; };
    const auto none = [](CRWFieldPanelStack&) {};
    // The radius is held between 1 and 20, and a value equal to the stored one does nothing. A
    // title back colour turns style 1 into 0 first and is then recorded even if it is the same
    // colour, but style 2 stays; a gradient colour selects style 2. The old colours are read while
    // the table is built, before a case runs, so a case that changes a colour must not come before
    // one that expects the first value.
    const Case cases[] = {
        {"radius 0 → 1", none, [](auto& s) { s.SetRoundedCornerRadius(0); }, {"113:5>1"}, {at(113)},
         [](auto& s) { EXPECT_EQ(s.RoundedCornerRadius(), 1); }},
        {"radius 35 → 20", none, [](auto& s) { s.SetRoundedCornerRadius(35); }, {"113:5>20"}, {at(113)},
         [](auto& s) { EXPECT_EQ(s.RoundedCornerRadius(), 20); }},
        {"radius as stored", none, [](auto& s) { s.SetRoundedCornerRadius(5); }, {}, {}, none},
        {"title back colour with style 1, same colour",
         [this](auto& s) { data->SetTitleBackStyle(s.RowIndex(), 1); },
         [this](auto& s) { s.SetTitleBackColor(data->TitleBackColor(s.RowIndex())); },
         {"150:1>0", "149:" + std::to_string(data->TitleBackColor(stack->RowIndex())) + ">" +
                         std::to_string(data->TitleBackColor(stack->RowIndex()))},
         {at(150), at(149)}, [](auto& s) { EXPECT_EQ(s.TitleBackStyle(), 0); }},
        {"title back colour with style 2", [this](auto& s) { data->SetTitleBackStyle(s.RowIndex(), 2); },
         [](auto& s) { s.SetTitleBackColor(255); }, {"149:" + std::to_string(data->TitleBackColor(stack->RowIndex())) + ">255"},
         {at(149)}, [](auto& s) { EXPECT_EQ(s.TitleBackStyle(), 2); }},
        {"gradient colour selects style 2", [this](auto& s) { data->SetTitleBackStyle(s.RowIndex(), 0); },
         [](auto& s) { s.SetTitleGradientColor(77); },
         {"150:0>2", "169:" + std::to_string(data->TitleGradientColor(stack->RowIndex())) + ">77"}, {at(150), at(169)},
         [](auto& s) { EXPECT_EQ(s.TitleBackStyle(), 2); }},
        {"gradient variant unchanged with style 2", [this](auto& s) { data->SetTitleBackStyle(s.RowIndex(), 2); },
         [](auto& s) { s.SetTitleGradientVariant(s.TitleGradientVariant()); }, {}, {}, none},
        {"title height by a millionth", [this](auto& s) { data->SetTitleHeight(s.RowIndex(), 0.25); },
         [](auto& s) { s.SetTitleHeight(0.250001); }, {"171:0.25>0.250001"}, {at(171)},
         [](auto& s) { EXPECT_EQ(s.TitleHeight(), 0.250001); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.before(*stack);
        // Whatever the preparation sent is dropped, so the lists below hold the effects of the one
        // call.
        Forget();
        test.let(*stack);
        EXPECT_EQ(Records(), test.records);
        EXPECT_EQ(Notified(), test.notified);
        test.check(*stack);
        EXPECT_EQ(services->manager->openGroups, 0);
        // Puts the radius back to the 5 that the radius records start from, since the cases share
        // one stack.
        data->SetRoundedCornerRadius(stack->RowIndex(), 5);
    }
    // The property reader reads the stack's own getters.
    stack->SetTitle("Sales");
    EXPECT_EQ(GetFieldPanelStackPropValue(stack, 148), Variant("Sales"));
}

TEST_F(PanelStack, TheStripsWalkAndStateReachThePanelsThroughTheList) {
    const auto stack = AddStack(2);
    int32_t row = -1;
    const auto inner = PanelAt(*stack, 2)->Fields();
    ASSERT_EQ(inner->AddText("inside", 0.25, 0.25, 1, 0.5, row, errorInfo), RWStatus::Done);
    // The call is made on the strip's fields, yet the text lies two containers further down, in
    // the second panel of the stack.
    ASSERT_EQ(strip->Fields()->ChangeStateOfAllFields(1, errorInfo), RWStatus::Done);
    EXPECT_EQ(inner->Data()->State(row), 1);
    CRWFieldContainerIterator walk;
    walk.Initialize(*document, strip, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    Texts order;
    while (walk.MoveNext()) order.push_back(QueryInterface<IRWField>(walk.Current())->ID());
    // The walk goes into depth, with a container before its content: the stack, its first panel,
    // which is empty, then the second panel and the text in it. The list between stack and panels
    // is not a stop of its own.
    EXPECT_EQ(order, (Texts{stack->ID(), PanelAt(*stack, 1)->ID(), PanelAt(*stack, 2)->ID(), inner->Data()->ID(row)}));
}

TEST_F(PanelStack, TheSupportedValuesAreTheTransitionsOrWhatPanelOneOffers) {
    const auto stack = AddStack();
    // Property 189 is answered by the stack itself, in a fixed order that is not ascending.
    // Property 3 is passed on to panel 1, and 150 has no list at all.
    EXPECT_EQ(Offered(*stack, 189), (std::vector<int32_t>{0, 1, 4, 10, 3, 2, 5, 6, 8, 9, 7, 11}));
    EXPECT_EQ(Offered(*stack, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(Offered(*stack, 150).empty());
}

TEST_F(PanelStack, TheFillIsTheCurrentPanels) {
    const auto stack = AddStack(3);
    // The middle panel is chosen so that a fill wrongly sent to the first or the last panel would
    // show.
    ASSERT_EQ(stack->Panels()->SetCurrent(PanelAt(*stack, 2), errorInfo), RWStatus::Done);
    const int32_t kept = PanelAt(*stack, 1)->AsIRWField().BackColor();
    Forget();
    // The value arrives as text and is converted before it is stored. One record and one
    // notification follow, although both the panel and the stack's own copy change.
    ASSERT_EQ(stack->ChangeProperty(2, Variant("4210752"), errorInfo), RWStatus::Done);
    const std::string second = PanelAt(*stack, 2)->ID();
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(services->manager->pushed.back()->Params()->Item(kParamProperty).ToLong(), 2);
    EXPECT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(PanelAt(*stack, 2)->AsIRWField().BackColor(), 4210752);
    EXPECT_EQ(PanelAt(*stack, 1)->AsIRWField().BackColor(), kept);
    EXPECT_EQ(PanelAt(*stack, 3)->AsIRWField().BackColor(), kept);
    EXPECT_EQ(data->BackColor(stack->RowIndex()), 4210752);  // the stack's own copy
    EXPECT_EQ(stack->BackColor(), 4210752);
    // With panel 3 current the getter gives that panel's colour again, while the stack's own copy
    // still holds 4210752. The switch is an undo step of its own, so two steps are undone below to
    // reach the colour.
    ASSERT_EQ(stack->Panels()->SetCurrent(PanelAt(*stack, 3), errorInfo), RWStatus::Done);
    EXPECT_EQ(stack->BackColor(), kept);
    // Undo gives the panel its colour back.
    document->UndoStack()->Undo(2);
    EXPECT_EQ(PanelAt(*stack, 2)->AsIRWField().BackColor(), kept);
}

TEST_F(PanelStack, ChangePropertyByIdAppliesConvertsOrChangesNothing) {
    const auto stack = AddStack();
    const std::string before = StackXml(*stack);
    struct Case {
        int32_t id;
        Variant value;
        RWStatus status;
    };
    // Done does not mean that something changed: 146 and 167 are accepted without effect, and the
    // XML stays the same. For 171 and 113 the text converts to no number, which fails with an
    // error.
    for (const Case& test : {Case{146, Variant("text"), RWStatus::Done}, Case{167, Variant(1), RWStatus::Done},
                             Case{171, Variant("abc"), RWStatus::Failed}, Case{113, Variant("wide"), RWStatus::Failed}}) {
        SCOPED_TRACE(test.id);
        // Cleared so that an error from the case before is not taken for this one's.
        errorInfo.reset();
        EXPECT_EQ(stack->ChangeProperty(test.id, test.value, errorInfo), test.status);
        EXPECT_EQ(errorInfo != nullptr, test.status == RWStatus::Failed);
    }
    EXPECT_EQ(StackXml(*stack), before);
    EXPECT_TRUE(services->manager->pushed.empty());
    // Changes by ID go through the same limits as the direct call: 50 becomes 20 and 0 becomes 1.
    ASSERT_EQ(stack->ChangeProperty(113, Variant(50), errorInfo), RWStatus::Done);
    EXPECT_EQ(stack->RoundedCornerRadius(), 20);
    ASSERT_EQ(stack->ChangeProperty(113, Variant(0), errorInfo), RWStatus::Done);
    EXPECT_EQ(stack->RoundedCornerRadius(), 1);
}

TEST_F(PanelStack, APropertyListIsOneClosedGroupThatStopsAtTheFirstFailure) {
    const auto stack = AddStack();
    // Even an empty list opens and closes a group, and an empty caption is replaced by the
    // standard one. No command is put into the group.
    ASSERT_EQ(stack->ChangeProperties(*Values({}), "", errorInfo), RWStatus::Done);
    EXPECT_EQ(Captions().back(), "Change Properties");
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_TRUE(services->manager->pushed.empty());
    // The opposite of the present value is sent, so the title bar would visibly change if the list
    // were carried on past the failure.
    const bool shown = stack->ShowTitleBar();
    // The title is applied, the height fails to convert, and the title bar switch is not reached.
    // What was applied before the failure stays in place, and the group is closed all the same.
    const auto values = Values({{148, Variant("First")}, {171, Variant("abc")}, {142, Variant(!shown)}});
    EXPECT_EQ(stack->ChangeProperties(*values, "Title bar", errorInfo), RWStatus::Failed);
    EXPECT_EQ(Captions().back(), "Title bar");
    EXPECT_EQ(services->manager->openGroups, 0);
    EXPECT_EQ(stack->Title(), "First");
    EXPECT_EQ(stack->ShowTitleBar(), shown);
}

TEST_F(PanelStack, AFormatGivesTheCornersInEveryModeAndTheTitleBarOnlyInModesZeroAndOne) {
    struct Case {
        const char* what;
        int32_t mode;
        std::optional<int32_t> bottomLeft;
        bool topOnlyBefore;
        bool topOnly;
        bool titleRead;
    };
    // A bottom-left radius of 0 means rounded on top only, and 4 means not only there. A missing
    // one leaves the flag as it was, which is why topOnlyBefore differs between the rows. Mode 2
    // still takes the corners but leaves the title bar and the title alone.
    const Case cases[] = {
        {"bottom-left 0", 0, 0, false, true, true},   {"bottom-left 4", 1, 4, true, false, true},
        {"no bottom-left", 1, std::nullopt, true, true, true}, {"mode 2", 2, 0, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto format = std::make_shared<test::SparseFormat>();
        format->Put("FormattingView", "ShowTitleBar", Variant(true));
        format->Put("FormattingView", "Title", Variant("Regions"));
        format->Put("FormattingAppearance", "HasRoundedCorners", Variant(true));
        format->Put("FormattingAppearance", "TopLeftCornerRadius", Variant(int32_t{9}));
        // Left out and not put as 0, because 0 already has a meaning of its own.
        if (test.bottomLeft) format->Put("FormattingAppearance", "BottomLeftCornerRadius", Variant(*test.bottomLeft));
        const auto stack = AddStack();
        // Both values are written straight to the record, so the stack's own rules do not touch
        // the starting state.
        data->SetRoundedCornersOnTopOnly(stack->RowIndex(), test.topOnlyBefore);
        data->SetShowTitleBar(stack->RowIndex(), false);
        ASSERT_EQ(stack->LoadFromFormat(format, test.mode, errorInfo), RWStatus::Done);
        EXPECT_EQ(stack->RoundedCornersOnTopOnly(), test.topOnly);
        EXPECT_TRUE(stack->RoundedCorners());
        // The single radius of the stack comes from the top-left corner.
        EXPECT_EQ(stack->RoundedCornerRadius(), 9);
        EXPECT_EQ(stack->ShowTitleBar(), test.titleRead);
        EXPECT_EQ(stack->Title() == "Regions", test.titleRead);
        EXPECT_TRUE(stack->PropagatePropertyChanges());
    }
    // A common value that does not convert fails the load: nothing of the stack's own is read and
    // the rules are back on.
    auto failing = std::make_shared<test::SparseFormat>();
    // Fails in a value common to fields, before the stack's own title is read.
    failing->Put("FormattingSize", "Width", Variant("wide"));
    failing->Put("FormattingView", "Title", Variant("Never"));
    const auto stack = AddStack();
    EXPECT_EQ(stack->LoadFromFormat(failing, 0, errorInfo), RWStatus::Failed);
    EXPECT_NE(stack->Title(), "Never");
    EXPECT_TRUE(stack->PropagatePropertyChanges());
}

TEST_F(PanelStack, AnElementGivesTheCornersWithTheFormattingAndTheTitleBarOnlyWithEverything) {
    XMLDOMDocument parsed;
    const auto stack = AddStack();
    // A 9 that neither the element nor the fallback contains, so the 5 read next shows that the
    // load replaced it.
    data->SetRoundedCornerRadius(stack->RowIndex(), 9);
    // The element has no radius, and a missing attribute gives the default 5 and does not keep the
    // stored 9. The title is in the element but is not taken in this mode.
    ASSERT_EQ(stack->LoadFromXML(Parse(parsed, R"(<eF><eC/><eS aRC="True" aTi="Hidden"/></eF>)"), 4, 0, errorInfo),
              RWStatus::Done);
    EXPECT_EQ(stack->RoundedCornerRadius(), 5);
    EXPECT_TRUE(stack->RoundedCorners());
    EXPECT_EQ(stack->Title(), "");  // the title bar needs everything
    // Nothing of the stack's own element is taken with these arguments, so the 12 in it leaves the
    // radius at 5.
    ASSERT_EQ(stack->LoadFromXML(Parse(parsed, R"(<eF><eC/><eS aRCR="12" aTi="Shown"/></eF>)"), 4, 4, errorInfo),
              RWStatus::Done);
    EXPECT_EQ(stack->RoundedCornerRadius(), 5);
    // Here everything is read. The rounded corners go back to false because this element no longer
    // names them, while the 12 and the title are taken.
    ASSERT_EQ(stack->LoadFromXML(Parse(parsed, R"(<eF><eC/><eS aRCR="12" aTi="Shown"/></eF>)"), -1, 0, errorInfo),
              RWStatus::Done);
    EXPECT_EQ(stack->RoundedCornerRadius(), 12);
    EXPECT_EQ(stack->Title(), "Shown");
    EXPECT_FALSE(stack->RoundedCorners());

    // Checked first: a missing "eS" or a value that does not convert changes nothing at all.
    const std::string before = StackXml(*stack);
    Forget();
    // Each element also carries a valid left position, so values applied before the check would
    // change the XML.
    for (const char* bad : {R"(<eF><eC aL="3"/></eF>)", R"(<eF><eC aL="3"/><eS aRCR="round"/></eF>)",
                            R"(<eF><eC aL="3"/><eS aSTB="perhaps"/></eF>)"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(stack->LoadFromXML(Parse(parsed, bad), -1, 0, errorInfo), RWStatus::Failed);
        EXPECT_EQ(StackXml(*stack), before);
        EXPECT_TRUE(stack->PropagatePropertyChanges());
    }
    EXPECT_TRUE(services->manager->pushed.empty());
}

TEST_F(PanelStack, TheStacksOwnPlaceIsWhatItsPanelsTake) {
    int32_t row = -1;
    ASSERT_EQ(strip->Fields()->AddPanel(2.0, 1.0, 6, 4, row, errorInfo), RWStatus::Done);
    const auto panel = std::dynamic_pointer_cast<CRWFieldPanel>(strip->Fields()->ItemByIndex(row));
    const auto stack = AddStack(1, panel->Fields(), 1.5);
    ASSERT_TRUE(stack);
    // The stack lies at 1.5 inside a panel at 2.0, and the answer is 1.5 and not 3.5: the panel's
    // own offset is not added.
    EXPECT_EQ(stack->GetAbsoluteLeft(), 1.5);
    EXPECT_EQ(stack->GetAbsoluteTop(), 0.5);
    EXPECT_EQ(stack->GetWidth(), 3.0);
}

TEST_F(PanelStack, TheHostFaceIsOneObjectWhoseLetsAreOneStepEach) {
    const auto stack = AddStack(3);
    const auto field = stack->Face();
    const auto own = QueryInterface<IZEPRWFieldPanelStack>(field->Special());
    ASSERT_TRUE(own);
    // The way from the field to its special part and back must end at the same object, not at an
    // equal one.
    EXPECT_EQ(own->FieldInfo(), field);
    Forget();
    // A call on the face has to go through the stack's own rules, with the same record and
    // notification as a direct call.
    own->SetTitleBorderTopColor(128);
    EXPECT_EQ(Records(), (Texts{"158:0>128"}));
    EXPECT_EQ(Notified(), (Texts{"158@" + stack->ID()}));
    EXPECT_EQ(own->TitleBorderTopColor(), 128);
    EXPECT_EQ(field->FieldType(), 6);
    EXPECT_EQ(QueryInterface<IZEPRWObject>(field)->Type(), ZEPRWObjectType::Field);
    const auto container = QueryInterface<IZEPRWFieldContainer>(field);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->ObjectType(), 1);
    // Seen as a container, the stack has its panels as its fields.
    EXPECT_EQ(QueryInterface<IZEPRWFields>(container->Fields())->Count(), 3);
    EXPECT_EQ(own->Panels()->Count(), 3);
    const auto panels = container->GetIterator();
    std::vector<std::string> order;
    while (panels->MoveNext()) order.push_back(QueryInterface<IZEPRWField>(panels->Current())->ID());
    // The iterator starts with the first panel; the stack it was taken from is not part of the
    // walk.
    EXPECT_EQ(order, (Texts{PanelAt(*stack, 1)->ID(), PanelAt(*stack, 2)->ID(), PanelAt(*stack, 3)->ID()}));
    EXPECT_EQ(container->Section(), std::static_pointer_cast<IZEPRWSection>(detail->Face()));
    // A value that does not convert reaches the host as a COM error, nothing stored.
    EXPECT_EQ(ComErrorOf([&] { field->ChangeProperty(171, Variant("abc")); }), 13);
    Forget();
    field->ChangeProperties(Values({}));
    EXPECT_EQ(Captions().back(), "Change Properties");
}

TEST_F(PanelStack, TheHostAddsAStackByItsMemberOrByType) {
    const auto fields = std::make_shared<CRWFieldsFace>(document, strip->Fields());
    const auto added = fields->AddPanelStack(0.5, 0.5, 2, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Panels()->Count(), 1);
    // Type 6 leads to the same kind of stack as AddPanelStack; left, top, width and height follow
    // the type.
    const auto byType = fields->Add(6, 0.5, 2, 2, 1);
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->FieldType(), 6);
    EXPECT_EQ(fields->Count(), 2);
    fields->Remove(byType->ID());
    EXPECT_EQ(fields->Count(), 1);
}

TEST_F(PanelStack, ItsPanelsAndFieldsComeBackFromItsElementUnderAKeptOrANewListID) {
    const auto stack = AddStack(3);
    for (int32_t position = 1; position <= 3; ++position) {
        int32_t row = -1;
        const auto fields = PanelAt(*stack, position)->Fields();
        ASSERT_EQ(fields->AddText("P" + std::to_string(position), 0.25, 0.25, 1, 0.5, row, errorInfo), RWStatus::Done);
        // A second field in each panel gives the z-order check at the end something other than the
        // first place to look at.
        ASSERT_EQ(fields->AddText("Q", 0.25, 1, 1, 0.5, row, errorInfo), RWStatus::Done);
    }
    ASSERT_EQ(stack->Panels()->SetCurrent(PanelAt(*stack, 2), errorInfo), RWStatus::Done);
    const std::string element = StackXml(*stack);
    const std::string listID = stack->Panels()->ID();
    // Without the IDs and names, which a pasted copy takes anew.
    const auto shape = [](const std::string& xml) {
        // Cuts out the attributes aID, aPID, aN and aIx with their values, so that two stacks with
        // the same content compare equal.
        return std::regex_replace(xml, std::regex(" a(P?ID|N|Ix)=\"[^\"]*\""), "");
    };
    for (const int32_t mode : {1, 4}) {
        SCOPED_TRACE(mode);
        // Mode 1 pastes beside the original and takes new IDs. Mode 4 keeps the IDs of the
        // element, so the original has to be removed first to set them free.
        if (mode == 4) {
            ASSERT_EQ(strip->Fields()->Remove(stack->RowIndex(), true, errorInfo), RWStatus::Done);
        }
        XMLDOMDocument parsed;
        int32_t row = -1;
        // The place given is the one AddStack used, so the positions in the two elements agree.
        ASSERT_EQ(strip->Fields()->AddFromXML(mode, row, Parse(parsed, element), errorInfo, 1.5, 0.5), RWStatus::Done)
            << errorInfo->Description();
        const auto copy = std::dynamic_pointer_cast<CRWFieldPanelStack>(strip->Fields()->ItemByIndex(row));
        ASSERT_TRUE(copy && copy->Panels());
        // Holds both ways: the same ID in mode 4, another one in mode 1.
        EXPECT_EQ(copy->Panels()->ID() == listID, mode == 4);
        EXPECT_EQ(copy->Panels()->Count(), 3);
        EXPECT_EQ(copy->Panels()->CurrentIndex(), 2);
        EXPECT_EQ(shape(StackXml(*copy)), shape(element));
        const auto face = QueryInterface<IZEPRWFieldPanel>(copy->Panels()->ItemByIndex(2)->Face());
        // Both sides mean the second field: ZOrderItem counts from 1, the rows of the record data
        // from 0.
        EXPECT_EQ(face->ZOrderItem(2)->ID(), copy->Panels()->ItemByIndex(2)->Fields()->Data()->ID(1));
    }
}

// ---- Mended faults ----

TEST_F(PanelStack, DeletingAStackSucceedsLeavesNoRegistryNodeAndComesBackByUndo) {
    const auto stack = AddStack(2);
    // The IDs and the key are copied out now because they are needed after the stack is gone.
    const std::string id = stack->ID();
    const std::string listID = stack->Panels()->ID();
    const std::string key = stack->AsIRWField().COMKey();
    const std::string before = FieldsXml();
    ASSERT_EQ(strip->Fields()->Remove(stack->RowIndex(), true, errorInfo), RWStatus::Done);
    EXPECT_FALSE(strip->Fields()->Exists(id));
    // Looking up the parent of an unknown ID raises an error, so an error other than 0 proves that
    // the stack has left the registry. The list and the server node are checked the same way.
    EXPECT_NE(test::ErrorOf([&] { Storage().GetParentID(id); }), 0);
    EXPECT_NE(test::ErrorOf([&] { Storage().GetParentID(listID); }), 0);
    EXPECT_NE(test::ErrorOf([&] { document->VKBDocumentDefinition()->FindNode(1, key); }), 0);
    document->UndoStack()->Undo(1);
    EXPECT_EQ(FieldsXml(), before);
}

// Defaults that refuse each request through status and error info, without throwing, so that the
// creation of a field breaks off at the point where it asks for them.
class RefusingDefaults : public CRWDefaults {
public:
    void GetFieldDefaults(int32_t, std::shared_ptr<IFormatObject>&, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        errorInfo = std::make_shared<ErrorInfo>(5, "no defaults today", "test");
        status = RWStatus::Failed;
    }
};

TEST_F(PanelStack, AFailedCreationLeavesNothing) {
    const std::string before = FieldsXml();
    // The node is held on to, so its children can be counted again after the failure.
    const auto stripNode = document->VKBDocumentDefinition()->FindNode(1, strip->COMKey());
    const int32_t serverChildren = stripNode->ChildCount();
    const auto defaults = document->Defaults();
    // The real defaults are put back right after the one call. That call is checked with EXPECT
    // and not ASSERT, because an ASSERT would leave the test before they are restored.
    test::DocumentPeer::SetDefaults(*document, std::make_shared<RefusingDefaults>());
    int32_t row = -1;
    EXPECT_EQ(strip->Fields()->AddPanelStack(0, 0, 1, 1, row, errorInfo), RWStatus::Failed);
    test::DocumentPeer::SetDefaults(*document, defaults);
    EXPECT_EQ(FieldsXml(), before);
    EXPECT_EQ(stripNode->ChildCount(), serverChildren);
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(PanelStack, AFillLetWithoutPanelsRaisesBeforeStoring) {
    int32_t row = -1;
    auto fields = std::make_shared<CRWFields>();
    fields->Construct(*document, "", errorInfo, status);
    // Registered below the section itself, the collection belongs to no strip, and a stack made in
    // it starts without a panel.
    Storage().Add1(fields, detail->ID(), errorInfo, status);  // in no subsection
    ASSERT_EQ(fields->AddPanelStack(0, 0, 1, 1, row, errorInfo), RWStatus::Done);
    const auto stack = std::dynamic_pointer_cast<CRWFieldPanelStack>(fields->ItemByIndex(row));
    ASSERT_TRUE(stack);
    const int32_t stored = fields->Data()->BackColor(row);
    // One more than the stored colour, so a store before the error would be noticed. The getter
    // raises the same error 9, since there is no current panel to ask.
    EXPECT_EQ(test::ErrorOf([&] { stack->SetBackColor(stored + 1); }), 9);
    EXPECT_EQ(test::ErrorOf([&] { stack->BackColor(); }), 9);
    EXPECT_EQ(fields->Data()->BackColor(row), stored);
    // The values offered for property 3 come from panel 1; without it the list is empty and no
    // error is raised.
    EXPECT_TRUE(Offered(*stack, 3).empty());
}

TEST_F(PanelStack, PanelsOfAStackOutsideAStripLiveWithoutServerNodes) {
    auto fields = std::make_shared<CRWFields>();
    fields->Construct(*document, "", errorInfo, status);
    Storage().Add1(fields, detail->ID(), errorInfo, status);  // in no subsection
    const std::string server = FieldsXml();
    const auto stack = AddStack(3, fields);  // made without a panel of its own, then two inserted
    ASSERT_TRUE(stack);
    auto& panels = *stack->Panels();
    // AddStack(3) inserted two panels, and the one a stack in a strip starts with is missing here.
    ASSERT_EQ(panels.Count(), 2);
    const std::string last = panels.ItemByIndex(2)->ID();
    // Moving and removing must work on the list alone, without a server node to reorder or delete.
    // The empty key below shows that the panel has none.
    EXPECT_EQ(panels.Move(2, 1, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels.ItemByIndex(1)->ID(), last);
    EXPECT_EQ(panels.ItemByIndex(1)->AsIRWField().COMKey(), "");
    EXPECT_EQ(panels.Remove(1, errorInfo), RWStatus::Done);
    EXPECT_EQ(panels.Count(), 1);
    EXPECT_EQ(FieldsXml(), server);  // the strip and its server nodes untouched
}

// The server keeps the current panel the stack saved, and so does its store.
TEST_F(PanelStack, TheCurrentPanelGoesThroughTheStore) {
    const auto stack = AddStack(3);
    // AddStack leaves the last panel current, so the second one has to be set and then written by
    // Save to be found later.
    ASSERT_EQ(stack->Panels()->SetCurrent(PanelAt(*stack, 2), errorInfo), RWStatus::Done);
    ASSERT_EQ(stack->Save(errorInfo), RWStatus::Done);
    const std::string stackKey = data->COMKey(stack->RowIndex());
    const std::string current = PanelAt(*stack, 2)->AsIRWField().COMKey();
    // The store is written to text and read into a second store, so what is found there can only
    // have come through the text.
    const auto stored = server::CServerStore::LoadFromText(server::CServerStore::SaveToText(*builder.Server()));
    const auto definition = std::dynamic_pointer_cast<server::CDocumentDefinition>(
        stored->Objects()->Find(banded.definition->ID()));
    ASSERT_TRUE(definition);
    const auto node = QueryInterface<IPanelStackNode>(definition->FindNode(server::kTreeContent, stackKey));
    ASSERT_TRUE(node);
    // The node names its current panel by server key and not by position, so the key noted before
    // the round trip is what it must hold.
    EXPECT_EQ(node->CurrentNodeKey(), current);
}

}  // namespace
}  // namespace rw
