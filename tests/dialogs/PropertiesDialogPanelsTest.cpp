/*
 * Tests the Panels tab of the properties dialog, where a selected panel stack is shown as an XML
 * list and an edited list is applied back to the stack. The first fixture works on the tab alone:
 * it fills the dialog item with InitializePanelsTab, puts a list in as the user would, and applies
 * it with UpdatePanels. The second fixture runs RWShowPropertiesDialog with a scripted dialog, so
 * undo steps, captions and saving come into play. Both start from a selected stack with panels A,
 * B and C, and judge the outcome by names, current panel, removal events and traced moves. The
 * selection has to be set before a show, since the tab works on the selected field.
 */
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "dialogs/modRWPropertiesDlgPanelsTab.h"
#include "editing/SelectionFixture.h"
#include "fields/CRWFieldsData.h"
#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/INameValueList.h"
#include "reportwriting/IUndoManager.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/RecordingLogger.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWDocumentEvent.h"

namespace rw {
namespace {

// The dialog item that carries the panel list as text, both when the tab is filled and when the
// user's edit is read.
constexpr int32_t kPanelsItem = 71;

// One entry of an edited list: the panel by its letter (its ID is written), "" for a new panel, or
// any other text written as the ID as it stands.
struct Entry {
    std::string panel;
    // Written to ISCURRENT as it stands, so a case can pass "-1", "tRUE" or an invalid word such
    // as "maybe".
    std::string current;
    // Goes into the XML unescaped, so a name given here must hold no quote, ampersand or angle
    // bracket.
    std::string name;
};

// A selected stack of three panels named A (current), B and C in the detail strip, and the panel
// tab of a dialog of the test's own.
class PanelsTab : public test::Selecting {
protected:
    void SetUp() override {
        Selecting::SetUp();
        // The recording logger has to be in place before the panel operations run, because Moves()
        // counts lines that they trace.
        RWRuntime::Current()->Logger() = logger;
        MakeStack();
    }

    // A new stack A (current), B, C, selected, with nothing heard or traced yet.
    void MakeStack() {
        // Assigning the members anew lets a test call this again per case. idOf then points to the
        // newest A, B and C, while letterOf also keeps the IDs of earlier stacks.
        stack = AddStack(*detail, 3);
        // A fatal assertion leaves only this function, not the calling test, and it needs a void
        // return type.
        ASSERT_TRUE(stack);
        panels = stack->Panels();
        for (int32_t position = 1; position <= 3; ++position) {
            const auto panel = PanelOf(*stack, position);
            // Positions count from 1, so position 2 gives 'A' + 1, which is "B".
            const std::string letter(1, static_cast<char>('A' + position - 1));
            panel->AsIRWField().SetName(letter);
            idOf[letter] = panel->ID();
            letterOf[panel->ID()] = letter;
        }
        // The cases count on A being current at the start: a list that marks no panel as current
        // is judged against this state.
        ASSERT_EQ(panels->SetCurrent(PanelOf(*stack, 1), errorInfo), RWStatus::Done);
        Select(stack);
        // Building and naming the stack may leave events and trace lines behind; they are dropped
        // last so that Removed() and Moves() see only what a test does.
        recorder->heard.clear();
        logger->lines.clear();
    }

