#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "core/modRWCommon.h"
#include "editing/OutageFixture.h"
#include "reportwriting/RWEditCommand.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldImage.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldText.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWLayoutProperties.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "support/DialogDoubles.h"
#include "support/ScopedPicker.h"

// Each single edit the host makes, and the undo and the redo of each, under an outage that starts
// at each server call the route makes in turn: the route keeps the rule of the outage fixture.
namespace rw {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class OutageRoutes : public test::Outages {
protected:
    static constexpr int32_t kName = 87;  // a field's name, which every kind has

    struct Route {
        std::string name;
        std::function<void()> prepare;  // with the server answering
        std::function<void()> edit;     // the host's call
        bool logged = true;             // an undo step: its undo and its redo are routes too
    };
    static constexpr bool kUnlogged = false;  // an edit the undo log does not take
    enum class Replayed { None, Undo, Redo };

    static std::string Refused(test::ServerCalls::Refusing how, int from) {
        using Refusing = test::ServerCalls::Refusing;
        const std::string at = std::to_string(from);
        return how == Refusing::Only               ? "call " + at + " alone refused"
               : how == Refusing::OnlyAndRollBacks ? "call " + at + " and every rollback refused"
               : how == Refusing::Commits          ? "every commit from call " + at + " on refused"
               : how == Refusing::Changes          ? "every change from call " + at + " on refused"
                                                   : "calls from " + at + " on refused";
    }
    // The route once for each server call it makes, every call from that one on refused (every
    // commit from there on, or that call alone, by `how`), on a new document each time. An undo or
    // a redo replays the edit made with the server answering, each step it logged in turn (a
    // panel's removal logs two, a paste the strips' growth after it). Where a call alone refused
    // led to a rollback, the route runs once more with every rollback refused as well: elsewhere
    // that run would be the same.
    void UnderAnOutage(const Route& route, Replayed replayed, test::ServerCalls::Refusing how,
                       Handler stepsHandler = Handler::None) {
        static const char* const kReplays[] = {"", "the undo of ", "the redo of "};
        for (int32_t earlier = 0, logged = 1; earlier < logged; ++earlier) {
            const std::string name = kReplays[static_cast<int>(replayed)] + route.name +
                                     (earlier ? " after " + std::to_string(earlier) + " of its steps" : "") +
                                     Named(stepsHandler);
            // Nothing when the edit to replay logged nothing.
            const auto run = [&](test::ServerCalls::Refusing shape, int from) -> std::optional<Step> {
                SCOPED_TRACE(name + ", " + Refused(shape, from));
                FreshGrouped();
                route.prepare();
                if (replayed != Replayed::None && (logged = Made(route, replayed, earlier)) == 0) return std::nullopt;
                const Before before = Now();
                handler = stepsHandler;
                const Step step = replayed == Replayed::None   ? Edit(route.edit, from, shape)
                                  : replayed == Replayed::Undo ? Replay(&IZEPRWUndoStack::Undo, from, shape)
                                                               : Replay(&IZEPRWUndoStack::Redo, from, shape);
                handler = Handler::None;
                const std::string broken = Broken(step, before);
                const std::string row = "[" + name + ", " + Refused(shape, from) + "]";
                Traced(row, step, broken);
                if (!broken.empty()) ADD_FAILURE() << row << " " << broken << "\n" << Described(step);
                return step;
            };
            for (int from = 1;; ++from) {
                const std::optional<Step> step = run(how, from);
                if (!step) return;
                if (how == test::ServerCalls::Refusing::Only && stepsHandler == Handler::None &&
                    step->calls.find("RollBack") != std::string::npos)
                    run(test::ServerCalls::Refusing::OnlyAndRollBacks, from);
                if (!step->refused) break;
            }
        }
    }
    // The edit made and logged, then `earlier` of its steps undone (for a redo: all of them undone,
    // then `earlier` redone), all with the server answering: the steps it logged, 0 when none.
    int32_t Made(const Route& route, Replayed replayed, int32_t earlier) {
        const int32_t steps = Steps().first;
        const Step made = Edit(route.edit, 0);
        EXPECT_FALSE(made.failed) << made.error;
        const int32_t logged = Steps().first - steps;
        EXPECT_GT(logged, 0) << "the edit is logged";
        if (made.failed || logged <= 0) return 0;
        const auto answered = [this](void (IZEPRWUndoStack::*replay)(int32_t), int32_t times) {
            for (int32_t done = 0; done < times; ++done) EXPECT_FALSE(Replay(replay, 0).failed);
        };
        answered(&IZEPRWUndoStack::Undo, replayed == Replayed::Redo ? logged : earlier);
        if (replayed == Replayed::Redo) answered(&IZEPRWUndoStack::Redo, earlier);
        return logged;
    }
    void Check(const std::vector<Route>& routes) {
        using Refusing = test::ServerCalls::Refusing;
        for (const Route& route : routes) {
            for (const Refusing how : {Refusing::Onward, Refusing::Commits, Refusing::Changes, Refusing::Only}) {
                UnderAnOutage(route, Replayed::None, how);
                if (!route.logged) continue;
                UnderAnOutage(route, Replayed::Undo, how);
                UnderAnOutage(route, Replayed::Redo, how);
            }
            // The host's handlers, one call alone refused: the error reporter that edits or undoes
            // during the call (and edits during its undo), an observer that edits during the undo
            // or the redo. The random walks draw them over every shape, in the sanitized run too,
            // which these would make several times longer.
            if (kSanitized) continue;
            UnderAnOutage(route, Replayed::None, Refusing::Only, Handler::ReporterAdds);
            UnderAnOutage(route, Replayed::None, Refusing::Only, Handler::ReporterUndoes);
            if (!route.logged) continue;
            UnderAnOutage(route, Replayed::Undo, Refusing::Only, Handler::ReporterAdds);
            UnderAnOutage(route, Replayed::Undo, Refusing::Only, Handler::ObserverAdds);
            UnderAnOutage(route, Replayed::Redo, Refusing::Only, Handler::ObserverAdds);
        }
    }

