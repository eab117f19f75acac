/*
 * Checks a document's life from construction to release: which parts exist at each stage, what a
 * failing part leaves behind, and what teardown reports. The main fixture registers an error
 * handler of its own and makes the document through the factory, so a test can read the reports
 * afterwards. Construction is broken by registering a host application whose services throw for a
 * chosen request. Weak pointers taken before a teardown show whether anything still holds the
 * document or its parts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStorage.h"
#include "fields/CRWFieldsCollection.h"
#include "layout/CRWLayouts.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IHostApplication.h"
#include "reportwriting/ZEPRWFactory.h"
#include "data/CRWDatasets.h"
#include "editing/CRWDocumentSelection.h"
#include "fields/gridgraph/CRWGridGraphTargets.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/host/CHostServices.h"
#include "core/CRWNameManager.h"
#include "support/FreshRuntime.h"
#include "support/LoadedDocument.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "support/RegistryObjects.h"

namespace rw {
namespace {

using testing::ElementsAre;

class Document : public test::FreshRuntime {
protected:
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    // Members are initialised in the order declared, so the handler is registered before the
    // factory makes the document below. Moved under `face`, it would miss whatever construction
    // reports.
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<IZEPRWDocument> face = ZEPRWFactory::Create()->NewZEPRWDocument();
    // A second strong holder beside `face`. A test that expects the document to be freed must
    // reset both.
    std::shared_ptr<CRWDocument> document =
        std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
};

TEST_F(Document, TheFactorysDocumentIsR1AndTheRootOfItsRegistry) {
    EXPECT_EQ(face->ID(), "R1");
    ASSERT_TRUE(document->Storage());
    // The registry answers with an IRWObject pointer, so the document is cast to that base before
    // the two addresses are compared.
    EXPECT_EQ(document->Storage()->GetObject("R1").get(), static_cast<IRWObject*>(document.get()));
    EXPECT_EQ(document->AsIRWObject().get(), static_cast<IRWObject*>(document.get()));
    EXPECT_EQ(document->ObjectType(), RWObjectType::Document);
    EXPECT_FALSE(document->IsFieldContainer());
    // The document took R1 itself, so the counter goes on at R2 for whatever is registered next.
    EXPECT_EQ(document->NextID(), "R2");
    EXPECT_EQ(document->NextID(), "R3");
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(Document, BeforeLoadingTheLoadedPartsAnswerNull) {
    EXPECT_EQ(document->Layouts(), nullptr);
    EXPECT_EQ(document->PageHeader(), nullptr);
    EXPECT_EQ(document->PageFooter(), nullptr);
    EXPECT_EQ(document->VKBSession(), nullptr);
    EXPECT_EQ(document->VKBDocumentDefinition(), nullptr);
    EXPECT_EQ(document->VKBDocumentInstance(), nullptr);
    EXPECT_EQ(document->MaxWidth(), 56.0);
    EXPECT_EQ(document->MaxSubsectionHeight(), 56.0);
    EXPECT_FALSE(document->HasGenericNodes());
    EXPECT_FALSE(document->IsDirty());
    document->SetIsDirty(true);
    EXPECT_TRUE(document->IsDirty());
}

TEST_F(Document, TeardownRunsTwiceCleanlyAndTheDocumentGoesWithItsLastHolder) {
    // A weak pointer does not keep the document alive, so its expiry at the end shows that no
    // strong reference was left behind once the two holders let go.
    std::weak_ptr<CRWDocument> held = document;
    face->Terminate();
    EXPECT_EQ(document->Storage(), nullptr);
    EXPECT_EQ(document->ID(), "R1");  // the identity outlives the parts
    // The second call finds the parts already released; it must neither raise nor add a record.
    face->Terminate();
    EXPECT_TRUE(reporter->Records().empty());
    document.reset();
    face.reset();
    EXPECT_TRUE(held.expired());
}

TEST_F(Document, ADocumentNotTerminatedIsStillFreedWithItsRegistry) {
    std::weak_ptr<CRWDocument> held = document;
    // Terminate is not called in this test. Document and registry can both expire only if they do
    // not hold each other in a cycle of strong references.
    std::weak_ptr<CRWStorage> storage = document->Storage();
    document.reset();
    face.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_TRUE(storage.expired());
}

TEST_F(Document, TeardownTerminatesTheLoadedPartsInOrderAndGoesOnPastAFailure) {
    test::TerminateLog log;
    auto& storage = *document->Storage();
    ErrorInfoPtr errorInfo;
    // Starts as Failed, but the calls below are not checked one by one: a registration that went
    // wrong would show in the log compared further down.
    RWStatus status = RWStatus::Failed;
    // What loading registers under the document, in its order.
    storage.Add1(std::make_shared<test::TestSection>("R2", RWSectionType::PageHeader, &log), "R1",
                 errorInfo, status);
    auto layouts = std::make_shared<test::TestLayouts>("R3", &log, true);
    storage.Add1(layouts, "R1", errorInfo, status);
    storage.Add1(std::make_shared<test::TestSection>("R4", RWSectionType::PageFooter, &log), "R1",
                 errorInfo, status);
    EXPECT_EQ(document->Layouts(), layouts);

    document->Terminate();

    // The order is layouts, footer, header, not the R2, R3, R4 in which they were registered. Both
    // sections follow the failing layouts, which shows that one failure does not end the teardown.
    EXPECT_THAT(log, ElementsAre("layouts R3", "section R4", "section R2"));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].number, 1002);
    EXPECT_EQ(reporter->Records()[0].procedureName, "Terminate");
    // The failure must not keep the parts alive either: registry and layouts are let go all the
    // same.
    EXPECT_EQ(document->Storage(), nullptr);
    EXPECT_EQ(document->Layouts(), nullptr);
}

// Host services that cannot make a keyed tree.
class NoTreeServices : public IHostServices {
public:
    std::shared_ptr<IKeyedObjectTree> NewKeyedObjectTree(int32_t) override {
        // The test below expects this same number in `errorInfo`, so it has to come through
        // construction unchanged.
        throw RWError(-2147221164, "Class not registered");
    }
    std::shared_ptr<IUndoManager> UndoManager() override { return nullptr; }
    std::shared_ptr<IObserverRegistry> NewObserverRegistry() override { return nullptr; }
    std::shared_ptr<IEvent> NewEvent(int32_t, const std::shared_ptr<INameValueList>&) override {
        return nullptr;
    }
    std::shared_ptr<IObjectList> NewObjectList() override { return nullptr; }
    std::shared_ptr<IColor> NewColor() override { return nullptr; }
};

class NoTreeApplication : public IHostApplication {
public:
    std::shared_ptr<IHostServices> Services() override {
        return std::make_shared<NoTreeServices>();
    }
};

using DocumentConstruction = test::FreshRuntime;

TEST_F(DocumentConstruction, APartThatFailsIsLeftNullAndStopsTheChain) {
    auto reporter = std::make_shared<CErrorHandler>();
    // The lambda captures `reporter` by reference. Locals are destroyed in reverse order, so the
    // registration ends before the handler it refers to.
    ScopedComponent reporterComponent(clsid::ErrorHandler, [&] { return reporter; });
    ScopedComponent application(clsid::HostApplication,
                                [] { return std::make_shared<NoTreeApplication>(); });
    // Created and constructed in two steps, as Construct hands back the status and error that this
    // test reads.
    auto document = CRWDocument::Create();
    ErrorInfoPtr errorInfo;
    // Starts as Done, so that the Failed expected below can come from Construct alone.
    RWStatus status = RWStatus::Done;

    document->Construct(nullptr, errorInfo, status);

    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), -2147221164);
    EXPECT_EQ(document->ID(), "R1");  // taken before the parts
    EXPECT_EQ(document->Storage(), nullptr);
    EXPECT_EQ(document->Layouts(), nullptr);
    // Teardown of a document without its parts must add no report, so the count stays at the one
    // record made by construction.
    document->Terminate();
    EXPECT_EQ(reporter->Records().size(), 1u);  // the construction's failure only
}

// Host services that fail one request: the keyed tree (the registry, part 1), the observer registry
// (the hub, part 8) or the undo manager (the undo log, part 12), counted as PartsOf lists them.
class FailingServices : public CHostServices {
public:
    // The part number picks the one request that throws 1001; the other two are passed on to the
    // real services. With 8, for instance, the tree and the undo manager are still made, so the
    // parts before the hub come into being as usual.
    explicit FailingServices(int failingPart) : failingPart_(failingPart) {}
    std::shared_ptr<IKeyedObjectTree> NewKeyedObjectTree(int32_t options) override {
        if (failingPart_ == 1) throw RWError(1001, "no tree");
        return CHostServices::NewKeyedObjectTree(options);
    }
    std::shared_ptr<IObserverRegistry> NewObserverRegistry() override {
        if (failingPart_ == 8) throw RWError(1001, "no registry");
        return CHostServices::NewObserverRegistry();
    }
    std::shared_ptr<IUndoManager> UndoManager() override {
        if (failingPart_ == 12) throw RWError(1001, "no undo manager");
        return CHostServices::UndoManager();
    }

private:
    int failingPart_;
};

class FailingApplication : public IHostApplication {
public:
    explicit FailingApplication(int failingPart) : failingPart_(failingPart) {}
    // Each request gets a new services object, but all carry the same part number, so asking again
    // fails in the same way.
    std::shared_ptr<IHostServices> Services() override { return std::make_shared<FailingServices>(failingPart_); }

private:
    int failingPart_;
};

// Which parts exist, in the order they are made.
std::vector<bool> PartsOf(CRWDocument& document) {
    // Part k stands at index k - 1. A part added or moved in construction has to be moved here
    // too, along with the numbers in FailingServices and the count of 13 used by the tests.
    return {bool(document.Storage()),        bool(document.NameManager()),   bool(document.CondFmt()),
            bool(document.Defaults()),       bool(document.Datasets()),      bool(document.GridGraphTargets()),
            bool(document.DocumentManipulator(true)), bool(document.Observers()),
            bool(document.Properties()),     bool(document.References()),    bool(document.Selection()),
            bool(document.UndoStack()),      bool(document.Widgets())};
}

class FailingPart : public test::LoadedDocument, public testing::WithParamInterface<int> {};

TEST_P(FailingPart, LeavesItAndTheLaterPartsNullAndTheDocumentStillAnswers) {
    const int part = GetParam();
    // The failing application is registered first, then the thread's runtime is reset, and only
    // then is the document made. The fixture has a runtime of its own in use, and the new document
    // is not to be built on the host taken up there.
    ScopedComponent application(clsid::HostApplication, [&] { return std::make_shared<FailingApplication>(part); });
    RWRuntime::ResetForThread();
    auto failing = ZEPRWFactory::Create()->NewZEPRWDocument();
    auto made = std::dynamic_pointer_cast<CRWDocumentFace>(failing)->Document();

    const std::vector<bool> parts = PartsOf(*made);
    // With part 8, entries 1 to 7 must be true and 8 to 13 false: the chain stops at the failure,
    // and what was made before it is kept.
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(parts[k - 1], k < part) << "part " << k;
    EXPECT_EQ(failing->ID(), "R1");

    // What needs a missing part fails with 91 and never crashes.
    failing->Load(session, banded.definition, true, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    // The two calls fail in different ways: Load answers through `status` and `errorInfo`, while
    // this one throws.
    EXPECT_THROW(failing->CanShowFormattingDialog(), ComError);
    failing->Terminate();
    failing->Terminate();
}

// These are the three numbers FailingServices acts on. With another value nothing would throw, and
// the check that part k exists only for k below the value would fail.
INSTANTIATE_TEST_SUITE_P(Parts, FailingPart, testing::Values(1, 8, 12));

TEST_F(Document, TeardownOfANeverLoadedDocumentReleasesEveryPartWithoutAReport) {
    // Taken before teardown: PartsOf shows only that the document let its parts go, while the
    // expired pointers show that nothing else kept these two.
    std::weak_ptr<CRWDocumentProperties> properties = document->Properties();
    std::weak_ptr<CRWUndoStack> undoStack = document->UndoStack();
    face->Terminate();
    const std::vector<bool> none(13, false);
    EXPECT_EQ(PartsOf(*document), none);
    EXPECT_TRUE(properties.expired());
    EXPECT_TRUE(undoStack.expired());
    EXPECT_TRUE(reporter->Records().empty());
}

TEST_F(Document, FieldCollectionsAreNewAndEmptyEachTime) {
    std::shared_ptr<CRWFieldsCollection> first, second;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document->GetFieldsCollection(first, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    document->GetFieldsCollection(second, errorInfo, status);
    // Stops the test here when either is null, as both are used below.
    ASSERT_TRUE(first && second);
    // Both collections are alive at this point, so different addresses mean different objects and
    // not one address used again.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Count(), 0);
    // The collection refers to its document weakly, so it has to be locked before the comparison.
    EXPECT_EQ(first->Document().lock(), document);
}

}  // namespace
}  // namespace rw
