/*
 * Sets up a loaded document on which tests add and remove datasets, then read back what reached
 * the layouts, the server's definition, the message box and the document's observers. The fake
 * layouts and their chains are registered in the document's own storage, and the chain removes
 * levels from that same storage, so ChainIDs shows the tree as a removal left it. The fakes note
 * the calls they get before they answer, and the message box notes each text and replies with
 * `answer`. SetUp has to run before AddLayout, because it loads the document and takes out the
 * layouts that came with it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "data/CRWDatasetsFace.h"
#include "data/CRWSorts.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayouts.h"
#include "platform/desktop/CMessageBox.h"
#include "platform/server/CServerObject.h"
#include "support/LayoutObjects.h"
#include "reportwriting/IMessageBox.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/LoadedDocument.h"
#include "support/RegistryObjects.h"
#include "support/TestIterator.h"
#include "support/TrackedDocument.h"

// A loaded document whose definition starts without datasets, with layouts that stand in for the
// layout tree: each keeps a default dataset, a group chain whose levels and body are registry
// objects (the body real, with real detail sorts), and no strips.
namespace rw::test {

// The group chain of a stand-in layout: removing a level takes it out of the registry, so that
// what it held moves up, as the real chain does.
class EditChain : public TestObject, public CRWGroups {
public:
    // The storage is held by reference, so the document that owns it has to outlive the chain.
    EditChain(std::string id, CRWStorage& storage) : TestObject(std::move(id), RWObjectType::Groups), storage_(storage) {}
    RW_TEST_OBJECT_IDENTITY
    void AddGroupAsRoot(const std::string&, const std::shared_ptr<IServerObject>&, std::shared_ptr<CRWGroup>&,
                        ErrorInfoPtr&, RWStatus& status) override {
        // Adding, moving and walking levels answer Failed without an error object, so a test that
        // strays into one of these calls meets a failure and not an invented level.
        status = RWStatus::Failed;
    }
    void AddGroupAsRelative(const std::string&, const std::shared_ptr<IServerObject>&, const std::string&, int32_t,
                            std::shared_ptr<CRWGroup>&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void AddFromXML(const XMLDOMElement&, std::shared_ptr<CRWGroup>&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void GetIterator(std::shared_ptr<CRWGroupsIterator>&, ErrorInfoPtr&, RWStatus& status) override {
        status = RWStatus::Failed;
    }
    void Move(const std::string&, const std::string&, int32_t, const Variant&, ErrorInfoPtr&,
              RWStatus& status) override {
        status = RWStatus::Failed;
    }
    // The level is noted before the storage is asked, so `removed` lists attempts, including those
    // the storage turns down. The status and error are whatever the storage answers.
    void Remove(const std::string& levelId, const Variant&, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        removed.push_back(levelId);
        storage_.Remove(levelId, errorInfo, status);
    }

    // Level IDs in the order in which their removal was asked, for example "L1.G1" and then
    // "L1.G2".
    std::vector<std::string> removed;

private:
    CRWStorage& storage_;
};

class NoStrips : public CRWLayoutSubsections {
public:
    void GetIterator(std::shared_ptr<CRWLayoutSubsectionsIterator>& iterator, ErrorInfoPtr&,
                     RWStatus& status) override {
        // The list is empty whatever `fails` says; the flag is there to make the walk over the
        // strips fail at its start, which stops a removal part-way through its cascade.
        HandOutIterator(std::vector<std::shared_ptr<IUnknown>>{}, fails, iterator, status);
    }
    bool fails = false;
};

class EditLayout : public TestObject, public CRWLayout {
public:
    // One call of ChangeDefaultDataset as the layout received it. A null dataset is written as an
    // empty ID, so Change{"", false} stands for "left without a default dataset".
    struct Change {
        std::string datasetId;
        bool check;
        // Lets the tests compare whole changes with ElementsAre.
        bool operator==(const Change&) const = default;
    };

    // The ID is copied into the base and not moved, because the chain's ID is built from it
    // afterwards: "L1" gives "L1.chain".
    EditLayout(std::string id, CRWStorage& storage)
        : TestObject(id, RWObjectType::Layout), chain(std::make_shared<EditChain>(id + ".chain", storage)) {}
    RW_TEST_OBJECT_IDENTITY
    // Takes the dataset unless told to refuse.
    void ChangeDefaultDataset(const std::shared_ptr<CRWDataset>& dataset, bool check, ErrorInfoPtr& errorInfo,
                              RWStatus& status) override {
        // Noted ahead of the refusal below, so a refused call counts in `changes` as well.
        changes.push_back({dataset ? dataset->ID() : std::string(), check});
        status = RWStatus::Failed;
        // A refusal sets an error, leaves the status at Failed and does not touch defaultDataset,
        // so a test can tell that the old dataset was kept.
        if (refuses) {
            errorInfo = std::make_shared<ErrorInfo>(1006, "the layout keeps its dataset", "test");
            return;
        }
        defaultDataset = dataset;
        status = RWStatus::Done;
    }
    std::string COMKey() override { return {}; }
    std::shared_ptr<CRWDataset> DefaultDataset() override { return defaultDataset; }
    std::shared_ptr<CRWGroups> Groups() override { return chain; }
    double HorizontalHeight() override { return 0; }
    void SetHorizontalHeight(double) override {}
    std::shared_ptr<CRWLayoutProperties> Properties() override { return nullptr; }
    void Reset(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Done; }
    void Save(ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Done; }
    void SaveToXML(CRWStringConcatenator&, ErrorInfoPtr&, RWStatus& status) override { status = RWStatus::Failed; }
    std::shared_ptr<CRWLayoutSelection> Selection() override { return nullptr; }
    std::shared_ptr<CRWLayoutSubsections> Subsections() override { return strips; }
    void Terminate(TerminateMode) override {}

    // Belongs to the layout but still has to be registered under it by AddLayout; the constructor
    // does not touch the registry.
    std::shared_ptr<EditChain> chain;
    std::shared_ptr<NoStrips> strips = std::make_shared<NoStrips>();
    // Null at first. Tests often set it directly, which prepares a layout without leaving an entry
    // in `changes`.
    std::shared_ptr<CRWDataset> defaultDataset;
    std::vector<Change> changes;
    bool refuses = false;
};

class DatasetEdits : public LoadedDocument {
protected:
    struct Shown {
        std::string text;
        int32_t style;
        std::string title;
    };

    DatasetEdits() {
        // One and the same metric sits in the working sets of both reports, so a sort on it suits
        // a layout on either dataset. `costs` is ready here because member initializers run before
        // this body.
        revenue = builder.AddObject(server::kTypeMetric, "Revenue");
        sales->AddWorkingSetObject(revenue, "Revenue");
        costs->AddWorkingSetObject(revenue, "Revenue");
    }

    void SetUp() override {
        ASSERT_TRUE(LoadDocument()) << errorInfo->Description();
        RemoveLoadedLayouts(*document);  // the stand-in layouts are the document's only ones
        datasets = document->Datasets();
        // Registered after loading, so the recorder hears nothing of the load itself.
        document->Observers()->Register(recorder, 1);
    }

    // A stand-in layout with its chain and a real body (with detail sorts) under it; `levels`
    // levels hang between the chain and the body, outermost first.
    std::shared_ptr<EditLayout> AddLayout(const std::string& id, int levels = 0) {
        // With id "L1" and two levels the registry gets L1.chain, L1.G1, L1.G2, L1.body and
        // L1.sorts, each under the one before; with no levels the body hangs directly from the
        // chain. SortsOf and the tests find these objects again by the IDs made here. Objects are
        // registered from the top down, as each one names its parent.
        auto& storage = *document->Storage();
        auto layout = std::make_shared<EditLayout>(id, storage);
        Register(layout, document->Layouts()->ID());
        Register(layout->chain, layout->ID());
        std::string parent = layout->chain->ID();
        for (int level = 1; level <= levels; ++level) {
            auto made = std::make_shared<TestObject>(id + ".G" + std::to_string(level), RWObjectType::Group);
            Register(made, parent);
            // The next level, or the body after the last one, goes under the level just made.
            parent = made->ID();
        }
        auto body = std::make_shared<CRWBody>();
        body->Construct(*document, id + ".body", errorInfo, status);
        Register(body, parent);
        auto sorts = std::make_shared<CRWSorts>();
        sorts->Construct(*document, id + ".sorts", errorInfo, status);
        Register(sorts, body->ID());
        return layout;
    }
    // Uses a status of its own and so leaves the fixture's `status` alone. A failed ASSERT returns
    // from this helper only; the caller goes on, with the test marked as failed.
    void Register(const std::shared_ptr<IRWObject>& object, const std::string& parentId) {
        RWStatus registered = RWStatus::Failed;
        document->Storage()->Add1(object, parentId, errorInfo, registered);
        ASSERT_EQ(registered, RWStatus::Done);
    }
    // Found by the ID that AddLayout built, so this sees what the registry holds now and not an
    // object remembered from the setup.
    std::shared_ptr<CRWSorts> SortsOf(EditLayout& layout) {
        return QueryInterface<CRWSorts>(document->Storage()->GetObject(layout.ID() + ".sorts"));
    }
    // Answers the word "failed" when writing fails, so half-written text is not compared as if it
    // were a sort list.
    std::string SortsXML(EditLayout& layout) {
        CRWStringConcatenator buffer;
        RWStatus written = RWStatus::Failed;
        SortsOf(layout)->SaveToXML(buffer, errorInfo, written);
        return written == RWStatus::Done ? buffer.GetString() : "failed";
    }
    // The IDs of the registry objects under the layout's chain, outermost first.
    std::vector<std::string> ChainIDs(EditLayout& layout) {
        std::vector<std::string> ids;
        // Follows the first child at each step until there is none, which is enough because
        // AddLayout hangs one object under another. The chain's own ID is left out: a layout with
        // one level gives G1, body, sorts.
        for (auto id = document->Storage()->GetFirstChildID(layout.chain->ID()); !id.empty();
             id = document->Storage()->GetFirstChildID(id)) {
            ids.push_back(id);
        }
        return ids;
    }

    // Adds the report through the list (mode 0 unless given).
    RWStatus AddDataset(const std::shared_ptr<IServerObject>& report, int32_t mode = 0) {
        std::shared_ptr<CRWDataset> added;
        // Starts as Failed, so a call that sets no status reads as a failure. The error goes to
        // the fixture's errorInfo, where the tests look for it.
        RWStatus added_status = RWStatus::Failed;
        datasets->Add(mode, report, nullptr, added, errorInfo, added_status);
        return added_status;
    }
    // In mode 0 the removal may put a question, which gets the reply in `answer`: Yes unless the
    // test changes it.
    RWStatus RemoveDataset(const std::string& id, int32_t mode = 0) {
        RWStatus removed = RWStatus::Failed;
        datasets->Remove(id, mode, errorInfo, removed);
        return removed;
    }
    // Counts the entries of the definition and not the document's list, so a test can check that
    // the two agree.
    int32_t EntriesOnServer() { return banded.definition->OwnDatasets()->Count(); }
    // Takes the report's entry out of the definition behind the document's back, so that the
    // server refuses to remove it.
    void ForgetOnServer(const std::shared_ptr<IServerObject>& report) {
        // The report must have an entry in the definition, as the position found for it is used
        // directly.
        auto& entries = *banded.definition->OwnDatasets();
        entries.RemoveAt(*entries.IndexOf(report->ID()));
    }
    // The event numbers in the order heard. Tests clear recorder->heard after their setup so that
    // earlier adds do not show here.
    std::vector<int32_t> HeardIds() const {
        std::vector<int32_t> ids;
        for (const auto& heard : recorder->heard) ids.push_back(heard.id);
        return ids;
    }

    std::shared_ptr<server::CReport> costs = builder.AddReport("Costs");
    std::shared_ptr<server::CServerObject> revenue;
    std::shared_ptr<CRWDatasets> datasets;
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    // One entry for each message box, in order; tests check its size to see that something was
    // asked or shown once, or not at all.
    std::vector<Shown> shown;
    // Read each time a box comes up, so a test can change it at any point before the call that
    // asks.
    int32_t answer = msgbox::Yes;
    // Declared last and therefore destroyed first: the callback reaches `shown` and `answer`
    // through `this`, and both are still alive when the component goes.
    ScopedComponent messageBox{clsid::MessageBox, [this] {
                                   return std::make_shared<CMessageBox>(
                                       [this](const std::string& text, int32_t style, const std::string& title) {
                                           shown.push_back({text, style, title});
                                           return answer;
                                       });
                               }};
};

}  // namespace rw::test