    std::shared_ptr<IZEPRWField> FieldFace(const std::string& id) { return Detail()->Item(id); }
    std::shared_ptr<IZEPRWPanels> Panels() {
        return QueryInterface<IZEPRWFieldPanelStack>(FieldFace(id)->Special())->Panels();
    }
    std::shared_ptr<IZEPRWSubsections> DetailStrips() { return detail->Face()->Section()->Subsections(); }
    std::shared_ptr<IZEPRWGroup> Level(std::size_t depth) { return Groups()->Item(LevelIDs().at(depth)); }
    std::vector<std::string> LevelIDs() {
        std::vector<std::string> ids;
        for (auto level = layout->Groups()->GetChild(); level; level = level->Child()) ids.push_back(level->ID());
        return ids;
    }
    // The first strip of the outer group-by level's header.
    std::string LevelStrip() { return layout->Groups()->GetChild()->GroupHeader()->Subsections()->ItemByIndex(1)->ID(); }
    std::string SecondLayout() { return QueryInterface<IZEPRWLayout>(LayoutsFace()->Add())->ID(); }
    std::shared_ptr<IZEPRWLayout> LayoutFace(const std::string& layoutID) {
        return QueryInterface<IZEPRWLayout>(LayoutsFace()->Item(layoutID));
    }

    // Texts off the grid, overlapping, of different sizes, selected: in the report header's strip
    // and the detail's, or in the detail's alone. The grid is a quarter inch each way.
    void TextsInTwoStrips() {
        Gridded();
        Select({AddText(*header, 0.3, 0.3), AddText(*detail, 1.3, 0.55, 1.1), AddText(*detail, 1.8, 0.8, 2, 0.6)});
    }
    void TextsInOneStrip() {
        Gridded();
        Select({AddText(*detail, 0.3, 0.3), AddText(*detail, 1.3, 0.55, 1.1), AddText(*detail, 3.8, 0.8, 2, 0.6)});
    }
    void Gridded() {
        PropertiesFace()->SetGridX(0.25);
        PropertiesFace()->SetGridY(0.25);
    }
    static void Raised(RWStatus ran, const ErrorInfoPtr& errorInfo) {
        if (ran == RWStatus::Failed) RWRaiseError(errorInfo);
    }
    // The properties dialog (the formatting dialog) over the selection, or the selector dialog, as
    // the host shows them, `chosen` picked in it.
    void Properties() { Raised(face->ShowPropertiesDialog2("Change", errorInfo), errorInfo); }
    void SelectorDialog() { Raised(layout->Face()->ShowSelectorDialog("Change", errorInfo), errorInfo); }
    void Formatting() { Raised(face->ShowFormattingDialog3(formattab::All, "Format", errorInfo), errorInfo); }

    // Fields of every kind the server holds: a grid/graph and a selector in `first`, a panel stack
    // of two panels (a text in the first) and a text in `second`; their IDs, the stack's third.
    std::vector<std::string> EveryKind(IZEPRWFields& first, IZEPRWFields& second) {
        const std::string grid = IDOf(first.Add(1, 1, 1, 3, 2));
        const std::string selector = IDOf(first.AddSelector(4, 1, 3, 0.5));
        const std::string stack = IDOf(second.AddPanelStack(1, 1, 3, 2));
        const auto panels = QueryInterface<IZEPRWFieldPanelStack>(second.Item(stack)->Special())->Panels();
        panels->Insert(0);
        QueryInterface<IZEPRWFields>(panels->Item(1)->Fields())->AddText("text", 0.5, 0.25, 1, 0.5);
        return {grid, selector, stack, IDOf(second.AddText("text", 4, 0.25, 1, 0.5))};
    }
    // Every kind in the report header's strip and the detail's, selected; `id` names the stack.
    void KindsInTwoStrips() {
        const auto ids = EveryKind(*FieldsOf(*header), *Detail());
        id = ids[2];
        Select(ids);
    }
    // The fields of the first strip of the header of the group-by level at `depth`.
    std::shared_ptr<IZEPRWFields> LevelFields(std::size_t depth) {
        const auto level = layout->Groups()->Item(LevelIDs().at(depth));
        return FieldsOf(*level->GroupHeader()->Subsections()->ItemByIndex(1));
    }
    // Every kind in that strip; their IDs.
    std::vector<std::string> KindsInLevel(std::size_t depth) {
        const auto fields = LevelFields(depth);
        return EveryKind(*fields, *fields);
    }
    void ThreeLevels() { Groups()->Add2(sales->ID(), county, LevelIDs().at(1), 1); }