    void Select(const std::shared_ptr<IRWField>& field) {
        selection->SelectField(field, false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    std::string Fill() {
        // Non-fatal checks, because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_EQ(InitializePanelsTab(show, errorInfo), RWStatus::Done);
        EXPECT_EQ(dialog->Shown(kPanelsItem)->State(), propertiesitemstate::Value);
        return dialog->Shown(kPanelsItem)->Value().ToString();
    }
    // Plays the user who typed `list` into the tab's item.
    RWStatus Apply(const std::string& list) {
        // A test may apply a list without calling Fill() first. The item is then given an empty
        // value, so that there is a filled item for the user's choice to replace.
        if (!dialog->Filled(kPanelsItem)) {
            InitializeItem(*dialog->Shown(kPanelsItem), propertiesitemstate::Value, Variant(std::string()), errorInfo);
        }
        dialog->Shown(kPanelsItem)->Choose(propertiesitemstate::Value, Variant(list));
        // Cleared so that an error seen afterwards can only come from UpdatePanels.
        errorInfo.reset();
        return UpdatePanels(show, errorInfo);
    }

    // With `nested` the entries sit one level deeper, inside a GROUP element. Without entries the
    // result is an empty PANELS element, which is a valid list that removes the panels, unlike
    // empty text, which is refused.
    std::string List(const std::vector<Entry>& entries, bool nested = false) {
        std::string text = nested ? "<PANELS><GROUP>" : "<PANELS>";
        for (const auto& entry : entries) {
            // Only the letters A, B and C are known here. An empty string or a real ID is not
            // found and is written unchanged, so "" yields an empty ID, the mark of a new panel.
            const auto known = idOf.find(entry.panel);
            text += "<PANEL ID=\"" + (known == idOf.end() ? entry.panel : known->second) + "\" ISCURRENT=\"" +
                    entry.current + "\" NAME=\"" + entry.name + "\"/>";
        }
        return text + (nested ? "</GROUP></PANELS>" : "</PANELS>");
    }

    // The panels' names in stack order, and the current panel's.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int32_t position = 1; position <= panels->Count(); ++position) {
            names.push_back(PanelOf(*stack, position)->AsIRWField().Name());
        }
        return names;
    }
    // Gives an empty string when no panel is current, as in a stack that has lost its panels.
    std::string CurrentName() {
        const auto current = panels->Current();
        return current ? current->AsIRWField().Name() : std::string();
    }
    // The letters of the panels removed, in the order they went.
    std::vector<std::string> Removed() {
        std::vector<std::string> removed;
        for (const auto& heard : recorder->heard) {
            // Other events are skipped; one removal event can carry several IDs, counted from 1.
            // An ID that was never recorded in letterOf comes out as an empty string and so still
            // shows in a comparison.
            if (heard.id != static_cast<int32_t>(RWDocumentEvent::RemoveFields)) continue;
            const auto ids = QueryInterface<IIdList>(heard.params->Item("IDs").ToObject());
            for (int32_t index = 1; index <= ids->Count(); ++index) removed.push_back(letterOf[ids->Item(index)]);
        }
        return removed;
    }
    int Moves() const {
        int moves = 0;
        // The comparison yields 0 or 1, so each matching trace line adds one. The count depends on
        // the exact wording that the panel collection traces on entering Move.
        for (const auto& line : logger->lines) moves += line.find("[CRWPanels][Move] Function Enter") != std::string::npos;
        return moves;
    }
    std::string StackXML() {
        CRWStringConcatenator xml;
        EXPECT_EQ(panels->SaveToXML(xml, errorInfo), RWStatus::Done);
        return xml.GetString();
    }

