#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "editing/FailedEditsFixture.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayoutFace.h"
#include "platform/desktop/CMessageBox.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/IZEPRWDatasets.h"
#include "reportwriting/IZEPRWGroups.h"
#include "reportwriting/IZEPRWLayouts.h"
#include "reportwriting/IZEPRWObject.h"
#include "support/ErrorOf.h"
#include "support/ScopedPicker.h"
#include "support/ServerAgreement.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWUndoStack.h"

// Edits of a document's structure — its group-by levels, datasets and layouts — failed at each
// server call they make in turn: alone, inside a batch the host accepts afterwards, and inside one
// the host cancels after the failure. A refused edit answers 3 with the server's error and leaves
// the document's XML, its undo log and the server as they were.
namespace rw {
namespace {

class FailedStructureEdits : public test::FailedEdits {
protected:
    enum class Batch { None, Accepted, Cancelled };

    FailedStructureEdits() {
        for (const auto& object : {region, city, county}) sales->AddWorkingSetObject(object, object->Name());
        for (const auto& object : {region, county}) stock->AddWorkingSetObject(object, object->Name());
        returns->AddWorkingSetObject(region, "Region");
    }

    // A new document grouped by region, then city, on the datasets sales (its default) and stock;
    // `datasets` false: on none, and not grouped.
    void Grouped(bool datasets = true) {
        banded = datasets ? builder.AddBandedDefinition("Edited", {{region}, {city}}) : builder.AddBandedDefinition("Edited");
        if (datasets) {
            banded.definition->OwnDatasets()->Add(sales, true);
            banded.definition->OwnDatasets()->Add(stock, false);
        }
        face = ZEPRWFactory::Create()->NewZEPRWDocument();
        document = std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
        Selecting::SetUp();
    }

    struct Edit {
        const char* name;
        std::function<RWStatus()> run;
        std::function<void()> fresh = {};  // none: Grouped()
    };