    // A document to import: one layout grouped by region, on the dataset returns.
    std::shared_ptr<IServerObject> ImportSource() {
        auto source = builder.AddBandedDefinition("Imported", {{region}});
        source.definition->OwnDatasets()->Add(returns, true);
        return QueryInterface<IServerObject>(source.definition);
    }

    // The object the route works on, made by its preparation.
    std::string id;
    std::shared_ptr<IServerObject> picked;  // what the object selection dialog picks
    ScopedComponent picker = test::ScopedPicker([this] { return picked; });
};

// Each kind of field the host can add to a strip: added, removed, changed and moved.
TEST_F(OutageRoutes, FieldsOfEveryKind) {
    struct Kind {
        const char* name;
        std::function<UnknownPtr(IZEPRWFields&)> add;
    };
    const Kind kinds[] = {
        {"a text", [](IZEPRWFields& fields) { return fields.AddText("text", 0.5, 0.25, 1, 0.5); }},
        {"a line", [](IZEPRWFields& fields) { return fields.AddLine(0.5, 0.25, 0, 2); }},
        {"a shape", [](IZEPRWFields& fields) { return fields.AddShape2(0.5, 0.25, 1, 1, true); }},
        {"an image", [](IZEPRWFields& fields) { return fields.AddImage("", 0.5, 0.25, 1, 1); }},
        {"a grid/graph", [](IZEPRWFields& fields) { return fields.Add(1, 1, 1, 3, 2); }},
        {"a grid/graph from a dataset",
         [this](IZEPRWFields& fields) {
             return fields.AddGridGraphFromDataset(document->Datasets()->Item(sales->ID())->Face(), false, 1, 1, 3, 2);
         }},
        {"a grid/graph linked to its dataset",
         [this](IZEPRWFields& fields) {
             return fields.AddGridGraphLinked(document->Datasets()->Item(sales->ID())->Face(), 1, 1, 3, 2);
         }},
        {"a panel stack", [](IZEPRWFields& fields) { return fields.AddPanelStack(1, 1, 3, 2); }},
        {"a selector", [](IZEPRWFields& fields) { return fields.AddSelector(1, 1, 3, 0.5); }},
    };
    std::vector<Route> routes;
    for (const Kind& kind : kinds) {
        const auto made = [this, add = kind.add] { id = IDOf(add(*Detail())); };
        routes.push_back({std::string("add ") + kind.name, [] {}, made});
        routes.push_back({std::string("remove ") + kind.name, made, [this] { Detail()->Remove(id); }});
        routes.push_back({std::string("the name of ") + kind.name, made,
                          [this] { FieldFace(id)->ChangeProperty(kName, Variant("Renamed")); }});
        routes.push_back(
            {std::string("move ") + kind.name + " in its strip", made, [this] { FieldFace(id)->Move(2, 0.5); }});
        routes.push_back({std::string("move ") + kind.name + " to another strip", made, [this] {
                              SelectionFace()->SelectField(FieldFace(id), false);
                              SelectionFace()->CutAndPaste(header->ID(), 0.5, 0.25);
                          }});
        routes.push_back({std::string("bring ") + kind.name + " to the front",
                          [made, this] {
                              made();
                              Detail()->AddText("over", 0.5, 0.25, 1, 0.5);
                          },
                          [this] { FieldFace(id)->BringToFront(); }});
    }
    // A grid/graph linked to its dataset's template or not: the server changes the template node's
    // origin each way.
    const auto gridGraph = [this] { return QueryInterface<IZEPRWFieldGridGraph>(FieldFace(id)->Special()); };
    const auto linked = [this] {
        id = IDOf(Detail()->AddGridGraphLinked(document->Datasets()->Item(sales->ID())->Face(), 1, 1, 3, 2));
    };
    routes.push_back({"unlink a grid/graph", linked, [gridGraph] { gridGraph()->SetLinked(false); }});
    routes.push_back({"link a grid/graph",
                      [linked, gridGraph] {
                          linked();
                          gridGraph()->SetLinked(false);
                      },
                      [gridGraph] { gridGraph()->SetLinked(true); }});
    // A strip's server holds no HTML field: the add is refused by design, the outage or not.
    routes.push_back({"add an HTML field", [] {}, [this] { Detail()->AddHTML(0.5, 0.25, 1, 1); }, kUnlogged});
    Check(routes);
}

// A panel stack's panels, and the fields in a panel.
TEST_F(OutageRoutes, Panels) {
    const auto stack = [this](int32_t panels) {
        return [this, panels] {
            id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
            while (Panels()->Count() < panels) Panels()->Insert(0);
        };
    };
    Check({
        {"add a panel", stack(1), [this] { Panels()->Insert(0); }},
        {"insert a panel first", stack(2), [this] { Panels()->Insert(1); }},
        {"remove a panel", stack(2), [this] { Panels()->Remove(2); }},
        {"move a panel", stack(2), [this] { Panels()->Move(1, 2); }},
        {"show another panel", stack(2), [this] { Panels()->SetCurrent(Panels()->Item(1)); }},
        {"add a text to a panel", stack(1),
         [this] { QueryInterface<IZEPRWFields>(Panels()->Item(1)->Fields())->AddText("text", 0.5, 0.25, 1, 0.5); }},
        {"move a panel stack into a panel of another",
         [this, stack] {
             stack(2)();
             Select({IDOf(FieldsOf(*header)->AddPanelStack(1, 1, 3, 2))});
             QueryInterface<IZEPRWFields>(
                 QueryInterface<IZEPRWFieldPanelStack>(FieldsOf(*header)->Item(Selected().at(0))->Special())
                     ->Panels()
                     ->Item(1)
                     ->Fields())
                 ->Add(1, 1, 1, 3, 2);
         },
         [this] { SelectionFace()->CutAndPaste(Panels()->Item(2)->FieldInfo()->ID(), 0.5, 0.25); }},
        {"remove a panel holding a panel stack",
         [this, stack] {
             stack(2)();
             const auto inner = QueryInterface<IZEPRWFields>(Panels()->Item(1)->Fields());
             EveryKind(*inner, *inner);
         },
         [this] { Panels()->Remove(1); }},
        {"remove a text of a panel",
         [this, stack] {
             stack(1)();
             QueryInterface<IZEPRWFields>(Panels()->Item(1)->Fields())->AddText("text", 0.5, 0.25, 1, 0.5);
         },
         [this] {
             const auto fields = QueryInterface<IZEPRWFields>(Panels()->Item(1)->Fields());
             auto all = fields->GetIterator(0);
             ASSERT_TRUE(all->MoveNext());
             fields->Remove(QueryInterface<IZEPRWField>(all->Current())->ID());
         }},
    });
}

// A panel whose fields were all removed and a panel stack whose panels were all removed, as earlier
// edits leave them, moved, copied, deleted and filled again; and the properties dialog's panel list
// moving one panel up and dropping the one before it, which holds a text.
TEST_F(OutageRoutes, EmptiedPanelsAndAPanelListThatMovesAndDrops) {
    namespace E = RWEditCommand;
    const auto emptiedPanel = [this] {
        id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
        const auto fields = QueryInterface<IZEPRWFields>(Panels()->Item(1)->Fields());
        fields->Remove(IDOf(fields->AddText("text", 0.5, 0.25, 1, 0.5)));
        Select({id});
    };
    const auto emptiedStack = [this] {
        id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
        Panels()->Remove(1);
        Select({id});
    };
    std::vector<Route> routes;
    for (const auto& [state, emptied] : {std::pair{"a stack whose panel was emptied", std::function<void()>(emptiedPanel)},
                                         std::pair{"a stack emptied of its panels", std::function<void()>(emptiedStack)}}) {
        const std::string of = state;
        routes.push_back({"move " + of + " to another strip", emptied,
                          [this] { SelectionFace()->CutAndPaste(header->ID(), 0.5, 0.25); }});
        routes.push_back({"duplicate " + of, emptied, [this] { Command(E::Duplicate); }});
        routes.push_back({"paste " + of + " into a strip",
                          [this, emptied] {
                              emptied();
                              Command(E::Copy);
                              selection->SelectSubsection(header, errorInfo, status);
                          },
                          [this] { Command(E::Paste); }});
        routes.push_back({"delete " + of, emptied, [this] { Command(E::Delete); }});
    }
    routes.push_back({"add a text to an emptied panel", emptiedPanel,
                      [this] { QueryInterface<IZEPRWFields>(Panels()->Item(1)->Fields())->AddText("t", 0.5, 0.25, 1, 0.5); }});
    routes.push_back({"move a text into an emptied panel",
                      [this, emptiedPanel] {
                          emptiedPanel();
                          Select({AddText(*header)});
                      },
                      [this] { SelectionFace()->CutAndPaste(Panels()->Item(1)->FieldInfo()->ID(), 0.5, 0.25); }});
    routes.push_back({"remove an emptied panel", emptiedPanel, [this] { Panels()->Remove(1); }});
    routes.push_back({"insert a panel into a stack emptied of its panels", emptiedStack, [this] { Panels()->Insert(0); }});
    // A, B holding a text, C: the list keeps A, current, and C after it. The third call, the
    // removal of B's node, refused alone leaves the move and the text's removal to take back.
    routes.push_back({"the properties dialog: a panel list that moves a panel up and drops the one before it",
                      [this] {
                          id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
                          while (Panels()->Count() < 3) Panels()->Insert(0);
                          QueryInterface<IZEPRWFields>(Panels()->Item(2)->Fields())->AddText("text", 0.5, 0.25, 1, 0.5);
                          const auto panel = [this](int32_t at) { return Panels()->Item(at)->FieldInfo(); };
                          panel(1)->SetName("A");
                          panel(3)->SetName("C");
                          chosen = {{kPanelList, PanelList({{panel(1)->ID(), "True", "A"}, {panel(3)->ID(), "False", "C"}})}};
                          Select({id});
                      },
                      [this] { Properties(); }});
    Check(routes);
}

// Strips: added, removed (empty, and holding a text) and changed.
TEST_F(OutageRoutes, Strips) {
    const auto second = [this] { id = DetailStrips()->Add()->ID(); };
    Check({
        {"add a strip", [] {}, [this] { DetailStrips()->Add(); }},
        {"add a strip before another", [] {}, [this] { DetailStrips()->AddBefore(detail->ID()); }},
        {"remove an empty strip", second, [this] { DetailStrips()->Remove(id); }},
        {"remove a strip holding a text",
         [this, second] {
             second();
             QueryInterface<IZEPRWFields>(DetailStrips()->Item(id)->Fields())->AddText("text", 0.5, 0.25, 1, 0.5);
         },
         [this] { DetailStrips()->Remove(id); }},
        {"remove a strip holding every kind",
         [this, second] {
             second();
             const auto fields = QueryInterface<IZEPRWFields>(DetailStrips()->Item(id)->Fields());
             EveryKind(*fields, *fields);
         },
         [this] { DetailStrips()->Remove(id); }},
        {"the height of a strip", [] {}, [this] { detail->Face()->SetHeight(2); }},
        {"the back colour of a strip", [] {}, [this] { detail->Face()->SetBackColor(255); }},
    });
}

// Group-by levels: added, removed, moved and changed.
TEST_F(OutageRoutes, GroupLevels) {
    // The dialog's page-by style reaches the level inside as well: two changes sent for one edit.
    const auto dialogs = std::make_shared<test::ScriptedDialogs>();
    dialogs->editGroup = [](RWGroupChoices& chosen) { chosen.pageByStyle = 2; };
    const ScopedDialogs dialogsScope{dialogs};
    Check({
        {"a page-by style reaching the level inside", [] {},
         [this] {
             ErrorInfoPtr errorInfo;
             if (layout->Face()->ShowGroupPropertiesDialog(LevelIDs().at(0), errorInfo) == RWStatus::Failed)
                 RWRaiseError(errorInfo);
         }},
        {"add a group level", [] {}, [this] { Groups()->Add(sales->ID(), county); }},
        {"add a group level inside another", [] {},
         [this] { Groups()->Add2(sales->ID(), county, LevelIDs().at(0), 1); }},
        {"remove the outer group level", [] {}, [this] { Groups()->Remove(LevelIDs().at(0), Variant()); }},
        {"remove the inner group level", [] {}, [this] { Groups()->Remove(LevelIDs().at(1), Variant()); }},
        {"move a group level", [] {}, [this] { Groups()->Move(LevelIDs().at(0), LevelIDs().at(1), 1, Variant()); },
         kUnlogged},
        {"add a level around the inner one", [] {},
         [this] { Groups()->Add2(sales->ID(), county, LevelIDs().at(1), 0); }},
        {"remove the outer level, every kind in its header", [this] { KindsInLevel(0); },
         [this] { Groups()->Remove(LevelIDs().at(0), Variant()); }},
        {"remove the middle one of three levels, every kind in its header",
         [this] {
             ThreeLevels();
             KindsInLevel(1);
         },
         [this] { Groups()->Remove(LevelIDs().at(1), Variant()); }},
        {"remove the outer one of three levels", [this] { ThreeLevels(); },
         [this] { Groups()->Remove(LevelIDs().at(0), Variant()); }},
        {"move the inner one of three levels outside the others", [this] { ThreeLevels(); },
         [this] { Groups()->Move(LevelIDs().at(2), LevelIDs().at(0), 0, Variant()); }, kUnlogged},
        {"move the outer level, every kind in its header, inside the inner", [this] { KindsInLevel(0); },
         [this] { Groups()->Move(LevelIDs().at(0), LevelIDs().at(1), 1, Variant()); }, kUnlogged},
        {"keep a group level's groups together", [] {}, [this] { Level(0)->SetKeepGroupTogether(2); }},
        {"a page break between a level's groups", [] {}, [this] { Level(1)->SetPageBreakBetweenGroups(true); }},
    });
}

// Layouts, datasets and the document's own properties.
TEST_F(OutageRoutes, LayoutsDatasetsAndTheDocument) {
    const auto second = [this] { id = SecondLayout(); };
    Check({
        {"add a layout", [] {}, [this] { LayoutsFace()->Add(); }, kUnlogged},
        {"insert a layout first", [] {}, [this] { LayoutsFace()->Insert(layout->ID()); }, kUnlogged},
        {"remove a layout", second, [this] { LayoutsFace()->Remove(id); }, kUnlogged},
        {"remove a layout holding every kind",
         [this, second] {
             second();
             const auto body = document->Layouts()->ItemByID(id)->Body()->Detail()->Subsections()->ItemByIndex(1);
             EveryKind(*FieldsOf(*body), *FieldsOf(*body));
         },
         [this] { LayoutsFace()->Remove(id); }, kUnlogged},
        {"move a layout", second, [this] { LayoutsFace()->MoveLeft(id); }, kUnlogged},
        {"a layout's top margin", [] {}, [this] { layout->Face()->Properties()->SetMarginTop(1); }},
        {"the second layout's top margin", second, [this] { LayoutFace(id)->Properties()->SetMarginTop(1); }},
        // A dataset added or removed clears the undo log.
        {"add a dataset", [] {}, [this] { DatasetsFace()->Add(returns); }, kUnlogged},
        {"remove a dataset", [] {}, [this] { DatasetsFace()->Remove(stock->ID()); }, kUnlogged},
        {"remove a dataset grid/graphs show",
         [this] {
             const auto dataset = document->Datasets()->Item(stock->ID())->Face();
             Detail()->AddGridGraphFromDataset(dataset, false, 1, 1, 3, 2);
             FieldsOf(*header)->AddGridGraphFromDataset(dataset, true, 1, 1, 3, 2);
         },
         [this] { DatasetsFace()->Remove(stock->ID()); }, kUnlogged},
        {"change the default dataset", [] {},
         [this] { layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); }},
        // The definition keeps the default changed last, and each layout node its layout's.
        {"change the second layout's default dataset", second,
         [this] { LayoutFace(id)->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face()); }},
        {"the document's horizontal grid", [] {}, [this] { PropertiesFace()->SetGridX(0.25); }},
    });
}