    std::shared_ptr<CRWFieldPanelStack> stack;
    std::shared_ptr<CRWPanels> panels;
    std::map<std::string, std::string> idOf;
    std::map<std::string, std::string> letterOf;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<CPropertiesDialog> dialog = std::make_shared<CPropertiesDialog>();
    // Uses `dialog`, so it must stay declared after it: members are initialised in declaration
    // order.
    PropertiesDialogShow show{document, dialog};
};

TEST_F(PanelsTab, TheListNamesEachPanelInOrderAndMarksTheCurrentOne) {
    ASSERT_EQ(panels->Remove(3, errorInfo), RWStatus::Done);
    // Names A as current again, so the expected text does not depend on what the removal did to
    // the current panel.
    ASSERT_EQ(panels->SetCurrent(PanelOf(*stack, 1), errorInfo), RWStatus::Done);
    EXPECT_EQ(Fill(), "<PANELS><PANEL ID=\"" + idOf["A"] + "\" ISCURRENT=\"True\" NAME=\"A\"/><PANEL ID=\"" + idOf["B"] +
                          "\" ISCURRENT=\"False\" NAME=\"B\"/></PANELS>");
    ASSERT_EQ(panels->Remove(2, errorInfo), RWStatus::Done);
    ASSERT_EQ(panels->Remove(1, errorInfo), RWStatus::Done);
    // A stack without panels is shown as empty text, not as an empty PANELS element.
    EXPECT_EQ(Fill(), "");
}

TEST_F(PanelsTab, NamesAreWrittenEscapedAndReadBackUnchanged) {
    // A quote cannot be typed into a name, yet a stored file may hold one.
    const std::string name = "a&b<c>d\"e\tf\ng";
    // Written straight to the data row instead of through the field's SetName, which gets the
    // quote into the name.
    panels->Data()->SetName(PanelOf(*stack, 2)->RowIndex(), name);
    const std::string list = Fill();
    // The special characters must come out as decimal references, for example 38 for the ampersand
    // and 10 for the line feed. The tab and line feed need this too: an XML parser turns a literal
    // one inside an attribute into a space, and the name would not read back the same.
    EXPECT_NE(list.find("NAME=\"a&#38;b&#60;c&#62;d&#34;e&#9;f&#10;g\""), std::string::npos) << list;
    const int32_t undoSteps = document->UndoStack()->UndoCount();
    ASSERT_EQ(Apply(list), RWStatus::Done);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", name, "C"}));
    // Applying a list that equals the present state must leave no trace: no undo step and no move.
    EXPECT_EQ(document->UndoStack()->UndoCount(), undoSteps);
    EXPECT_EQ(Moves(), 0);
}

TEST_F(PanelsTab, TheEditedListReordersRenamesAddsAndRemovesPanels) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<std::string> names;
        std::string current;
        // Expected calls of Move. Positions are settled from the front, and a panel that already
        // stands in place is not moved. For C, B, A over A, B, C: C moves to 1 giving C, A, B,
        // then B moves to 2 giving C, B, A, and A is in place, so 2 moves.
        int moves;
        // Panels left out of the list go after the ordering, from the end. With A, C wanted, C
        // moves to 2 giving A, C, B, and then B is removed, hence one move although the order of
        // the kept panels is unchanged.
        std::vector<std::string> removed;
        bool nested = false;
    };
    // On the current panel: a new panel takes over when it is added, even if its entry says False,
    // and a later entry marked true takes over again. So A true followed by a new N ends with N
    // current, while N followed by B true ends with B.
    const std::vector<Case> cases{
        {"swapped: B moves, A then stands in place", {{"B", "False", "B"}, {"A", "True", "A"}, {"C", "False", "C"}},
         {"B", "A", "C"}, "A", 1, {}},
        {"a new panel is current", {{"A", "True", "A"}, {"", "False", "N"}, {"B", "False", "B"}, {"C", "False", "C"}},
         {"A", "N", "B", "C"}, "N", 0, {}},
        {"unless a later entry is", {{"", "False", "N"}, {"A", "False", "A"}, {"B", "True", "B"}, {"C", "False", "C"}},
         {"N", "A", "B", "C"}, "B", 0, {}},
        {"last entry dropped", {{"A", "True", "A"}, {"B", "False", "B"}}, {"A", "B"}, "A", 0, {"C"}},
        {"middle entry dropped", {{"A", "True", "A"}, {"C", "False", "C"}}, {"A", "C"}, "A", 1, {"B"}},
        {"the current panel dropped: its neighbour", {{"B", "False", "B"}, {"C", "False", "C"}}, {"B", "C"}, "C", 2,
         {"A"}},
        {"no entries: all go, the last first", {}, {}, "", 0, {"C", "B", "A"}},
        {"all renamed, the last first and current", {{"C", "True", "Z"}, {"A", "False", "X"}, {"B", "False", "Y"}},
         {"Z", "X", "Y"}, "Z", 1, {}},
        {"Booleans in any case or as numbers; the last true wins",
         {{"A", "-1", "A"}, {"B", "tRUE", "B"}, {"C", "0", "C"}}, {"A", "B", "C"}, "B", 0, {}},
        {"entries at any depth", {{"C", "FALSE", "C"}, {"B", "false", "B"}, {"A", "1", "A"}}, {"C", "B", "A"}, "A", 2,
         {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case edits the panels, so each needs a fresh A, B, C and empty records.
        MakeStack();
        ASSERT_EQ(Apply(List(c.entries, c.nested)), RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(CurrentName(), c.current);
        EXPECT_EQ(Moves(), c.moves);
        EXPECT_EQ(Removed(), c.removed);
    }
}

TEST_F(PanelsTab, AListThatDoesNotCheckOutChangesNothing) {
    // A field of another stack, a field of no stack, and a panel that was removed.
    const auto other = AddStack(*detail, 1);
    const std::string otherPanel = PanelOf(*other, 1)->ID();
    const std::string text = AddText(*detail);
    std::shared_ptr<CRWFieldPanel> gone;
    // Creates a panel at position 4 and removes it again, which leaves an ID that was once valid
    // in this very stack.
    ASSERT_EQ(panels->Insert(4, gone, errorInfo), RWStatus::Done);
    const std::string goneID = gone->ID();
    ASSERT_EQ(panels->Remove(4, errorInfo), RWStatus::Done);
    // B is made current because most lists below mark A or C as current, or none. A list applied
    // in part would then show in CurrentName().
    ASSERT_EQ(panels->SetCurrent(PanelOf(*stack, 2), errorInfo), RWStatus::Done);
    Select(stack);

    // The saved XML also catches changes that the names and the current panel would not show.
    const std::string before = StackXML();
    const int32_t undoSteps = document->UndoStack()->UndoCount();
    recorder->heard.clear();
    logger->lines.clear();
    // A valid entry that would rename A. Placed ahead of a faulty entry, it shows that the whole
    // list is checked before the first change is made.
    const std::string renameA = "<PANEL ID=\"" + idOf["A"] + "\" ISCURRENT=\"True\" NAME=\"Renamed\"/>";
    struct Case {
        const char* what;
        std::string list;
        std::string entry;  // what the error names; empty for text that is no XML
    };
    const std::vector<Case> cases{
        {"empty text", "", ""},
        {"not XML", "<PANELS><PANEL ID=", ""},
        {"no NAME", "<PANELS>" + renameA + "<PANEL ID=\"\" ISCURRENT=\"False\"/></PANELS>", "entry 2 has no NAME"},
        {"no ID", "<PANELS><PANEL ISCURRENT=\"False\" NAME=\"x\"/></PANELS>", "entry 1 has no ID"},
        {"no ISCURRENT", "<PANELS>" + renameA + "<PANEL ID=\"\" NAME=\"x\"/></PANELS>", "entry 2 has no ISCURRENT"},
        {"ISCURRENT maybe", List({{"A", "False", "A"}, {"", "maybe", "N"}}), "entry 2 has ISCURRENT"},
        {"a panel of another stack", List({{"A", "True", "Renamed"}, {otherPanel, "False", "x"}}), "entry 2 names"},
        {"a field of no stack", List({{text, "False", "x"}}), "entry 1 names"},
        {"the stack itself", List({{stack->ID(), "False", "x"}}), "entry 1 names"},
        {"a removed panel", List({{"B", "True", "B"}, {goneID, "False", "x"}}), "entry 2 names"},
        {"the same panel twice", List({{"C", "True", "C"}, {"A", "False", "A"}, {"C", "False", "C"}}),
         "entry 3 names"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Apply(c.list), RWStatus::Failed);
        ASSERT_TRUE(errorInfo);
        // Searching for an empty string succeeds at position 0, so for text that is no XML only
        // the presence of an error is tested, not its wording.
        EXPECT_NE(errorInfo->Description().find(c.entry), std::string::npos) << errorInfo->Description();
        EXPECT_EQ(StackXML(), before);
        EXPECT_EQ(CurrentName(), "B");
        EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(document->UndoStack()->UndoCount(), undoSteps);
        EXPECT_TRUE(recorder->heard.empty());
        EXPECT_EQ(Moves(), 0);
    }
}

TEST_F(PanelsTab, OnlyAPanelStackHasAPanelList) {
    // Selects a text field in place of the stack that SetUp selected.
    Select(Field(AddText(*detail)));
    EXPECT_EQ(InitializePanelsTab(show, errorInfo), RWStatus::Failed);
    EXPECT_FALSE(dialog->Filled(kPanelsItem));
    // An empty list would remove every panel if it reached the stack, so the names below show that
    // it was refused.
    EXPECT_EQ(Apply(List({})), RWStatus::Failed);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
}

// The whole show over the selected stack, its user playing the Panels tab.
class PanelsShow : public PanelsTab {
protected:
    void SetUp() override {
        PanelsTab::SetUp();
        detail->SetHeight(4.0);  // room for the stack, so the edge check after the show adds no step
        // Building the stack may have recorded steps; the tests count from zero.
        document->UndoStack()->Clear();
    }
    // Shows the selection dialog whose user replaces the list with `edited` and accepts.
    RWStatus Show(const std::string& edited) {
        // `edited` is captured by value because the script is kept in a member and outlives this
        // call. It runs while the dialog is shown: it first notes the list the tab offered, then
        // replaces it, and returns 1 to accept.
        script = [this, edited](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
            filled = shown.Shown(kPanelsItem)->Value().ToString();
            shown.Shown(kPanelsItem)->Choose(propertiesitemstate::Value, Variant(edited));
            return 1;
        };
        errorInfo.reset();
        return RWShowPropertiesDialog(*document, "Edit panels", RWPropertiesDialogMode::Selection, errorInfo);
    }
    // The panels' names in order, the current one's, and each panel's field texts.
    struct Shape {
        std::vector<std::string> names;
        std::string current;
        std::vector<std::string> texts;
        // Compares names, current panel and texts together, so one EXPECT_EQ covers the whole
        // stack.
        bool operator==(const Shape&) const = default;
        // Lets a failed comparison print readable shapes. Indexing `texts` with a position in
        // `names` relies on ShapeOf adding one element to both for each panel.
        friend std::ostream& operator<<(std::ostream& out, const Shape& shape) {
            for (size_t at = 0; at < shape.names.size(); ++at) out << shape.names[at] << "[" << shape.texts[at] << "] ";
            return out << "current " << shape.current;
        }
    };
    static Shape ShapeOf(CRWFieldPanelStack& of) {
        Shape shape;
        auto& list = *of.Panels();
        for (int32_t position = 1; position <= list.Count(); ++position) {
            const auto panel = list.ItemByIndex(position);
            shape.names.push_back(panel->AsIRWField().Name());
            const auto data = panel->Fields()->Data();
            std::string texts;
            // RecordCount() also covers rows that are not live, so those are filtered out. A panel
            // with the single text "in A" gives "in A;", and one without fields gives an empty
            // string.
            for (int32_t row = 0; row < data->RecordCount(); ++row)
                if (data->IsLiveRow(row)) texts += data->Text(row) + ";";
            shape.texts.push_back(texts);
        }
        const auto current = list.Current();
        shape.current = current ? current->AsIRWField().Name() : std::string();
        return shape;
    }
    // The stack as a new load of the saved document reads it from the server.
    Shape ReloadedShape() {
        // Saves the present state first, so the tests can call this after an undo as well as after
        // a redo.
        document->Save(errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done) << (errorInfo ? errorInfo->Description() : "");
        const auto again = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
        again->Load(session, banded.definition, false, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        const auto fields = again->Layouts()->ItemByIndex(1)->Body()->Detail()->Subsections()->ItemByIndex(1)->Fields();
        for (int32_t row = 0; row < fields->Data()->RecordCount(); ++row) {
            // The stack is matched by its COMKey, since the reloaded document holds objects of its
            // own. Rows count from 0 here, whereas layouts and subsections above count from 1.
            if (fields->Data()->COMKey(row) != stack->AsIRWField().COMKey()) continue;
            const auto reloaded = std::dynamic_pointer_cast<CRWFieldPanelStack>(fields->ItemByIndex(row));
            // A field with the same key that is no panel stack fails the cast, and the search goes
            // on.
            if (reloaded) return ShapeOf(*reloaded);
        }
        ADD_FAILURE() << "the reloaded document has no such stack";
        return {};
    }
    // The panels' IDs in order.
    std::vector<std::string> Order() {
        std::vector<std::string> order;
        for (int32_t position = 1; position <= panels->Count(); ++position) order.push_back(PanelOf(*stack, position)->ID());
        return order;
    }
    // Takes the first step the undo iterator gives, or an empty string when there is nothing to
    // undo.
    std::string LastCaption() {
        const auto steps = document->UndoStack()->GetUndoIterator();
        return steps->MoveNext() ? QueryInterface<IUndoStep>(steps->Current())->Caption() : std::string();
    }

    // Set by Show() before each dialog run and looked up only when the dialog calls it, so the
    // component below can be registered before a script exists.
    CPropertiesDialog::Script script;
    std::string filled;
    // Holds on to the dialog made last, so a test can still ask it which tabs were shown after the
    // show has returned.
    std::shared_ptr<CPropertiesDialog> shown;
    // Makes the code under test receive the scripted dialog when it creates its dialog component.
    // Being declared last, this member is destroyed first, before `script` and `shown`, which its
    // lambdas use.
    ScopedComponent dialogComponent{clsid::PropertiesDialog, [this] {
                                        shown = std::make_shared<CPropertiesDialog>(
                                            [this](CPropertiesDialog& d, int32_t& tabs, std::shared_ptr<ICallContext>& c) {
                                                return script(d, tabs, c);
                                            });
                                        return shown;
                                    }};
};

TEST_F(PanelsShow, AnAcceptedListIsOneUndoStepUnderTheCallersCaption) {
    const std::string unchanged = List({{"A", "True", "A"}, {"B", "False", "B"}, {"C", "False", "C"}});
    // Accepting the list as it was offered counts as nothing to do, which is neither success nor
    // failure, and adds no undo step.
    EXPECT_EQ(Show(unchanged), RWStatus::NotApplicable);
    EXPECT_NE(shown->ShownTabs() & propertiestab::Panels, 0);
    EXPECT_EQ(filled, unchanged);
    EXPECT_EQ(document->UndoStack()->UndoCount(), 0);

    // Renamed, the last made first and current, the middle one dropped.
    EXPECT_EQ(Show(List({{"C", "True", "Z"}, {"A", "False", "First"}})), RWStatus::Done);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "First"}));
    EXPECT_EQ(CurrentName(), "Z");
    EXPECT_EQ(Removed(), std::vector<std::string>{"B"});
    EXPECT_EQ(document->UndoStack()->UndoCount(), 1);
    EXPECT_EQ(LastCaption(), "Edit panels");
    // One undo gives back the order, the names, the dropped panel and the current one.
    document->UndoStack()->Undo(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(CurrentName(), "A");
    document->UndoStack()->Redo(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "First"}));
    EXPECT_EQ(CurrentName(), "Z");
}

