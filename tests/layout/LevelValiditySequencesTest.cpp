#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWSort.h"
#include "editing/modRWExecuteCommand.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/ReportingRuntime.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWUndoStack.h"

// A group-by level is as valid in the model as in a new document loaded from the server after a
// save: its validity depends on its layout's default dataset, which datasets added and removed,
// levels added under another dataset, and undo and redo of those change. Seeded random sequences
// of these edits, and a table of the cases they were narrowed to. The suite runs fixed seeds;
// RW_LEVEL_SEQUENCES=<n> runs seeds 1 to n.
namespace rw {
namespace {

using namespace server;

class LevelValidity : public test::ReportingRuntime {
protected:
    LevelValidity() {
        for (const auto& object : {region, city, county}) sales->AddWorkingSetObject(object, object->Name());
        stock->AddWorkingSetObject(region, "Region");
        orders->AddWorkingSetObject(city, "City");
    }

    // A new document of one layout grouped by region, on sales.
    void Fresh() {
        if (document) document->Terminate();
        auto banded = builder.AddBandedDefinition("Grouped", {{region}});
        banded.definition->OwnDatasets()->Add(sales, true);
        definition = banded.definition;
        document = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
        document->Load(session, definition, false, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    static std::vector<std::shared_ptr<CRWLayout>> LayoutsOf(CRWDocument& of) {
        std::vector<std::shared_ptr<CRWLayout>> layouts;
        for (int32_t index = 1; index <= of.Layouts()->Count(); ++index) layouts.push_back(of.Layouts()->ItemByIndex(index));
        return layouts;
    }
    static std::vector<std::shared_ptr<CRWGroup>> LevelsOf(CRWLayout& layout) {
        std::vector<std::shared_ptr<CRWGroup>> levels;
        for (auto level = layout.Groups()->GetChild(); level; level = level->Child()) levels.push_back(level);
        return levels;
    }
    std::shared_ptr<CRWLayout> Layout(int32_t index) { return document->Layouts()->ItemByIndex(index); }
    std::shared_ptr<CRWGroups> Groups(int32_t index) { return Layout(index)->Groups(); }

    // Per layout, its default dataset, then each level's grouping object and whether it is valid.
    // A layout without default dataset reads the definition's default on reload (the definition
    // has no way to say "none" for a layout); such a layout holds no level, so where the model's
    // layout (`model`) has none, the reload's ID is left out as well.
    static std::vector<std::string> Validity(CRWDocument& of, const std::vector<std::string>& model = {}) {
        std::vector<std::string> layouts;
        for (const auto& layout : LayoutsOf(of)) {
            const bool unset = layouts.size() < model.size() && model[layouts.size()].starts_with("[]");
            std::string text = "[" + (unset ? std::string() : layout->DefaultDatasetID()) + "]";
            for (const auto& level : LevelsOf(*layout)) {
                const auto sort = level->Units()->ItemByIndex(1)->Sort();
                text += " " + sort->VKBObject()->Name() + (sort->IsValid() ? "" : " (invalid)");
            }
            layouts.push_back(text);
        }
        return layouts;
    }
    static std::string Joined(const std::vector<std::string>& layouts) {
        std::string text;
        for (const auto& layout : layouts) text += layout + "; ";
        return text;
    }
    // Compares the document with a reload, first without a save (what the edits sent), then after
    // one: "" when the levels are as valid (and the layouts' default datasets the same) and the two
    // write the same XML, else what differs.
    std::string Differences() {
        if (const std::string unsaved = ReloadDiffers(); !unsaved.empty()) return "without a save: " + unsaved;
        if (const std::string differs = test::AnyDisagreement(*document, session, definition); !differs.empty())
            return differs;
        return ReloadDiffers();  // saved by now
    }
    // "" when a new document loaded from the definition as it is holds levels as valid and
    // layouts on the same default datasets as the document.
    std::string ReloadDiffers() {
        const auto reloaded =
            std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
        reloaded->Load(session, definition, false, errorInfo, status);
        if (status != RWStatus::Done) return "the definition does not load";
        const auto model = Validity(*document);
        const auto again = Validity(*reloaded, model);
        reloaded->Terminate();
        return model == again ? std::string() : "model: " + Joined(model) + "\n  reload: " + Joined(again);
    }

    std::shared_ptr<CRWDataset> AddDataset(const std::shared_ptr<CReport>& report) {
        std::shared_ptr<CRWDataset> added;
        document->Datasets()->Add(0, report, nullptr, added, errorInfo, status);
        return added;
    }
    std::shared_ptr<CRWGroup> AddRoot(int32_t layout, const std::string& datasetID,
                                      const std::shared_ptr<IServerObject>& object) {
        std::shared_ptr<CRWGroup> added;
        Groups(layout)->AddGroupAsRoot(datasetID, object, added, errorInfo, status);
        return added;
    }
    void RemoveOutermost(int32_t layout) {
        Groups(layout)->Remove(Groups(layout)->GetChild()->ID(), Variant(), errorInfo, status);
    }

    CServerBuilder builder;
    std::shared_ptr<CReport> sales = builder.AddReport("Sales");
    std::shared_ptr<CReport> stock = builder.AddReport("Stock");
    std::shared_ptr<CReport> orders = builder.AddReport("Orders");
    std::shared_ptr<CAttribute> region = builder.AddAttribute("Region");
    std::shared_ptr<CAttribute> city = builder.AddAttribute("City");
    std::shared_ptr<CAttribute> county = builder.AddAttribute("County");
    std::shared_ptr<IServerSession> session = builder.NewSession();
    std::shared_ptr<CDocumentDefinition> definition;
    std::shared_ptr<CRWDocument> document;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    ScopedUndoReplay modelReplay{nullptr};
    ScopedComponent messageBox{clsid::MessageBox, [] {
                                   return std::make_shared<CMessageBox>(
                                       [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                               }};
};

// The cases the sequences below were narrowed to.
TEST_F(LevelValidity, AgreesWithTheReload) {
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        // The definition keeps one default dataset, the one set last: each layout node keeps its
        // layout's own.
        {"two layouts on different default datasets",
         [&] {
             AddDataset(stock);
             AddRoot(1, sales->ID(), county);
             std::shared_ptr<CRWLayout> second;
             document->Layouts()->AddLayout("", second, errorInfo, status);
             AddRoot(2, stock->ID(), region);
         }},
        // A root added under another dataset is two steps, the change of default dataset first:
        // one undo takes the level away, under the dataset it was added with.
        {"one undo of a root added under another dataset",
         [&] {
             AddDataset(stock);
             AddDataset(orders);
             Layout(1)->ChangeDefaultDataset(document->Datasets()->Item(stock->ID()), true, errorInfo, status);
             RemoveOutermost(1);
             AddRoot(1, orders->ID(), city);
             document->UndoStack()->Undo(1);
         }},
        // The undo of a change of default dataset validates the levels against the dataset it
        // gives back, as a reload does.
        {"the undo of a change that made a level valid",
         [&] {
             AddDataset(stock);
             RemoveOutermost(1);
             AddRoot(1, stock->ID(), city);  // held by sales only: invalid under stock
             AddRoot(1, sales->ID(), region);
             document->UndoStack()->Undo(2);
         }},
        // A dataset's removal takes its layouts' levels; the others keep theirs and their own
        // default dataset.
        {"the removal of another layout's dataset",
         [&] {
             AddDataset(stock);
             std::shared_ptr<CRWLayout> second;
             document->Layouts()->AddLayout("", second, errorInfo, status);
             AddRoot(2, stock->ID(), region);
             document->Datasets()->Remove(sales->ID(), 0, errorInfo, status);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.edit();
        EXPECT_EQ(Differences(), "");
    }
}

// Datasets added and removed, layouts added, levels added and removed, undo and redo, chosen at
// random; refused edits are part of the sequence.
class LevelValiditySequences : public LevelValidity {
protected:
    template <class T>
    T Pick(const std::vector<T>& from) {
        return from.empty() ? T() : from[random() % from.size()];
    }
    // One edit; what it was, for the trace.
    std::string Step() {
        const std::vector<std::shared_ptr<CReport>> reports{sales, stock, orders};
        const std::vector<std::shared_ptr<IServerObject>> objects{region, city, county};
        std::vector<std::string> held;
        for (const auto& report : reports)
            if (document->Datasets()->Item(report->ID())) held.push_back(report->ID());
        const auto layouts = LayoutsOf(*document);
        const int32_t layout = static_cast<int32_t>(random() % layouts.size()) + 1;
        const auto levels = LevelsOf(*layouts[layout - 1]);
        switch (random() % 7) {
            case 0: {
                const auto report = Pick(reports);
                AddDataset(report);
                return "add dataset " + report->Name();
            }
            case 1: {
                const std::string id = Pick(held);
                if (id.empty()) return "no dataset to remove";
                document->Datasets()->Remove(id, 0, errorInfo, status);
                return "remove dataset " + id;
            }
            case 2: {
                std::shared_ptr<CRWLayout> added;
                document->Layouts()->AddLayout("", added, errorInfo, status);
                return "add layout";
            }
            case 3: {
                held.push_back("none");
                const std::string dataset = Pick(held);
                const auto object = Pick(objects);
                const std::string what = object->Name() + " from " + dataset + " to layout " + std::to_string(layout);
                if (levels.empty() || random() % 2 == 0) {
                    AddRoot(layout, dataset, object);
                    return "add root " + what;
                }
                std::shared_ptr<CRWGroup> added;
                Groups(layout)->AddGroupAsRelative(dataset, object, Pick(levels)->ID(),
                                                   static_cast<int32_t>(random() % 2), added, errorInfo, status);
                return "add level " + what;
            }
            case 4: {
                const auto level = Pick(levels);
                if (!level) return "no level to remove";
                Groups(layout)->Remove(level->ID(), Variant(), errorInfo, status);
                return "remove level " + level->ID();
            }
            case 5: document->UndoStack()->Undo(1); return "undo";
            default: document->UndoStack()->Redo(1); return "redo";
        }
    }
    // One sequence of `steps` edits; "" when the model agrees with the reload at its end, else the
    // edits, each with what the model held after it, and what differs.
    std::string Sequence(uint32_t seed, int steps) {
        random.seed(seed);
        Fresh();
        std::string trace = "seed " + std::to_string(seed) + ":\n";
        for (int step = 0; step < steps; ++step) trace += "  " + Step() + " -> " + Joined(Validity(*document)) + "\n";
        const std::string differs = Differences();
        return differs.empty() ? differs : trace + "  " + differs;
    }

    std::mt19937 random;
};

TEST_F(LevelValiditySequences, AgreeWithTheReload) {
    const char* more = std::getenv("RW_LEVEL_SEQUENCES");
    const uint32_t seeds = more ? static_cast<uint32_t>(std::strtoul(more, nullptr, 10)) : 100;
    for (uint32_t seed = 1; seed <= seeds; ++seed) EXPECT_EQ(Sequence(seed, 30), "");
}

}  // namespace
}  // namespace rw