// What a dataset's removal leaves, as the starting point of moves, copies, deletes and their undo:
// grid/graphs that showed it, own and linked, naming no dataset; a level grouped from it, kept as
// the default dataset holds its object too; a layout whose levels went with its default dataset.
TEST_F(OutageRoutes, WhatADatasetRemovalLeaves) {
    namespace E = RWEditCommand;
    // An own and a linked grid/graph of sales and a panel stack (`id`) in the detail, sales
    // removed, the grid/graphs selected.
    const auto grids = [this] {
        const auto sold = document->Datasets()->Item(sales->ID())->Face();
        const std::string own = IDOf(Detail()->AddGridGraphFromDataset(sold, false, 1, 1, 3, 2));
        const std::string linked = IDOf(Detail()->AddGridGraphLinked(sold, 4, 1, 3, 2));
        id = IDOf(Detail()->AddPanelStack(1, 4, 3, 2));
        DatasetsFace()->Remove(sales->ID());
        Select({own, linked});
    };
    // The outer level, by region, outlives sales once stock is the default; every kind and a
    // grid/graph linked to sales in its header, selected.
    const auto level = [this] {
        layout->Face()->SetDefaultDataset(document->Datasets()->Item(stock->ID())->Face());
        auto ids = KindsInLevel(0);
        ids.push_back(
            IDOf(LevelFields(0)->AddGridGraphLinked(document->Datasets()->Item(sales->ID())->Face(), 4, 2, 3, 2)));
        DatasetsFace()->Remove(sales->ID());
        Select(ids);
    };
    const auto copied = [this, grids] {
        grids();
        Command(E::Copy);
        selection->SelectSubsection(header, errorInfo, status);
    };
    Check({
        {"move grid/graphs whose dataset was removed into a panel", grids,
         [this] { SelectionFace()->CutAndPaste(Panels()->Item(1)->FieldInfo()->ID(), 0.5, 0.25); }},
        {"move grid/graphs whose dataset was removed into another strip", grids,
         [this] { SelectionFace()->CutAndPaste(header->ID(), 0.5, 0.25); }},
        {"move grid/graphs whose dataset was removed and added again",
         [this, grids] {
             grids();
             DatasetsFace()->Add(sales);
         },
         [this] { SelectionFace()->CutAndPaste(header->ID(), 0.5, 0.25); }},
        {"delete grid/graphs whose dataset was removed", grids, [this] { Command(E::Delete); }},
        {"cut grid/graphs whose dataset was removed", grids, [this] { Command(E::Cut); }},
        {"duplicate grid/graphs whose dataset was removed", grids, [this] { Command(E::Duplicate); }},
        {"paste grid/graphs whose dataset was removed", copied, [this] { Command(E::Paste); }},
        {"remove a level whose dataset went, every kind in its header", level,
         [this] { Groups()->Remove(LevelIDs().at(0), Variant()); }},
        {"move every kind out of a level whose dataset went", level,
         [this] { SelectionFace()->CutAndPaste(detail->ID(), 0.5, 0.25); }},
        {"delete every kind of a level whose dataset went", level, [this] { Command(E::Delete); }},
        {"duplicate every kind of a level whose dataset went", level, [this] { Command(E::Duplicate); }},
        {"add a level where the default dataset took the levels with it",
         [this] { DatasetsFace()->Remove(sales->ID()); }, [this] { Groups()->Add(stock->ID(), region); }},
    });
}

