/*
 * Drives the document's selection through clicks, ID lists, mode switches, removals and property
 * changes, and checks what each leaves behind: the status, the selected IDs in order, the mode and
 * the number of notifications. The helpers pass one shared errorInfo and status to the selection,
 * so a result has to be read before the next call overwrites it. The tables of steps run in order
 * on a single document, and a step usually starts from the selection the one before it left, so
 * reordering or inserting a row changes what later rows should expect.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "editing/SelectionFixture.h"
#include "formatting/CRWDocumentProperties.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {
namespace {

using Ids = std::vector<std::string>;

// The wrappers below return or leave their outcome in the inherited status, which lets a test
// check it inside or right after the call. Selections are written as lists of IDs, so a comparison
// covers order as well as membership.
class LayoutSelection : public test::Selecting {
protected:
    // An empty ID becomes a null field, which is how a table row expresses a click that hits no
    // field.
    RWStatus Click(const std::string& id, bool add) {
        selection->SelectField(id.empty() ? nullptr : Field(id), add, errorInfo, status);
        return status;
    }
    RWStatus Pick(const Ids& ids) {
        selection->SelectFields(ListOf(ids), errorInfo, status);
        return status;
    }
    // Counts the selection notifications `act` sends.
    int EventsOf(const std::function<void()>& act) {
        // Taking the difference of the running count keeps notifications sent while the test was
        // being set up out of the result. The action may hold expectations of its own, since it
        // runs exactly once.
        const int before = SelectionEvents();
        act();
        return SelectionEvents() - before;
    }
    // A missing buffer gives a text of its own, so that a test expecting an empty string proves
    // that a buffer was made and left empty.
    std::string Payload() {
        std::shared_ptr<CRWStringConcatenator> buffer;
        selection->SaveToXML(buffer, errorInfo, status);
        return buffer ? buffer->GetString() : std::string("(no buffer)");
    }
    std::string DefinitionID() {
        return QueryInterface<IServerObject>(document->VKBDocumentDefinition())->ID();
    }
};

// Clicking fields one after another: which may join, what a click on a selected field keeps, and
// which panel a click stands for.
TEST_F(LayoutSelection, ClicksFollowTheContainerRule) {
    const std::string a = AddText(*detail), b = AddText(*detail), c = AddText(*header);
    const auto stack = AddStack(*detail);
    const std::string s = stack->ID(), panel = PanelOf(*stack)->ID();
    // This text lies inside a panel of the stack, so its container is the panel and not the detail
    // subsection. That difference is what the joining rows below turn on.
    const std::string p = AddText(*PanelOf(*stack)->Fields());
    struct Step {
        const char* name;
        std::string id;
        bool add;
        Ids selected;
        int events;
    };
    // The rows build on each other. After a and c are selected, the plain click on a keeps {a, c}
    // without an event, the panel field p is turned away, and only a plain click on p replaces the
    // set with {p}. The panel's own ID then selects the stack s, which b may join because both lie
    // in the detail.
    const std::vector<Step> steps = {
        {"a click selects one field", a, false, {a}, 1},
        {"a field of another subsection joins", c, true, {a, c}, 1},
        {"a click on a selected field keeps all", a, false, {a, c}, 0},
        {"a field in a panel may not join subsection fields", p, true, {a, c}, 0},
        {"a click on a panel field starts over", p, false, {p}, 1},
        {"a subsection field may not join a panel selection", b, true, {p}, 0},
        {"a panel of a stack stands for its stack", panel, false, {s}, 1},
        {"a stack lies in its subsection like any field", b, true, {s, b}, 1},
        {"no field changes nothing", "", true, {s, b}, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A field that may not join is no error: the call still answers Done. Only the unchanged
        // set and the event count of 0 show that it was turned away.
        EXPECT_EQ(EventsOf([&] { EXPECT_EQ(Click(step.id, step.add), RWStatus::Done); }), step.events);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(selection->Mode(), RWSelectionMode::Fields);
        ExpectStatesMatchTheSelection();
    }
}

TEST_F(LayoutSelection, SelectFieldsTakesAnyContainersAndAStackOnce) {
    const std::string a = AddText(*detail), c = AddText(*header);
    const auto stack = AddStack(*detail, 2);
    const std::string p = AddText(*PanelOf(*stack)->Fields());

    // A list may mix a subsection field, a panel field and a field of another subsection, a mix
    // that adding by clicks refuses. The whole list sends one notification, not one for each
    // field.
    EXPECT_EQ(EventsOf([&] { EXPECT_EQ(Pick({a, p, c}), RWStatus::Done); }), 1);
    EXPECT_EQ(Selected(), (Ids{a, p, c}));
    // Both panels of the stack and the stack itself: one entry, so a delete keeps no stack without
    // panels.
    EXPECT_EQ(Pick({PanelOf(*stack, 1)->ID(), a, PanelOf(*stack, 2)->ID(), stack->ID()}), RWStatus::Done);
    // The stack takes the place of the first entry that stands for it. Panel 1 comes first in the
    // list, so the stack precedes a, and panel 2 and the stack's own ID add nothing.
    EXPECT_EQ(Selected(), (Ids{stack->ID(), a}));
    ExpectStatesMatchTheSelection();

    // An empty list keeps what was selected.
    EXPECT_EQ(EventsOf([&] { EXPECT_EQ(Pick({}), RWStatus::Done); }), 0);
    EXPECT_EQ(Selected(), (Ids{stack->ID(), a}));
}

// A list is taken whole or not at all: one ID that names no field fails the call, and the valid
// IDs beside it are not selected either.
TEST_F(LayoutSelection, ABadListChangesNothing) {
    const std::string a = AddText(*detail), b = AddText(*detail), c = AddText(*header);
    ASSERT_EQ(Pick({a, b}), RWStatus::Done);
    // The lists put the bad ID after a good one, then before it, and last use the ID of a
    // subsection, which exists but is no field. The first order would catch a selection that
    // changes as it reads along.
    for (const Ids& list : {Ids{c, "R9999"}, Ids{"R9999", c}, Ids{c, detail->ID()}}) {
        SCOPED_TRACE(list.back());
        EXPECT_EQ(EventsOf([&] { EXPECT_EQ(Pick(list), RWStatus::Failed); }), 0);
        // This has to be an ASSERT, because the next line dereferences the error.
        ASSERT_TRUE(errorInfo);
        EXPECT_EQ(errorInfo->Number(), 5);
        EXPECT_EQ(selection->Mode(), RWSelectionMode::Fields);
        EXPECT_EQ(Selected(), (Ids{a, b}));
        ExpectStatesMatchTheSelection();
    }
    // From another mode too: the document stays selected.
    selection->SelectDocument(errorInfo, status);
    EXPECT_EQ(Pick({c, "R9999"}), RWStatus::Failed);
    EXPECT_EQ(selection->Mode(), RWSelectionMode::Document);
    ExpectStatesMatchTheSelection();
}

TEST_F(LayoutSelection, SelectAllTakesTheFieldsOfTheSubsectionsAndAStackAsOne) {
    // With no fields in the document the call still switches to field mode, and that change of
    // mode is what sends the one event.
    EXPECT_EQ(EventsOf([&] { selection->SelectAll(errorInfo, status); }), 1);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(selection->Mode(), RWSelectionMode::Fields);  // also without fields
    // In field mode without a field the bounds read -1, which sets this case apart from the 0 read
    // outside field mode.
    EXPECT_EQ(selection->SelectionLeft(), -1.0);

    const std::string c = AddText(*header), a = AddText(*detail);
    const auto stack = AddStack(*detail);
    const std::string p = AddText(*PanelOf(*stack)->Fields());
    // Starting from a panel field shows that selecting all replaces a selection whose container
    // differs. The field p is missing from the result because its stack stands for it.
    ASSERT_EQ(Click(p, false), RWStatus::Done);
    EXPECT_EQ(EventsOf([&] { selection->SelectAll(errorInfo, status); }), 1);
    EXPECT_EQ(Selected(), (Ids{c, a, stack->ID()}));  // drawing order: the report header first
    ExpectStatesMatchTheSelection();
}

TEST_F(LayoutSelection, ModesClearWhatWasSelectedAndNotifyOnlyOnChange) {
    const std::string a = AddText(*detail);
    // A selected field gives the first step something to clear.
    ASSERT_EQ(Click(a, false), RWStatus::Done);
    struct Step {
        const char* name;
        std::function<void()> act;
        RWSelectionMode mode;
        int events;
    };
    // Repeating a mode sends nothing, while a different subsection counts as a change although the
    // mode stays the same. The last two rows differ on purpose: ClearSelection empties the
    // selection without an event, and Clear then sends one although the mode is None already.
    const std::vector<Step> steps = {
        {"the document", [&] { selection->SelectDocument(errorInfo, status); }, RWSelectionMode::Document, 1},
        {"the document again", [&] { selection->SelectDocument(errorInfo, status); }, RWSelectionMode::Document, 0},
        {"the layout", [&] { selection->SelectLayout(errorInfo, status); }, RWSelectionMode::Layout, 1},
        {"the layout again", [&] { selection->SelectLayout(errorInfo, status); }, RWSelectionMode::Layout, 0},
        {"a subsection", [&] { selection->SelectSubsection(detail, errorInfo, status); }, RWSelectionMode::Subsection, 1},
        {"the same subsection", [&] { selection->SelectSubsection(detail, errorInfo, status); },
         RWSelectionMode::Subsection, 0},
        {"another subsection", [&] { selection->SelectSubsection(header, errorInfo, status); },
         RWSelectionMode::Subsection, 1},
        {"deselecting it", [&] { selection->DeselectSubsection(errorInfo, status); }, RWSelectionMode::None, 1},
        {"deselecting nothing", [&] { selection->DeselectSubsection(errorInfo, status); }, RWSelectionMode::None, 0},
        {"a field", [&] { Click(a, false); }, RWSelectionMode::Fields, 1},
        {"clearing quietly", [&] { selection->ClearSelection(errorInfo, status); }, RWSelectionMode::None, 0},
        {"clearing", [&] { selection->Clear(errorInfo, status); }, RWSelectionMode::None, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(EventsOf(step.act), step.events);
        EXPECT_EQ(status, RWStatus::Done);
        EXPECT_EQ(selection->Mode(), step.mode);
        ExpectStatesMatchTheSelection();
    }
    EXPECT_EQ(selection->SelectedSubsection(), nullptr);
    // A null subsection is refused with Failed; leaving subsection mode goes through
    // DeselectSubsection instead.
    selection->SelectSubsection(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
}

TEST_F(LayoutSelection, RemovingFieldsEndsFieldModeWithTheLast) {
    const std::string a = AddText(*detail), b = AddText(*detail), c = AddText(*header);
    ASSERT_EQ(Pick({a, b}), RWStatus::Done);
    struct Step {
        const char* name;
        std::string id;
        RWStatus status;
        Ids selected;
        RWSelectionMode mode;
        int events;
    };
    // Within field mode a known field that is not selected still answers Done and sends an event,
    // though the set stays {a, b}. An ID without a field fails silently, and once b is gone and
    // the mode is None, the same call for c answers Done with no event.
    const std::vector<Step> steps = {
        {"a field not selected", c, RWStatus::Done, {a, b}, RWSelectionMode::Fields, 1},
        {"no field at all", "R9999", RWStatus::Failed, {a, b}, RWSelectionMode::Fields, 0},
        {"one of two", a, RWStatus::Done, {b}, RWSelectionMode::Fields, 1},
        {"the last", b, RWStatus::Done, {}, RWSelectionMode::None, 1},
        {"outside field mode", c, RWStatus::Done, {}, RWSelectionMode::None, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(EventsOf([&] { selection->RemoveFromSelectedFields(step.id, errorInfo, status); }), step.events);
        EXPECT_EQ(status, step.status);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(selection->Mode(), step.mode);
        ExpectStatesMatchTheSelection();
    }
}

TEST_F(LayoutSelection, TheFieldStoreDeselectsARemovedField) {
    int32_t row = -1;
    ASSERT_EQ(detail->Fields()->AddText("gone", 0, 0, 1, 1, row, errorInfo), RWStatus::Done);
    // The ID has to be read while the row still exists, since the row is removed below.
    const std::string gone = detail->Fields()->Data()->ID(row);
    const std::string kept = AddText(*detail);
    ASSERT_EQ(Pick({gone, kept}), RWStatus::Done);
    // The removal goes to the field store and not to the selection, so the one event shows that
    // the store passes the removal on.
    EXPECT_EQ(EventsOf([&] { EXPECT_EQ(detail->Fields()->Remove(row, true, errorInfo), RWStatus::Done); }), 1);
    EXPECT_EQ(Selected(), (Ids{kept}));
    ExpectStatesMatchTheSelection();
}

TEST_F(LayoutSelection, HidingASectionGivesUpItsSelectedFieldsOnce) {
    const std::string a = AddText(*detail), b = AddText(*detail), c = AddText(*header);
    // The header field c sits between the two detail fields, so the fields to drop are not
    // neighbours in the set. Both must still leave in a single notification.
    ASSERT_EQ(Pick({a, c, b}), RWStatus::Done);
    EXPECT_EQ(EventsOf([&] { layout->Body()->Detail()->SetVisible(false); }), 1);
    EXPECT_EQ(Selected(), (Ids{c}));
    // State is 0 for a field outside the selection and 1 for one in it; the hidden fields must be
    // reset although they still exist.
    EXPECT_EQ(Field(a)->State(), 0);
    EXPECT_EQ(Field(b)->State(), 0);
    EXPECT_EQ(Field(c)->State(), 1);
}

TEST_F(LayoutSelection, BoundsSpanTheSelectedFields) {
    const std::string a = AddText(*detail, 0.5, 0.25, 1.0, 0.5);
    const std::string c = AddText(*header, 2.0, 0.0, 0.5, 2.0);
    const auto bounds = [&] {
        return std::vector<double>{selection->SelectionLeft(), selection->SelectionTop(), selection->SelectionRight(),
                                   selection->SelectionBottom()};
    };
    EXPECT_EQ(bounds(), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));  // nothing selected
    ASSERT_EQ(Pick({a, c}), RWStatus::Done);
    // Field a spans 0.5 to 1.5 across and 0.25 to 0.75 down, field c 2.0 to 2.5 and 0.0 to 2.0,
    // which gives left 0.5, top 0.0, right 2.5 and bottom 2.0. Positions count within each field's
    // own subsection: the header's height is not added to a.
    EXPECT_EQ(bounds(), (std::vector<double>{0.5, 0.0, 2.5, 2.0}));
    selection->SelectSubsection(detail, errorInfo, status);
    EXPECT_EQ(bounds(), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
    selection->SelectAll(errorInfo, status);
    ASSERT_EQ(detail->Fields()->Remove(0, true, errorInfo), RWStatus::Done);
    ASSERT_EQ(header->Fields()->Remove(0, true, errorInfo), RWStatus::Done);
    // Selecting all again, now that both fields are gone, enters field mode with an empty set, the
    // case that reads -1.
    selection->SelectAll(errorInfo, status);
    EXPECT_EQ(bounds(), (std::vector<double>{-1.0, -1.0, -1.0, -1.0}));  // field mode, no field
}

// What a property change reaches in each mode.
TEST_F(LayoutSelection, PropertiesFollowTheMode) {
    constexpr int32_t kBackColor = 2, kAllowToggle = 0, kText = 146;
    const std::string a = AddText(*detail);
    // The opposite of the current value, so that the document case has a change to show.
    const Variant toggled(!document->Properties()->AllowCondFormattingToggle());
    struct Case {
        const char* name;
        std::function<void()> select;
        int32_t property;
        Variant value;
        bool canShow;
        RWStatus status;
        std::function<Variant()> read;
    };
    // The read function names the object to watch: the one that should change, or one that must
    // stay as it was. Failed means that the mode has nothing to take a property; a selected object
    // that lacks the property answers Done and is left alone.
    const std::vector<Case> cases = {
        {"nothing", [&] { selection->Clear(errorInfo, status); }, kBackColor, Variant(12345), false, RWStatus::Failed,
         [&] { return Variant(Field(a)->BackColor()); }},
        {"the layout", [&] { selection->SelectLayout(errorInfo, status); }, kBackColor, Variant(12345), false,
         RWStatus::Failed, [&] { return Variant(Field(a)->BackColor()); }},
        {"the document", [&] { selection->SelectDocument(errorInfo, status); }, kAllowToggle, toggled, true,
         RWStatus::Done, [&] { return Variant(document->Properties()->AllowCondFormattingToggle()); }},
        {"a field", [&] { Click(a, false); }, kBackColor, Variant(12345), true, RWStatus::Done,
         [&] { return Variant(Field(a)->BackColor()); }},
        {"a field, a property it lacks", [&] { Click(a, false); }, kAllowToggle, Variant(false), false,
         RWStatus::Done, [&] { return Variant(document->Properties()->AllowCondFormattingToggle()); }},
        {"a subsection", [&] { selection->SelectSubsection(detail, errorInfo, status); }, kBackColor, Variant(12345),
         true, RWStatus::Done, [&] { return Variant(detail->BackColor()); }},
        {"a subsection, a field property", [&] { selection->SelectSubsection(detail, errorInfo, status); }, kText,
         Variant("x"), false, RWStatus::Done, [&] { return Variant(detail->BackColor()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        EXPECT_EQ(selection->CanShowProperty(c.property, 1), c.canShow);
        const Variant before = c.read();
        selection->ChangeProperty(c.property, c.value, errorInfo, status);
        EXPECT_EQ(status, c.status);
        // CanShowProperty2 is asked after the change because it also hands back the current value,
        // which must then be the new one.
        Variant value;
        EXPECT_EQ(selection->CanShowProperty2(c.property, 1, value), c.canShow);
        if (c.status == RWStatus::Failed || !c.canShow) {
            EXPECT_EQ(c.read(), before);
        } else {
            // Comparing as text checks the value without requiring both variants to hold the same
            // type.
            EXPECT_EQ(c.read().ToString(), c.value.ToString());
            EXPECT_EQ(value.ToString(), c.value.ToString());
        }
    }
}

TEST_F(LayoutSelection, APropertyListGoesToWhatIsSelected) {
    const std::string a = AddText(*detail), b = AddText(*detail);
    auto values = std::make_shared<CRWPropValues>();
    values->Add(2, Variant(42), errorInfo, status);
    // Layout mode refuses the list, and the same list object then serves for the two fields, so
    // the first attempt must not use it up.
    selection->SelectLayout(errorInfo, status);
    selection->ChangeProperties(values, "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_EQ(Pick({a, b}), RWStatus::Done);
    selection->ChangeProperties(values, "", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(Field(a)->BackColor(), 42);
    EXPECT_EQ(Field(b)->BackColor(), 42);
}

TEST_F(LayoutSelection, ThePayloadNamesItsKindAndDocument) {
    const std::string a = AddText(*detail);
    selection->SelectDocument(errorInfo, status);
    // Document mode has no payload: the call fails and leaves an empty buffer.
    EXPECT_EQ(Payload(), "");
    EXPECT_EQ(status, RWStatus::Failed);

    ASSERT_EQ(Click(a, false), RWStatus::Done);
    const std::string fields = Payload();
    EXPECT_EQ(status, RWStatus::Done);
    const std::string start = "<eO aRW=\"3\" aDID=\"" + DefinitionID() + "\"><eF aID=\"" + a + "\"";
    // Only the start and the end are compared, which leaves the field's other attributes and
    // content free to change. The aRW attribute tells the kinds apart: 3 for fields here, 16 for a
    // subsection below.
    EXPECT_EQ(fields.substr(0, start.size()), start);
    EXPECT_EQ(fields.substr(fields.size() - 10), "</eF></eO>");

    selection->SelectSubsection(detail, errorInfo, status);
    const std::string strip = Payload();
    EXPECT_EQ(status, RWStatus::Done);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(strip.rfind("<eO aRW=\"16\" aDID=\"" + DefinitionID() + "\"><eSu", 0), 0u);
    EXPECT_EQ(strip.substr(strip.size() - 5), "</eO>");
}

// Every path keeps each field's state in step with the set, whatever the order of the calls.
TEST_F(LayoutSelection, StatesFollowTheSetThroughAnyMix) {
    const std::string a = AddText(*detail), b = AddText(*detail), c = AddText(*header);
    const auto stack = AddStack(*detail, 2);
    const std::string p = AddText(*PanelOf(*stack)->Fields());
    int32_t row = -1;
    ASSERT_EQ(header->Fields()->AddText("gone", 0, 0, 1, 1, row, errorInfo), RWStatus::Done);
    const std::string gone = header->Fields()->Data()->ID(row);
    // The actions cross the paths that can upset the states: a selected field is removed from its
    // store, a panel selection meets a click that may not join, and the header is hidden while its
    // field c is selected. The header stays hidden afterwards, so the later steps use detail
    // fields only. Statuses are not checked here.
    const std::vector<std::function<void()>> steps = {
        [&] { Click(a, false); },
        [&] { Click(c, true); },
        [&] { Click(gone, true); },
        [&] { Click(PanelOf(*stack, 2)->ID(), true); },
        [&] { header->Fields()->Remove(row, true, errorInfo); },
        [&] { Pick({p}); },
        [&] { Click(b, true); },
        [&] { selection->SelectAll(errorInfo, status); },
        [&] { selection->RemoveFromSelectedFields(a, errorInfo, status); },
        [&] { layout->ReportHeader()->SetVisible(false); },
        [&] { selection->SelectSubsection(detail, errorInfo, status); },
        [&] { Pick({a, b, stack->ID()}); },
        [&] { selection->SelectDocument(errorInfo, status); },
        [&] { Click(p, false); },
        [&] { selection->Clear(errorInfo, status); },
    };
    for (size_t step = 0; step < steps.size(); ++step) {
        SCOPED_TRACE(step);
        steps[step]();
        ExpectStatesMatchTheSelection();
    }
}

// The host may keep the selected set past the selection's end: the record tables a walk
// remembered in it are let go of then, not kept alive with the set.
TEST_F(LayoutSelection, AnEndedSelectionsSetForgetsTheRecordTablesItsWalksFound) {
    selection->SelectFields(ListOf({AddText(*header), AddText(*detail)}), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    selection->SelectionLeft();  // a walk: every field's row is noted
    // Holding the shared set here keeps it alive past Terminate, as a host might.
    const auto kept = selection->SelectedFields();
    ASSERT_TRUE(kept);
    uint32_t kinds = 0;
    // This must succeed first; otherwise the failure expected after Terminate would prove nothing.
    ASSERT_TRUE(kept->Rows().Kinds(*document->Storage(), kept->Count(), kinds));

    selection->Terminate(TerminateMode::WholeDocument);
    EXPECT_FALSE(kept->Rows().Kinds(*document->Storage(), kept->Count(), kinds));
}

}  // namespace
}  // namespace rw
