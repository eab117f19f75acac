/*
 * Drives a document through its host faces and checks, route by route, which events an observer
 * hears and which objects they name. Routes builds a table of named steps; each take makes its
 * edit and answers the lines expected, while the recorder registered in SetUp collects what was
 * announced. The one test compares the two after each route. The routes run in table order on the
 * same document and share its undo stack, the recorder and levelsMade, so the edits of one are
 * still there for the next.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reportwriting/IZEPObservable.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/RWEditCommand.h"
#include "support/AnnouncedObjects.h"
#include "support/HostDocument.h"
#include "support/ScopedPicker.h"

namespace rw::test {
namespace {

using Lines = std::vector<std::string>;

// Every route by which a document announces objects to a host that works through its faces alone:
// the edits, their undo and redo, and the dialogs that add. (The import has its own fixture:
// LayoutImport.)
class AnnouncedFaces : public HostDocument {
protected:
    void SetUp() override {
        // The attributes join the dataset before the base set-up runs, and the recorder registers
        // after it, so nothing the base set-up announces is recorded.
        for (const auto& attribute : attributes) sales->AddWorkingSetObject(attribute, attribute->Name());
        HostDocument::SetUp();
        face->Observable()->Register(recorder, 1);
        selection = QueryInterface<IZEPRWSelection>(face->Selection());
        ASSERT_TRUE(selection);
    }

    struct Route {
        const char* name;
        // Prepares, forgets what was heard so far, takes the route and answers what the host
        // must hear of it.
        std::function<Lines()> take;
    };

    void Forget() { recorder->heard.clear(); }
    void Undo() { face->UndoStack()->Undo(1); }
    void Redo() { face->UndoStack()->Redo(1); }
    // The event heard when `id`'s removal is undone, the removal made by `remove`.
    Lines RemovalUndone(const std::string& event, const std::string& id,
                        const std::function<void(const std::string&)>& remove) {
        remove(id);
        // Drops the removal's own events, and those of an object the caller made just to get its
        // ID, so that only the undo is heard.
        Forget();
        Undo();
        return {event + " " + id};
    }
    // The event heard when the step that added `id` is undone and redone.
    Lines AdditionRedone(const std::string& event, const std::string& id) {
        // The caller's addition has to be the last undo step; computing the argument `id` made it.
        // The redo must bring the object back under the same ID, because the expected line uses
        // the one from before the undo.
        Undo();
        Forget();
        Redo();
        return {event + " " + id};
    }
    // Selects the text and the shape; the line of an event naming both.
    std::string SelectTwo() {
        selection->SelectField(text->FieldInfo(), false);
        selection->SelectField(shape->FieldInfo(), true);
        Forget();
        // One event must name both fields, the text before the shape; two events of one field each
        // would not match.
        return "ChangeFieldsProps " + IDOf(text) + " " + shape->FieldInfo()->ID();
    }
    static std::string IDOf(const std::shared_ptr<IZEPRWFieldText>& field) { return field->FieldInfo()->ID(); }
    std::shared_ptr<IZEPRWFieldText> NewText() { return fields->AddText("New", 0.1, 1.2, 1.0, 0.2); }
    // A level on an attribute no level groups by yet.
    std::shared_ptr<IZEPRWGroup> NewLevel() { return layout->Groups()->Add(sales->ID(), attributes.at(levelsMade++)); }
    std::shared_ptr<IZEPRWSubsection> NewStrip() { return detail->Subsections()->Add(); }
    Lines StripIDs() {
        Lines ids;
        const auto walk = detail->Subsections()->GetIterator();
        while (walk->MoveNext()) ids.push_back(QueryInterface<IZEPRWSubsection>(walk->Current())->ID());
        return ids;
    }

    std::vector<Route> Routes() {
        return {
            {"a dataset added", [&] { return Lines{"AddDatasets " + datasets->Add(costs)->ID()}; }},
            {"a dataset picked in the dialog", [&] { return Lines{"AddDatasets " + datasets->AddSelect()->ID()}; }},
            {"a field added", [&] { return Lines{"AddFields " + IDOf(NewText())}; }},
            {"a field's removal undone",
             [&] {
                 // Later routes change the text again through the same face, so they rely on this
                 // undo to put it back.
                 return RemovalUndone("AddFields", IDOf(text), [&](const std::string& id) { fields->Remove(id); });
             }},
            {"a field's addition redone", [&] { return AdditionRedone("AddFields", IDOf(NewText())); }},
            {"a panel inserted", [&] { return Lines{"AddFields " + stack->Panels()->Insert(2)->FieldInfo()->ID()}; }},
            {"a field's property",
             [&] {
                 text->FieldInfo()->SetWidth(1.5);
                 return Lines{"ChangeFieldsProps " + IDOf(text)};
             }},
            {"a field's property undone and redone",
             [&] {
                 line->FieldInfo()->SetWidth(1.5);
                 // The change itself is forgotten; the undo and the redo must then each announce
                 // the field once, which makes two equal lines.
                 Forget();
                 Undo();
                 Redo();
                 const std::string id = line->FieldInfo()->ID();
                 return Lines{"ChangeFieldsProps " + id, "ChangeFieldsProps " + id};
             }},
            {"the selected fields' property",
             [&] {
                 const std::string both = SelectTwo();
                 selection->SelectedFields()->ChangeProperty(static_cast<int32_t>(RWPropertyID::Width), Variant(1.25));
                 return Lines{both};
             }},
            {"the selected fields nudged",
             [&] {
                 const std::string both = SelectTwo();
                 selection->Nudge(true, 0.1);
                 return Lines{both};
             }},
            {"a level added", [&] { return Lines{"AddGroups " + NewLevel()->ID()}; }},
            {"a level added inside another",
             [&] {
                 const auto inner = layout->Groups()->Add2(sales->ID(), attributes.at(levelsMade++), level->ID(), 1);
                 return Lines{"AddGroups " + inner->ID()};
             }},
            {"a level's removal undone",
             [&] {
                 return RemovalUndone("AddGroups", NewLevel()->ID(),
                                      [&](const std::string& id) { layout->Groups()->Remove(id, Variant()); });
             }},
            {"a level's addition redone", [&] { return AdditionRedone("AddGroups", NewLevel()->ID()); }},
            {"a strip added", [&] { return Lines{"AddSubsections " + NewStrip()->ID()}; }},
            {"a strip added after another",
             [&] { return Lines{"AddSubsections " + detail->Subsections()->AddAfter(strip->ID())->ID()}; }},
            {"the edit command that adds a strip",
             [&] {
                 selection->SelectSubsection(strip);
                 // The new strip's ID is found by comparing the IDs before and after the command.
                 // With S1 and S2 before and S1, S3, S2 after, the only line is "AddSubsections
                 // S3".
                 const Lines before = StripIDs();
                 Forget();
                 selection->ExecuteEditCmd(RWEditCommand::AddSubsectionAfter, Variant());
                 Lines added;
                 for (const std::string& id : StripIDs()) {
                     if (std::find(before.begin(), before.end(), id) != before.end()) continue;
                     added.push_back("AddSubsections " + id);
                 }
                 return added;
             }},
            {"a strip's removal undone",
             [&] {
                 return RemovalUndone("AddSubsections", NewStrip()->ID(),
                                      [&](const std::string& id) { detail->Subsections()->Remove(id); });
             }},
            {"a strip's addition redone", [&] { return AdditionRedone("AddSubsections", NewStrip()->ID()); }},
        };
    }

    std::shared_ptr<server::CReport> costs = builder.AddReport("Costs");
    std::shared_ptr<server::CReport> stock = builder.AddReport("Stock");
    // Four routes take one attribute each, at levelsMade 0 to 3, which uses up the list exactly. A
    // further route that adds a level needs another attribute here, or at() throws
    // std::out_of_range.
    std::vector<std::shared_ptr<server::CAttribute>> attributes{
        builder.AddAttribute("City"), builder.AddAttribute("Store"), builder.AddAttribute("Product"),
        builder.AddAttribute("Month")};
    size_t levelsMade = 0;
    std::shared_ptr<IZEPRWSelection> selection;
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    // The dialog route gets `stock` while the direct one adds `costs`, so the two add different
    // reports. Declared after `stock`, the picker is destroyed before it.
    ScopedComponent picker = ScopedPicker([this] { return stock; });
};

// Each object an event hands the host answers its kind's host interface and is the object the
// document gives the host for its ID; a field collection walks fields the document finds.
TEST_F(AnnouncedFaces, EveryRouteHandsTheHostItsOwnFaces) {
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.name);
        // Some routes never call Forget themselves; without this, events of the route before would
        // count against them.
        Forget();
        // This stays a statement of its own: take makes the edit that fills `heard`, and the order
        // in which a call's arguments are evaluated is not fixed.
        const Lines expected = route.take();
        EXPECT_EQ(test::AnnouncedObjects(*face, recorder->heard), expected);
    }
}

}  // namespace
}  // namespace rw::test