// A grid/graph linked to its dataset, moved, copied and removed by the selection's commands: a
// take-back makes it again from its own template, as it was.
TEST_F(OutageRoutes, LinkedGridGraphCommands) {
    namespace E = RWEditCommand;
    // The linked grid/graph, selected, and a panel stack (`id`) in the detail.
    const auto linked = [this] {
        Select({IDOf(Detail()->AddGridGraphLinked(document->Datasets()->Item(sales->ID())->Face(), 4, 1, 3, 2))});
        id = IDOf(Detail()->AddPanelStack(1, 4, 3, 2));
    };
    // The linked grid/graph copied or cut, the report header's strip selected.
    const auto taken = [this, linked](int32_t command) {
        return [this, linked, command] {
            linked();
            Command(command);
            selection->SelectSubsection(header, errorInfo, status);
        };
    };
    Check({
        {"move a linked grid/graph into a panel", linked,
         [this] { SelectionFace()->CutAndPaste(Panels()->Item(1)->FieldInfo()->ID(), 0.5, 0.25); }},
        {"delete a linked grid/graph", linked, [this] { Command(E::Delete); }},
        {"cut a linked grid/graph", linked, [this] { Command(E::Cut); }},
        {"duplicate a linked grid/graph", linked, [this] { Command(E::Duplicate); }},
        {"paste a linked grid/graph", taken(E::Copy), [this] { Command(E::Paste); }},
        {"paste a linked grid/graph that was cut", taken(E::Cut), [this] { Command(E::Paste); }},
    });
}

