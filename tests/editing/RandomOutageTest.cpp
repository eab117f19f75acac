#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDatasetFace.h"
#include "core/modRWCommon.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "editing/OutageFixture.h"
#include "reportwriting/IZEPRWDataset.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldGridGraph.h"
#include "reportwriting/IZEPRWFieldImage.h"
#include "reportwriting/IZEPRWFieldLine.h"
#include "reportwriting/IZEPRWFieldPanel.h"
#include "reportwriting/IZEPRWFieldPanelStack.h"
#include "reportwriting/IZEPRWFieldSelector.h"
#include "reportwriting/IZEPRWFieldShape.h"
#include "reportwriting/IZEPRWFieldText.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWGroup.h"
#include "reportwriting/IZEPRWLayout.h"
#include "reportwriting/IZEPRWLayoutProperties.h"
#include "reportwriting/IZEPRWLayoutSections.h"
#include "reportwriting/IZEPRWPanels.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/IZEPRWSubsections.h"
#include "support/DialogDoubles.h"

// Seeded sequences of the host's edits, undos and redos over every kind of object (fields of each
// kind, in strips and in panels, panels, strips, group-by levels, layouts, datasets, the document,
// and the selection's commands), the server going away from a random call of a random step and
// answering again at the next, and the rule of the outage fixture checked after every step. A
// step that told the host to reload goes on with the document loaded again, as the host would.
//
// The suite runs the seeds below. To run longer:
//   RW_RANDOM_OUTAGE_SEEDS=N        N seeds in a row instead (e.g. 500),
//   RW_RANDOM_OUTAGE_FIRST_SEED=S   from seed S (default 1),
//   RW_RANDOM_OUTAGE_STEPS=M        M steps each (default 300),
//   RW_RANDOM_OUTAGE_GO_ON=1        after a step that broke the rule, go on with the document
//                                   loaded again from the server (the seed stops there otherwise),
//   RW_OUTAGE_TRACE=1               every step written out.
// A failure names the seed, the step, its route and the outage's first refused call: run that
// seed alone (SEEDS=1, FIRST_SEED=S) with the trace to replay it.
namespace rw {
namespace {

constexpr uint32_t kSuiteSeeds[] = {1, 2, 3, 4, 5, 8};
constexpr int kSteps = 300;

int Setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

template <class Face>
std::vector<std::shared_ptr<Face>> All(const std::shared_ptr<IZEPIterator>& items) {
    std::vector<std::shared_ptr<Face>> all;
    while (items && items->MoveNext()) {
        if (auto item = QueryInterface<Face>(items->Current())) all.push_back(item);
    }
    return all;
}

class RandomOutages : public test::Outages, public ::testing::WithParamInterface<uint32_t> {
protected:
    // A step the host takes: what it is, and the call, which raises what fails.
    struct Move {
        std::string route;
        std::function<void()> call;
        void (IZEPRWUndoStack::*replay)(int32_t) = nullptr;  // an undo or a redo instead
    };
    // A field container as the host reaches it: a strip, or a panel of a panel stack.
    struct Container {
        std::string name;
        std::shared_ptr<IZEPRWFields> fields;
    };
    struct FieldAt {
        Container container;
        std::string id;
    };

    // The steps of one seed; false when a step broke the rule, which is reported.
    bool RunSeed(uint32_t seed, int steps) {
        random.seed(seed);
        FreshGrouped();
        std::vector<std::string> recent;
        bool kept = true;
        for (int at = 1; at <= steps; ++at) {
            Move move = Next();
            const int from = Below(3) == 0 ? 1 + Below(6) : 0;
            // An outage, every commit refused, every change refused, one call alone refused, or one
            // call and every rollback.
            using Refusing = test::ServerCalls::Refusing;
            const Refusing how = from ? std::array{Refusing::Onward, Refusing::Commits, Refusing::Changes, Refusing::Only,
                                                   Refusing::OnlyAndRollBacks}[Below(5)]
                                      : Refusing::Onward;
            static const char* const kHow[] = {"call alone refused", "outage", "commits refused", "changes refused",
                                               "call and every rollback refused"};
            // Now and then a host's handler that edits or undoes during the step.
            handler = from && Below(3) == 0 ? std::array{Handler::ReporterAdds, Handler::ReporterUndoes,
                                                         Handler::ObserverAdds}[Below(3)]
                                            : Handler::None;
            const Before before = Now();
            const Step step = move.replay ? Replay(move.replay, from, how) : Edit(move.call, from, how);
            const Handler stepsHandler = std::exchange(handler, Handler::None);
            move.call = {};
            const std::string broken = Broken(step, before);
            const std::string row =
                "seed " + std::to_string(seed) + ", step " + std::to_string(at) + " (" + move.route +
                (from ? std::string(", ") + kHow[static_cast<int>(how)] + " from call " + std::to_string(from) : "") +
                Named(stepsHandler) + ")";
            Traced(row, step, broken);
            recent.push_back(move.route);
            if (broken.empty()) continue;
            std::string earlier;
            for (std::size_t back = recent.size() > 8 ? recent.size() - 8 : 0; back + 1 < recent.size(); ++back)
                earlier += "\n  " + recent[back];
            ADD_FAILURE() << row << ": " << broken << "\n" << Described(step) << "\nthe steps just before:" << earlier;
            if (!goOn || !LoadedAgain()) return false;
            kept = false;
        }
        return kept;
    }

    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    template <class Item>
    const Item& Pick(const std::vector<Item>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }
    double Coordinate() { return 0.25 * Below(16); }