// A list that adds panels and reorders them: one undo gives the stack back exactly and one redo the
// edited stack, each time on the server too. Each panel holds a field, so that a panel put back in
// the wrong place, or re-made empty, shows.
TEST_F(PanelsShow, AnAddedAndReorderedListIsUndoneAndRedoneWholeOnTheServerToo) {
    for (int32_t position = 1; position <= 3; ++position) {
        int32_t row = -1;
        // Each panel gets a text of its own, such as "in A", so its contents can be told apart
        // from those of the others.
        ASSERT_EQ(PanelOf(*stack, position)->Fields()->AddText("in " + PanelOf(*stack, position)->AsIRWField().Name(),
                                                               0.25, 0.25, 1, 0.5, row, errorInfo),
                  RWStatus::Done);
    }
    ASSERT_EQ(panels->SetCurrent(PanelOf(*stack, 2), errorInfo), RWStatus::Done);
    // The added texts and the change of current panel are setup, and must not count towards the
    // single step expected below.
    document->UndoStack()->Clear();
    const Shape before = ShapeOf(*stack);
    const std::vector<std::string> ids = Order();

    // The order grows from the front: C, A, B after the move, C, New, A, B after the first
    // insertion, C, New, B, A after moving B, and Last then goes in at 4. A ends at 5 and, as the
    // final entry marked true, takes the current mark back from the new panels.
    ASSERT_EQ(Show(List({{"C", "False", "C"}, {"", "False", "New"}, {"B", "False", "Renamed"}, {"", "False", "Last"},
                         {"A", "True", "A"}})),
              RWStatus::Done)
        << (errorInfo ? errorInfo->Description() : "");
    const Shape after = ShapeOf(*stack);
    EXPECT_EQ(after.names, (std::vector<std::string>{"C", "New", "Renamed", "Last", "A"}));
    EXPECT_EQ(after.current, "A");
    const std::vector<std::string> edited = Order();
    ASSERT_EQ(document->UndoStack()->UndoCount(), 1);

    // The second round starts from a redone and saved state, so undo and redo must survive both
    // repetition and the saves made in between.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        document->UndoStack()->Undo(1);
        EXPECT_EQ(ShapeOf(*stack), before);
        EXPECT_EQ(Order(), ids);
        EXPECT_EQ(ReloadedShape(), before);
        document->UndoStack()->Redo(1);
        EXPECT_EQ(ShapeOf(*stack), after);
        // The redone new panels must return under the IDs they had at first, not as further new
        // panels.
        EXPECT_EQ(Order(), edited);
        EXPECT_EQ(ReloadedShape(), after);
    }
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(PanelsShow, ARefusedListFailsTheShowAndLeavesTheStack) {
    const std::string before = StackXML();
    // The second entry names A again. The rename in the first entry is valid by itself and still
    // must not be applied.
    EXPECT_EQ(Show(List({{"A", "True", "Renamed"}, {"A", "False", "A"}})), RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_NE(errorInfo->Description().find("entry 2"), std::string::npos);
    EXPECT_EQ(StackXML(), before);
    EXPECT_TRUE(Removed().empty());
}

}  // namespace
}  // namespace rw