// The selection's commands over fields of two strips, and the paste of fields and of formatting.
TEST_F(OutageRoutes, SelectionCommands) {
    namespace E = RWEditCommand;
    // Three overlapping texts in a strip, the back one or the front one selected (the z-order
    // commands take one field).
    const auto overlapping = [this](bool front) {
        return [this, front] {
            const std::string back = AddText(*detail, 0.5, 0.25);
            AddText(*detail, 0.75, 0.5);
            const std::string frontmost = AddText(*detail, 1, 0.5);
            Select({front ? frontmost : back});
        };
    };
    const std::function<void()> oneStrip = [this] { TextsInOneStrip(); }, twoStrips = [this] { TextsInTwoStrips(); };
    const std::tuple<const char*, int32_t, std::function<void()>> commands[] = {
        {"align left edges in a strip", E::AlignLeftEdges, oneStrip},
        {"align middles in a strip", E::AlignMiddles, oneStrip},
        {"distribute horizontally in a strip", E::DistributeHorizontally, oneStrip},
        {"distribute vertically over the strip", E::DistributeVerticallyOverSubsection, oneStrip},
        {"size to narrowest in a strip", E::SizeToNarrowest, oneStrip},
        {"size to tallest in a strip", E::SizeToTallest, oneStrip},
        {"align to grid over two strips", E::AlignToGrid, twoStrips},
        {"nudge right over two strips", E::NudgeRight, twoStrips},
        {"nudge down over two strips", E::NudgeDown, twoStrips},
        {"size to widest over two strips", E::SizeToWidest, twoStrips},
        {"size to grid over two strips", E::SizeToGrid, twoStrips},
        {"apply defaults over two strips", E::ApplyDefaults, twoStrips},
        {"delete over two strips", E::Delete, twoStrips},
        {"duplicate over two strips", E::Duplicate, twoStrips},
        {"bring to front", E::BringToFront, overlapping(false)},
        {"bring forward", E::BringForward, overlapping(false)},
        {"send to back", E::SendToBack, overlapping(true)},
        {"send backward", E::SendBackward, overlapping(true)},
    };
    std::vector<Route> routes;
    for (const auto& [name, command, prepare] : commands)
        routes.push_back({name, prepare, [this, command = command] { Command(command); }});
    routes.push_back({"the left of fields of two strips", [this] { TextsInTwoStrips(); },
                      [this] { Command(RWEditCommandFor(RWPropertyID::Left), Variant(2.0)); }});
    routes.push_back({"the name of fields of two strips", [this] { TextsInTwoStrips(); },
                      [this] { Command(RWEditCommandFor(RWPropertyID::Name), Variant("Renamed")); }});
    routes.push_back({"the font size of fields of two strips", [this] { TextsInTwoStrips(); },
                      [this] { Command(RWEditCommandFor(RWPropertyID::FontSize), Variant(int32_t{14})); }});
    routes.push_back({"paste fields of two strips into a strip",
                      [this] {
                          TextsInTwoStrips();
                          Command(E::Copy);
                          selection->SelectSubsection(detail, errorInfo, status);
                      },
                      [this] { Command(E::Paste); }});
    routes.push_back({"paste formatting over two strips",
                      [this] {
                          Select({AddText(*detail, 2, 1)});
                          Command(RWEditCommandFor(RWPropertyID::FontSize), Variant(int32_t{14}));
                          Command(E::Copy);
                          TextsInTwoStrips();
                      },
                      [this] { Command(E::PasteFormatting); }});
    Check(routes);
}