    // The next step: a kind drawn by weight, tried again while it finds nothing to work on.
    Move Next() {
        using Maker = bool (RandomOutages::*)(Move&);
        struct Kind {
            int weight;
            Maker make;
        };
        static const Kind kinds[] = {
            {8, &RandomOutages::AddField},         {3, &RandomOutages::RemoveField},  {3, &RandomOutages::ChangeField},
            {2, &RandomOutages::EditStrip},        {2, &RandomOutages::EditPanels},   {2, &RandomOutages::EditLevels},
            {2, &RandomOutages::EditLayouts},      {1, &RandomOutages::EditDatasets}, {1, &RandomOutages::EditDocument},
            {3, &RandomOutages::SelectionCommand}, {4, &RandomOutages::Undo},         {2, &RandomOutages::Redo},
        };
        int total = 0;
        for (const Kind& kind : kinds) total += kind.weight;
        for (;;) {
            int drawn = Below(total);
            for (const Kind& kind : kinds) {
                if ((drawn -= kind.weight) >= 0) continue;
                Move move;
                if ((this->*kind.make)(move)) return move;
                break;
            }
        }
    }

    bool AddField(Move& move) {
        const Container into = Pick(Containers());
        const double left = Coordinate(), top = Coordinate();
        const auto fields = into.fields;
        switch (Below(9)) {
            case 0: move = {"add a text to " + into.name, [=] { fields->AddText("t", left, top, 1, 0.5); }}; break;
            case 1: move = {"add a line to " + into.name, [=] { fields->AddLine(left, top, 0, 2); }}; break;
            case 2: move = {"add a shape to " + into.name, [=] { fields->AddShape2(left, top, 1, 1, true); }}; break;
            case 3: move = {"add an image to " + into.name, [=] { fields->AddImage("", left, top, 1, 1); }}; break;
            case 4: move = {"add a grid/graph to " + into.name, [=] { fields->Add(1, left, top, 3, 2); }}; break;
            case 5: {
                const auto datasets = Datasets();
                if (datasets.empty()) return false;
                const auto dataset = Pick(datasets);
                // A template copied from the dataset, one of its working set, or one linked to it.
                const int source = Below(3);
                if (source == 2) {
                    move = {"add a grid/graph linked to dataset " + dataset->ID() + " to " + into.name,
                            [=] { fields->AddGridGraphLinked(dataset, left, top, 3, 2); }};
                    break;
                }
                move = {"add a grid/graph of dataset " + dataset->ID() + " to " + into.name,
                        [=, copy = source == 0] { fields->AddGridGraphFromDataset(dataset, copy, left, top, 3, 2); }};
                break;
            }
            case 6:
                move = {"add a panel stack to " + into.name, [=] { fields->AddPanelStack(left, top, 3, 2); }};
                break;
            case 7: move = {"add a selector to " + into.name, [=] { fields->AddSelector(left, top, 3, 0.5); }}; break;
            default: move = {"add an HTML field to " + into.name, [=] { fields->AddHTML(left, top, 1, 1); }}; break;
        }
        return true;
    }
    bool RemoveField(Move& move) {
        const auto all = Fields();
        if (all.empty()) return false;
        const FieldAt field = Pick(all);
        move = {"remove field " + field.id + " of " + field.container.name,
                [field] { field.container.fields->Remove(field.id); }};
        return true;
    }
    bool ChangeField(Move& move) {
        const auto all = Fields();
        if (all.empty()) return false;
        const FieldAt at = Pick(all);
        const auto field = at.container.fields->Item(at.id);
        const double left = Coordinate(), top = Coordinate();
        const auto gridGraph = QueryInterface<IZEPRWFieldGridGraph>(field->Special());
        switch (Below(gridGraph ? 6 : 5)) {
            case 0: move = {"move field " + at.id, [=] { field->Move(left, top); }}; break;
            case 1: move = {"resize field " + at.id, [=] { field->Resize(1 + left, 0.25 + top); }}; break;
            case 2: move = {"rename field " + at.id, [=] { field->ChangeProperty(kName, Variant("Renamed")); }}; break;
            case 3: move = {"bring field " + at.id + " to the front", [=] { field->BringToFront(); }}; break;
            case 4: move = {"send field " + at.id + " backward", [=] { field->SendBackward(); }}; break;
            default:
                move = {(gridGraph->Linked() ? "unlink grid/graph " : "link grid/graph ") + at.id,
                        [=] { gridGraph->SetLinked(!gridGraph->Linked()); }};
                break;
        }
        return true;
    }
    bool EditStrip(Move& move) {
        const auto strips = Strips();
        const auto strip = Pick(strips);
        const auto section = strip->Section()->Subsections();
        const std::string id = strip->ID();
        switch (Below(5)) {
            case 0: move = {"add a strip after " + id, [=] { section->AddAfter(id); }}; break;
            case 1: move = {"add a strip before " + id, [=] { section->AddBefore(id); }}; break;
            case 2:
                // A section's last strip stays: removing it is a matter of its own.
                if (section->Count() < 2) return false;
                move = {"remove strip " + id, [=] { section->Remove(id); }};
                break;
            case 3:
                move = {"the height of strip " + id, [=, height = 0.5 + Coordinate()] { strip->SetHeight(height); }};
                break;
            default:
                move = {"the back colour of strip " + id,
                        [=, colour = Below(0x1000000)] { strip->SetBackColor(colour); }};
        }
        return true;
    }
    bool EditPanels(Move& move) {
        std::vector<std::pair<std::string, std::shared_ptr<IZEPRWPanels>>> stacks;
        for (const FieldAt& at : Fields()) {
            if (const auto stack = QueryInterface<IZEPRWFieldPanelStack>(at.container.fields->Item(at.id)->Special()))
                stacks.push_back({at.id, stack->Panels()});
        }
        if (stacks.empty()) return false;
        const auto& stack = Pick(stacks);
        const std::string id = stack.first;
        const auto panels = stack.second;
        const int32_t count = panels->Count();
        const std::string of = " of panel stack " + id;
        // A stack emptied of its panels takes a new one.
        if (count == 0) {
            move = {"insert a panel" + of, [=] { panels->Insert(0); }};
            return true;
        }
        const int32_t one = 1 + Below(count), other = 1 + Below(count);
        switch (Below(4)) {
            case 0: move = {"insert a panel" + of, [=, at = Below(count + 1)] { panels->Insert(at); }}; break;
            case 1: move = {"remove panel " + std::to_string(one) + of, [=] { panels->Remove(one); }}; break;
            case 2: move = {"move a panel" + of, [=] { panels->Move(one, other); }}; break;
            default: move = {"show panel " + std::to_string(one) + of, [=] { panels->SetCurrent(panels->Item(one)); }};
        }
        return true;
    }
    bool EditLevels(Move& move) {
        const auto layoutFace = Pick(Layouts());
        const auto groups = layoutFace->Groups();
        const auto levels = All<IZEPRWGroup>(groups->GetIterator());
        const std::shared_ptr<server::CAttribute> objects[] = {region, city, county};
        const auto object = objects[Below(3)];
        // Levels group by attributes of the default dataset, which stays: a level whose dataset is
        // not the layout's default, or lacks its attribute, is valid or not by rules of its own,
        // which a reload must keep too (another matter than an outage).
        const std::string dataset = sales->ID();
        const std::string level = levels.empty() ? std::string() : Pick(levels)->ID();
        const std::string other = levels.empty() ? std::string() : Pick(levels)->ID();
        switch (Below(levels.empty() ? 1 : 6)) {
            case 0: move = {"add a level by " + object->Name(), [=] { groups->Add(dataset, object); }}; break;
            case 1:
                move = {"add a level by " + object->Name() + " beside " + level,
                        [=, inside = Below(2)] { groups->Add2(dataset, object, level, inside); }};
                break;
            case 2: move = {"remove level " + level, [=] { groups->Remove(level, Variant()); }}; break;
            case 3:
                move = {"move level " + level,
                        [=, inside = Below(2)] { groups->Move(level, other, inside, Variant()); }};
                break;
            case 4:
                move = {"keep the groups of level " + level + " together",
                        [=, keep = Below(3)] { groups->Item(level)->SetKeepGroupTogether(keep); }};
                break;
            default: {
                // The dialog's settings at once; its page-by style may reach the levels around.
                RWGroupChoices chosen;
                chosen.keepGroupTogether = Below(3);
                chosen.pageBreakBetweenGroups = Below(2) == 0;
                chosen.pageByStyle = Below(4);
                chosen.showHeader = Below(2) == 0;
                chosen.showFooter = Below(2) == 0;
                move = {"the group dialog of level " + level + ", page-by style " + std::to_string(chosen.pageByStyle),
                        [=, this] {
                            dialogs->editGroup = [chosen](RWGroupChoices& shown) { shown = chosen; };
                            ErrorInfoPtr said;
                            if (layoutFace->ShowGroupPropertiesDialog(level, said) == RWStatus::Failed)
                                RWRaiseError(said);
                        }};
            }
        }
        return true;
    }
    bool EditLayouts(Move& move) {
        const auto layouts = LayoutsFace();
        const std::string id = Pick(Layouts())->ID();
        switch (Below(5)) {
            case 0: move = {"add a layout", [=] { layouts->Add(); }}; break;
            case 1: move = {"insert a layout before " + id, [=] { layouts->Insert(id); }}; break;
            case 2:
                // The last layout stays: a document without layouts is a matter of its own.
                if (layouts->Count() < 2) return false;
                move = {"remove layout " + id, [=] { layouts->Remove(id); }};
                break;
            case 3: move = {"move layout " + id + " left", [=] { layouts->MoveLeft(id); }}; break;
            default: {
                const auto properties = QueryInterface<IZEPRWLayout>(layouts->Item(id))->Properties();
                move = {"the top margin of layout " + id,
                        [=, margin = 0.5 + Coordinate()] { properties->SetMarginTop(margin); }};
            }
        }
        return true;
    }
    bool EditDatasets(Move& move) {
        const auto datasets = DatasetsFace();
        // The default dataset, sales, stays (see EditLevels).
        const auto report = Below(2) == 0 ? stock : returns;
        if (datasets->Exists(report->ID())) {
            move = {"remove dataset " + report->Name(), [=] { datasets->Remove(report->ID()); }};
        } else {
            move = {"add dataset " + report->Name(), [=] { datasets->Add(report); }};
        }
        return true;
    }
    bool EditDocument(Move& move) {
        const auto properties = PropertiesFace();
        move = {"the document's horizontal grid", [=, grid = 0.25 + Coordinate()] { properties->SetGridX(grid); }};
        return true;
    }
    // Fields of the current layout selected, then one of the selection's commands.
    bool SelectionCommand(Move& move) {
        const auto host = SelectionFace();
        const std::string current = host->CurrentLayout()->ID();
        std::vector<std::string> ids;
        for (const FieldAt& at : Fields(current)) {
            if (Below(3) == 0) ids.push_back(at.id);
        }
        const auto strips = Strips(current);
        const auto strip = Pick(strips);
        if (ids.empty()) return false;
        const auto select = [=, documentFace = face] {
            const auto list = QueryInterface<IZEPRWFieldsCollection>(documentFace->NewRWFieldsCollection());
            for (const std::string& id : ids) list->Add(id);
            host->SelectFields(list);
        };
        static const std::pair<const char*, int32_t> commands[] = {
            {"delete", kDelete}, {"cut", kCut}, {"copy", kCopy}, {"duplicate", kDuplicate}};
        const std::string which = std::to_string(ids.size()) + " selected fields";
        switch (Below(6)) {
            case 4:
                move = {"paste into strip " + strip->ID(), [=] {
                            host->SelectSubsection(strip);
                            host->ExecuteEditCmd(kPaste, Variant());
                        }};
                break;
            case 5:
                move = {"move " + which + " into strip " + strip->ID(), [=] {
                            select();
                            host->CutAndPaste(strip->ID(), 0.25, 0.25);
                        }};
                break;
            default: {
                const auto& chosen = commands[Below(4)];
                move = {chosen.first + (" " + which), [=, command = chosen.second] {
                            select();
                            host->ExecuteEditCmd(command, Variant());
                        }};
            }
        }
        return true;
    }
    bool Undo(Move& move) {
        if (Steps().first == 0) return false;
        move = {"undo", {}, &IZEPRWUndoStack::Undo};
        return true;
    }
    bool Redo(Move& move) {
        if (Steps().second == 0) return false;
        move = {"redo", {}, &IZEPRWUndoStack::Redo};
        return true;
    }

