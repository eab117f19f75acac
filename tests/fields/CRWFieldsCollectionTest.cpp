#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionIterator.h"
#include "fields/IRWField.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/FailingAllocation.h"
#include "support/FreshRuntime.h"
#include "support/RegistryObjects.h"

namespace rw {
namespace {

// A document with a subsection SS holding records f1, f2 and a lasting panel stack p.
class FieldsCollection : public test::FreshRuntime {
protected:
    FieldsCollection() {
        document->Construct(nullptr, errorInfo, status);
        auto& storage = *document->Storage();
        storage.Add1(std::make_shared<test::TestContainer>("SS", RWObjectType::Subsection), "R1",
                     errorInfo, status);
        storage.Add1(std::make_shared<test::TestFields>("F", std::set<std::string>{"f1", "f2"}),
                     "SS", errorInfo, status);
        storage.Add2("f1", "F", errorInfo, status);
        storage.Add2("f2", "F", errorInfo, status);
        storage.Add1(panelStack, "F", errorInfo, status);
        document->GetFieldsCollection(collection, errorInfo, status);
    }

    RWStatus Add(const std::string& id) {
        RWStatus result = RWStatus::Done;
        collection->Add(id, errorInfo, result);
        return result;
    }

    std::shared_ptr<CRWFieldsCollectionIterator> Iterator() {
        std::shared_ptr<CRWFieldsCollectionIterator> iterator;
        collection->GetIterator(iterator, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return iterator;
    }

    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    std::shared_ptr<test::TestField> panelStack =
        std::make_shared<test::TestField>("p", RWFieldType::PanelStack);
    std::shared_ptr<CRWFieldsCollection> collection;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

TEST_F(FieldsCollection, KeepsEachIDOnceInTheOrderAdded) {
    EXPECT_EQ(Add("R7"), RWStatus::Done);
    EXPECT_EQ(Add("R12"), RWStatus::Done);
    EXPECT_EQ(Add("r7"), RWStatus::Failed);  // the same ID whatever the case of its letters
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::DuplicateKey);
    EXPECT_EQ(collection->Count(), 2);
    EXPECT_EQ(collection->Item(1), Variant("R7"));
    EXPECT_EQ(collection->Item(2), Variant("R12"));
    EXPECT_TRUE(collection->Exists("R12"));
    EXPECT_TRUE(collection->Exists("r12"));
    EXPECT_FALSE(collection->Exists("R1"));
    EXPECT_EQ(reporter->Records().size(), 1u);  // the refused Add; Exists reports nothing
}

// A few IDs are scanned, many are kept in a set: either way, and across the change from one to
// the other, every ID is found and refused again whatever the case of its letters.
TEST_F(FieldsCollection, EveryIDIsFoundAndRefusedAgainAtAnySize) {
    for (const int count : {1, 7, 8, 9, 30}) {
        document->GetFieldsCollection(collection, errorInfo, status);
        for (int i = 0; i < count; ++i) ASSERT_EQ(Add("Rx" + std::to_string(i)), RWStatus::Done) << count;
        for (int i = 0; i < count; ++i) {
            const std::string other = "rX" + std::to_string(i);
            EXPECT_TRUE(collection->Exists(other)) << count << ' ' << i;
            EXPECT_EQ(Add(other), RWStatus::Failed) << count << ' ' << i;
        }
        EXPECT_FALSE(collection->Exists("Rx" + std::to_string(count))) << count;
        EXPECT_EQ(collection->Count(), count);
        EXPECT_EQ(collection->Item(count), Variant("Rx" + std::to_string(count - 1)));
    }
}

// An Add that runs out of memory at any of its allocations, on either side of the size where the
// collection starts indexing and where its index grows, leaves the collection as it was.
TEST_F(FieldsCollection, AnAddOutOfMemoryLeavesTheCollectionAsItWas) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "allocations cannot be failed here";
    const auto key = [](std::size_t n) { return "Rsome-long-field-key-" + std::to_string(n); };
    for (const std::size_t size : {0u, 7u, 8u, 16u, 32u}) {
        for (std::size_t failing = 0; failing < 12; ++failing) {
            document->GetFieldsCollection(collection, errorInfo, status);
            for (std::size_t n = 0; n < size; ++n) ASSERT_EQ(Add(key(n)), RWStatus::Done);
            RWStatus added = RWStatus::Done;
            try {
                test::FailingAllocation fail(failing);
                collection->Add(key(size), errorInfo, added);
            } catch (const std::bad_alloc&) {
                added = RWStatus::Failed;
            }
            const std::size_t held = added == RWStatus::Done ? size + 1 : size;
            ASSERT_EQ(collection->Count(), static_cast<int32_t>(held)) << size << ' ' << failing;
            for (std::size_t n = 0; n < held; ++n) {
                ASSERT_EQ(collection->Item(static_cast<int32_t>(n) + 1), Variant(key(n))) << size << ' ' << failing;
                std::string other = key(n);
                other[0] = 'r';
                ASSERT_EQ(Add(other), RWStatus::Failed) << size << ' ' << failing << ' ' << n;
            }
            EXPECT_EQ(collection->Exists(key(size)), held > size) << size << ' ' << failing;
        }
    }
}

// The IDs are kept one after another: each comes back whole and in its place, whatever the
// lengths around it, a refused one leaving nothing behind.
TEST_F(FieldsCollection, EachIDComesBackWholeInItsPlace) {
    const std::vector<std::string> ids = {"R1", "", "Rlonger-than-a-short-string-holds", "r", "R22", "R1x",
                                          "R333", "R4444", "R55555", "R0", "Rthe-last-of-eleven"};
    for (const std::string& id : ids) {
        ASSERT_EQ(Add(id), RWStatus::Done) << id;
        EXPECT_EQ(Add(id), RWStatus::Failed) << id;
    }
    ASSERT_EQ(collection->Count(), static_cast<int32_t>(ids.size()));
    for (size_t at = 0; at < ids.size(); ++at) {
        EXPECT_EQ(collection->Item(static_cast<int32_t>(at) + 1), Variant(ids[at])) << at;
        EXPECT_TRUE(collection->Exists(ids[at])) << at;
    }
    EXPECT_FALSE(collection->Exists("R5"));
    EXPECT_FALSE(collection->Exists("R1R"));
}

TEST_F(FieldsCollection, APositionOutsideTheIDsIsReportedAndAnswersEmpty) {
    Add("R7");
    for (int32_t position : {0, 2, -1}) {
        EXPECT_TRUE(collection->Item(position).IsEmpty()) << position;
    }
    EXPECT_EQ(reporter->Records().size(), 3u);
}

TEST_F(FieldsCollection, TheIteratorResolvesEachIDThroughTheRegistry) {
    Add("f1");
    Add("p");
    auto iterator = Iterator();
    Add("f2");  // after the iterator was made: not visited
    EXPECT_THROW(iterator->Current(), RWError);
    std::vector<std::string> seen;
    std::vector<UnknownPtr> objects;
    while (iterator->MoveNext()) {
        auto field = QueryInterface<IRWField>(iterator->Current());
        ASSERT_TRUE(field);
        seen.push_back(field->Name());
        objects.push_back(iterator->Current());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1", "p"}));
    EXPECT_EQ(objects[1], panelStack);  // a lasting object is itself
    iterator->Reset();
    EXPECT_TRUE(iterator->MoveNext());
}

TEST_F(FieldsCollection, AnIteratorHeldPastItsDocumentFailsCleanly) {
    Add("f1");
    auto iterator = Iterator();
    ASSERT_TRUE(iterator->MoveNext());
    document.reset();
    try {
        iterator->Current();
        FAIL();
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::ObjectRequired);
    }
}

}  // namespace
}  // namespace rw