// The selection's commands over fields of every kind the server holds, in two strips.
TEST_F(OutageRoutes, SelectionCommandsOverEveryKind) {
    namespace E = RWEditCommand;
    const auto copied = [this] {
        KindsInTwoStrips();
        Command(E::Copy);
    };
    Check({
        {"delete every kind", [this] { KindsInTwoStrips(); }, [this] { Command(E::Delete); }},
        {"cut every kind", [this] { KindsInTwoStrips(); }, [this] { Command(E::Cut); }},
        {"duplicate every kind", [this] { KindsInTwoStrips(); }, [this] { Command(E::Duplicate); }},
        {"paste every kind into a strip",
         [this, copied] {
             copied();
             selection->SelectSubsection(header, errorInfo, status);
         },
         [this] { Command(E::Paste); }},
        {"paste every kind over the selected fields", copied, [this] { Command(E::Paste); }},
        {"move every kind into another strip", [this] { KindsInTwoStrips(); },
         [this] { SelectionFace()->CutAndPaste(LevelStrip(), 0.5, 0.25); }},
        {"move fields of two strips into a panel",
         [this] {
             id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
             Select({AddText(*header), IDOf(FieldsOf(*header)->Add(1, 2, 1, 3, 2)), AddText(*detail, 4, 0.25)});
         },
         [this] { SelectionFace()->CutAndPaste(Panels()->Item(1)->FieldInfo()->ID(), 0.5, 0.25); }},
        {"insert a selector for a panel stack",
         [this] {
             id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
             Panels()->Insert(0);
             Select({id});
         },
         [this] { Command(E::InsertPanelStackSelector); }},
        {"remove the current panel",
         [this] {
             KindsInTwoStrips();
             Select({id});
         },
         [this] { Command(E::RemovePanel); }},
    });
}