    // What the document holds now, as the host reaches it.
    std::vector<std::shared_ptr<IZEPRWLayout>> Layouts() {
        std::vector<std::shared_ptr<IZEPRWLayout>> all;
        for (int32_t at = 1; at <= document->Layouts()->Count(); ++at)
            all.push_back(document->Layouts()->ItemByIndex(at)->Face());
        return all;
    }
    // The strips of every layout, or of the one of `layoutID`.
    std::vector<std::shared_ptr<IZEPRWSubsection>> Strips(const std::string& layoutID = {}) {
        std::vector<std::shared_ptr<IZEPRWSubsection>> all;
        for (const auto& layoutFace : Layouts()) {
            if (!layoutID.empty() && layoutFace->ID() != layoutID) continue;
            for (const auto& section : All<IZEPRWSection>(layoutFace->Sections()->GetIterator())) {
                for (const auto& strip : All<IZEPRWSubsection>(section->Subsections()->GetIterator()))
                    all.push_back(strip);
            }
        }
        return all;
    }
    std::vector<Container> Containers(const std::string& layoutID = {}) {
        std::vector<Container> all;
        for (const auto& strip : Strips(layoutID)) {
            all.push_back({"strip " + strip->ID(), QueryInterface<IZEPRWFields>(strip->Fields())});
            AddPanels(all, all.back().fields);
        }
        return all;
    }
    // `fields` by value: `all` grows meanwhile.
    void AddPanels(std::vector<Container>& all, std::shared_ptr<IZEPRWFields> fields) {
        for (const std::string& id : IDs(*fields)) {
            const auto stack = QueryInterface<IZEPRWFieldPanelStack>(fields->Item(id)->Special());
            if (!stack) continue;
            for (int32_t at = 1; at <= stack->Panels()->Count(); ++at) {
                const auto panel = QueryInterface<IZEPRWFields>(stack->Panels()->Item(at)->Fields());
                all.push_back({"panel " + std::to_string(at) + " of " + id, panel});
                AddPanels(all, panel);
            }
        }
    }
    std::vector<FieldAt> Fields(const std::string& layoutID = {}) {
        std::vector<FieldAt> all;
        for (const Container& container : Containers(layoutID)) {
            for (const std::string& id : IDs(*container.fields)) all.push_back({container, id});
        }
        return all;
    }
    // The walk hands out one object for all the fields of a kind kept as records: the IDs are
    // taken as it goes.
    static std::vector<std::string> IDs(IZEPRWFields& fields) {
        std::vector<std::string> ids;
        const auto walk = fields.GetIterator(0);
        while (walk->MoveNext()) ids.push_back(QueryInterface<IZEPRWField>(walk->Current())->ID());
        return ids;
    }
    std::vector<std::shared_ptr<IZEPRWDataset>> Datasets() { return All<IZEPRWDataset>(DatasetsFace()->GetIterator()); }

