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
#include "support/FreshRuntime.h"
#include "support/RegistryObjects.h"

namespace rw {
namespace {

using testing::ElementsAre;

class Document : public test::FreshRuntime {
protected:
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<IZEPRWDocument> face = std::make_shared<ZEPRWFactory>()->NewZEPRWDocument();
    std::shared_ptr<CRWDocument> document =
        std::dynamic_pointer_cast<CRWDocumentFace>(face)->Document();
};

TEST_F(Document, TheFactorysDocumentIsR1AndTheRootOfItsRegistry) {
    EXPECT_EQ(face->ID(), "R1");
    ASSERT_TRUE(document->Storage());
    EXPECT_EQ(document->Storage()->GetObject("R1").get(), static_cast<IRWObject*>(document.get()));
    EXPECT_EQ(document->AsIRWObject().get(), static_cast<IRWObject*>(document.get()));
    EXPECT_EQ(document->ObjectType(), RWObjectType::Document);
    EXPECT_FALSE(document->IsFieldContainer());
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
    std::weak_ptr<CRWDocument> held = document;
    face->Terminate();
    EXPECT_EQ(document->Storage(), nullptr);
    EXPECT_EQ(document->ID(), "R1");  // the identity outlives the parts
    face->Terminate();
    EXPECT_TRUE(reporter->Records().empty());
    document.reset();
    face.reset();
    EXPECT_TRUE(held.expired());
}

TEST_F(Document, ADocumentNotTerminatedIsStillFreedWithItsRegistry) {
    std::weak_ptr<CRWDocument> held = document;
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

    EXPECT_THAT(log, ElementsAre("layouts R3", "section R4", "section R2"));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].number, 1002);
    EXPECT_EQ(reporter->Records()[0].procedureName, "Terminate");
    EXPECT_EQ(document->Storage(), nullptr);
    EXPECT_EQ(document->Layouts(), nullptr);
}

// Host services that cannot make a keyed tree.
class NoTreeServices : public IHostServices {
public:
    std::shared_ptr<IKeyedObjectTree> NewKeyedObjectTree(int32_t) override {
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
    ScopedComponent reporterComponent(clsid::ErrorHandler, [&] { return reporter; });
    ScopedComponent application(clsid::HostApplication,
                                [] { return std::make_shared<NoTreeApplication>(); });
    auto document = CRWDocument::Create();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;

    document->Construct(nullptr, errorInfo, status);

    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), -2147221164);
    EXPECT_EQ(document->ID(), "R1");  // taken before the parts
    EXPECT_EQ(document->Storage(), nullptr);
    EXPECT_EQ(document->Layouts(), nullptr);
    document->Terminate();
    EXPECT_EQ(reporter->Records().size(), 1u);  // the construction's failure only
}

TEST_F(Document, FieldCollectionsAreNewAndEmptyEachTime) {
    std::shared_ptr<CRWFieldsCollection> first, second;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document->GetFieldsCollection(first, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    document->GetFieldsCollection(second, errorInfo, status);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(first->Document().lock(), document);
}

}  // namespace
}  // namespace rw