// The dialogs that change several objects at once, and the import of a layout.
TEST_F(OutageRoutes, Dialogs) {
    // The properties dialog's items.
    static constexpr int32_t kLeftItem = 47, kWidthItem = 150, kDataSourceItem = 14, kSelectorTargetsItem = 98;
    static constexpr int32_t kFontSizeItem = 21, kBackColorItem = 41;  // the formatting dialog's
    const auto dialogs = std::make_shared<test::ScriptedDialogs>();
    const ScopedDialogs dialogsScope{dialogs};
    const auto groupDialog = [this](std::size_t depth) {
        return [this, depth] {
            ErrorInfoPtr errorInfo;
            if (layout->Face()->ShowGroupPropertiesDialog(LevelIDs().at(depth), errorInfo) == RWStatus::Failed)
                RWRaiseError(errorInfo);
        };
    };
    const auto choosing = [this, dialogs](std::function<void(RWGroupChoices&)> edit) {
        return [this, dialogs, edit] {
            dialogs->editGroup = edit;
            Gridded();
        };
    };
    Check({
        {"the group dialog: every setting of the outer level",
         choosing([](RWGroupChoices& chosen) {
             chosen.keepGroupTogether = 2;
             chosen.pageBreakBetweenGroups = true;
             chosen.pageByStyle = 2;
             chosen.restartPageNumbering = true;
             chosen.showHeader = !chosen.showHeader;
             chosen.showFooter = !chosen.showFooter;
         }),
         groupDialog(0)},
        {"the group dialog: the inner level's page-by style and sections",
         choosing([](RWGroupChoices& chosen) {
             chosen.pageByStyle = 2;
             chosen.showFooter = !chosen.showFooter;
         }),
         groupDialog(1)},
        {"the properties dialog: place and size of fields of two strips",
         [this] {
             chosen = {{kLeftItem, Variant(1.5)}, {kWidthItem, Variant(2.5)}};
             TextsInTwoStrips();
         },
         [this] { Properties(); }},
        // A grid/graph's dataset is never logged, and sent grid/graph by grid/graph: the dialog
        // keeps those it set before one is refused, so it is shown over one grid/graph.
        {"the properties dialog: the dataset of a grid/graph",
         [this] {
             chosen = {{kDataSourceItem, Variant(int32_t{2})}};
             Select({IDOf(Detail()->Add(1, 1, 1, 3, 2))});
         },
         [this] { Properties(); }},
        // C first, then A; B, which holds fields, goes: a removal refused part-way is taken back on
        // both sides, under new keys, after the move the list made before it.
        {"the properties dialog: a panel list that moves a panel and drops one holding fields",
         [this] {
             id = IDOf(Detail()->AddPanelStack(1, 1, 3, 2));
             while (Panels()->Count() < 3) Panels()->Insert(0);
             const auto second = QueryInterface<IZEPRWFields>(Panels()->Item(2)->Fields());
             second->AddText("text", 0.5, 0.25, 1, 0.5);
             second->AddShape2(1, 1, 1, 1, true);
             const auto panel = [this](int32_t at) { return Panels()->Item(at)->FieldInfo(); };
             chosen = {{kPanelList, PanelList({{panel(3)->ID(), "True", "C"}, {panel(1)->ID(), "False", "A"}})}};
             panel(1)->SetName("A");
             panel(3)->SetName("C");
             Select({id});
         },
         [this] { Properties(); }},
        {"the selector dialog: its targets",
         [this] {
             const std::string first = IDOf(Detail()->Add(1, 1, 1, 3, 2)), second = IDOf(Detail()->Add(1, 4, 1, 3, 2));
             chosen = {{kSelectorTargetsItem, Variant(first + "," + second)}};
             Select({IDOf(Detail()->AddSelector(1, 0.25, 3, 0.5))});
         },
         [this] { SelectorDialog(); }},
        {"the formatting dialog over fields of two strips",
         [this] {
             chosen = {{kFontSizeItem, Variant(int32_t{14})}, {kBackColorItem, Variant(int32_t{255})}};
             TextsInTwoStrips();
         },
         [this] { Formatting(); }},
        {"import a layout",
         [this] { picked = ImportSource(); },
         [this] { LayoutsFace()->Import("", nullptr); }, kUnlogged},
        {"import a layout first",
         [this] { picked = ImportSource(); },
         [this] { LayoutsFace()->Import(layout->ID(), nullptr); }, kUnlogged},
    });
}

}  // namespace
}  // namespace rw