    // Runs the edit once for each server call it makes, on a new document each time, with that
    // call refused, and once with none refused. A refused edit answers 3 with the server's error
    // and leaves the document's XML and its undo log as they were; a batch the host cancels after
    // it leaves the document as it was before the batch. Model and server agree in the end.
    void FailEachCall(const Edit& edit, Batch batch) {
        static const char* const kBatches[] = {"", " in an accepted batch", " in a cancelled batch"};
        for (int refuse = 1;; ++refuse) {
            SCOPED_TRACE(std::string(edit.name) + kBatches[static_cast<int>(batch)] + ", call " +
                         std::to_string(refuse) + " refused");
            if (edit.fresh) edit.fresh(); else Grouped();
            const std::string before = Xml();
            const auto steps = Steps();
            std::string id;
            if (batch != Batch::None) {
                Manipulator().EnableManipulator(id, errorInfo, status);
                ASSERT_EQ(status, RWStatus::Done);
            }
            errorInfo = nullptr;
            calls->Start(refuse);
            const RWStatus ran = edit.run();
            const bool refused = calls->made >= refuse;
            const bool retried = calls->RefusedACommit();  // asked once more, the edit stands
            calls->Start(0);
            if (refused && !retried) {
                EXPECT_EQ(ran, RWStatus::Failed);
                EXPECT_EQ(errorInfo ? errorInfo->Description() : "", "refused on purpose");
                EXPECT_EQ(Xml(), before);
                EXPECT_EQ(Steps(), steps);
            } else {
                EXPECT_EQ(ran, RWStatus::Done);
            }
            if (batch == Batch::Accepted) {
                Manipulator().AcceptPendingManipulations(id, errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
            } else if (batch == Batch::Cancelled) {
                Manipulator().CancelPendingManipulations(errorInfo, status);
                EXPECT_EQ(status, RWStatus::Done);
                if (refused) {
                    EXPECT_EQ(Xml(), before);
                    EXPECT_EQ(Steps(), steps);
                }
            }
            EXPECT_EQ(test::AnyDisagreement(*document, session, banded.definition), "");
            if (!refused) return;
        }
    }

    std::string Xml() {
        std::string why;
        const std::string xml = test::XmlOfDocument(*document, why);
        return why.empty() ? xml : why;
    }
    // A call that raises its failure: status 3, its error in `errorInfo`, when it raised.
    RWStatus Raising(const std::function<void()>& call) { return test::StatusOf(call, errorInfo); }
    std::shared_ptr<IZEPRWGroups> Groups() { return layout->Face()->Groups(); }
    std::shared_ptr<IZEPRWLayouts> LayoutsFace() { return QueryInterface<IZEPRWLayouts>(face->Layouts()); }
    std::shared_ptr<IZEPRWDatasets> DatasetsFace() { return QueryInterface<IZEPRWDatasets>(face->Datasets()); }
    std::vector<std::string> Levels() {
        std::vector<std::string> ids;
        for (auto level = layout->Groups()->GetChild(); level; level = level->Child()) ids.push_back(level->ID());
        return ids;
    }
    // A document of two layouts, the second added.
    void TwoLayouts(bool datasets = true) {
        Grouped(datasets);
        std::shared_ptr<CRWLayout> second;
        document->Layouts()->AddLayout("", second, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }
    // A document to import: one layout grouped by region, on the dataset returns.
    std::shared_ptr<IServerObject> ImportSource() {
        auto source = builder.AddBandedDefinition("Imported", {{region}});
        source.definition->OwnDatasets()->Add(returns, true);
        return QueryInterface<IServerObject>(source.definition);
    }

    std::shared_ptr<server::CReport> stock = builder.AddReport("Stock");
    std::shared_ptr<server::CReport> returns = builder.AddReport("Returns");
    std::shared_ptr<server::CAttribute> city = builder.AddAttribute("City");
    std::shared_ptr<server::CAttribute> county = builder.AddAttribute("County");
    std::shared_ptr<IServerObject> picked;
    ScopedComponent agreeing{clsid::MessageBox, [] {
                                 return std::make_shared<CMessageBox>(
                                     [](const std::string&, int32_t, const std::string&) { return msgbox::Yes; });
                             }};
    ScopedComponent picker = test::ScopedPicker([this] { return picked; });
};

// Group-by levels, datasets and layouts, each edit through the face the host uses (the change of
// default dataset through the layout's member that answers its failure: the host's setter only
// reports it).
TEST_F(FailedStructureEdits, ARefusedEditOfTheStructureChangesNothing) {
    const auto level = [&](std::size_t depth) { return Levels().at(depth); };
    const auto second = [&] { return document->Layouts()->ItemByIndex(2)->ID(); };
    const auto changeDefault = [&](const std::shared_ptr<server::CReport>& report) {
        return [&, report] {
            layout->ChangeDefaultDataset(document->Datasets()->Item(report->ID()), true, errorInfo, status);
            return status;
        };
    };
    // The host's add answers no dataset for any failure: the library's member answers it.
    const auto addDataset = [&](const std::shared_ptr<server::CReport>& report) {
        return [&, report] {
            std::shared_ptr<CRWDataset> added;
            document->Datasets()->Add(0, report, nullptr, added, errorInfo, status);
            return status;
        };
    };
    const Edit edits[] = {
        {"add an outermost level", [&] { return Raising([&] { Groups()->Add(sales->ID(), county); }); }},
        {"add a level inside another",
         [&] { return Raising([&] { Groups()->Add2(sales->ID(), county, level(0), 1); }); }},
        {"add a level outside another",
         [&] { return Raising([&] { Groups()->Add2(sales->ID(), county, level(1), 0); }); }},
        {"add an outermost level under another dataset",
         [&] { return Raising([&] { Groups()->Add(stock->ID(), county); }); }},
        {"remove a level", [&] { return Raising([&] { Groups()->Remove(level(0), Variant()); }); }},
        {"move a level inside another", [&] { return Raising([&] { Groups()->Move(level(0), level(1), 1, Variant()); }); }},
        {"add a dataset", addDataset(returns)},
        {"add the first dataset", addDataset(sales), [&] { Grouped(false); }},
        {"add the first dataset to two layouts", addDataset(sales), [&] { TwoLayouts(false); }},
        {"remove the default dataset", [&] { return Raising([&] { DatasetsFace()->Remove(sales->ID()); }); }},
        {"remove another dataset", [&] { return Raising([&] { DatasetsFace()->Remove(stock->ID()); }); }},
        {"change the default dataset", changeDefault(stock)},
        {"add a layout", [&] { return Raising([&] { LayoutsFace()->Add(); }); }},
        {"insert a layout first", [&] { return Raising([&] { LayoutsFace()->Insert(layout->ID()); }); }},
        {"add a third layout", [&] { return Raising([&] { LayoutsFace()->Add(); }); }, [&] { TwoLayouts(); }},
        {"remove a layout", [&] { return Raising([&] { LayoutsFace()->Remove(second()); }); }, [&] { TwoLayouts(); }},
        {"move a layout", [&] { return Raising([&] { LayoutsFace()->MoveLeft(second()); }); }, [&] { TwoLayouts(); }},
        {"import a layout with a dataset and a level",
         [&] {
             picked = ImportSource();
             return Raising([&] { LayoutsFace()->Import("", nullptr); });
         }},
        {"import into a document without datasets",
         [&] {
             picked = ImportSource();
             return Raising([&] { LayoutsFace()->Import("", nullptr); });
         },
         [&] { Grouped(false); }},
        {"import a layout first",
         [&] {
             picked = ImportSource();
             return Raising([&] { LayoutsFace()->Import(layout->ID(), nullptr); });
         },
         [&] { TwoLayouts(); }},
    };
    for (const Edit& edit : edits) {
        for (const Batch batch : {Batch::None, Batch::Accepted, Batch::Cancelled}) FailEachCall(edit, batch);
    }
}

}  // namespace
}  // namespace rw