    static constexpr int32_t kName = 87;
    std::mt19937 random;
    const std::shared_ptr<test::ScriptedDialogs> dialogs = std::make_shared<test::ScriptedDialogs>();
    const ScopedDialogs dialogsScope{dialogs};
    // After a step that broke the rule, the seed goes on with the document loaded again.
    const bool goOn = Setting("RW_RANDOM_OUTAGE_GO_ON", 0) != 0;
};

// Each seed of the suite, or of those the environment asks for, is a test of its own, so that
// runs side by side (ctest's, the sanitized run's shards) share the seeds out.
TEST_P(RandomOutages, EveryStepKeepsTheRule) { RunSeed(GetParam(), Setting("RW_RANDOM_OUTAGE_STEPS", kSteps)); }

std::vector<uint32_t> Seeds() {
    const int count = Setting("RW_RANDOM_OUTAGE_SEEDS", 0);
    if (count <= 0) return {std::begin(kSuiteSeeds), std::end(kSuiteSeeds)};
    const auto first = static_cast<uint32_t>(Setting("RW_RANDOM_OUTAGE_FIRST_SEED", 1));
    std::vector<uint32_t> seeds;
    for (int at = 0; at < count; ++at) seeds.push_back(first + static_cast<uint32_t>(at));
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOutages, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<uint32_t>& info) { return "seed" + std::to_string(info.param); });

}  // namespace
}  // namespace rw
