/*
 * Checks the ordered list of property id and value pairs, and the iterator that walks it, from
 * both sides: the library's classes, which report through a status and an error object, and the
 * host interfaces, which throw. A list hands out an iterator that starts before the first pair and
 * covers the number of pairs present when it was made. The fixture registers an error reporter,
 * because reading the current pair without a valid position returns null and leaves a record
 * there. The last tests cover lists made by the factory, its lifetime, and lists the library must
 * refuse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/messaging/CErrorHandler.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"
#include "properties/CRWPropValuesIterator.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IZEPRWPropValue.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/FreshRuntime.h"

namespace rw {
namespace {

class PropValues : public test::FreshRuntime {
protected:
    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<CRWPropValues> list = std::make_shared<CRWPropValues>();

    void Add(int32_t prop, const Variant& value) {
        ErrorInfoPtr errorInfo;
        // Starting from Failed makes the check meaningful: Add has to set Done itself. The
        // assertion ends just this helper, not the calling test.
        RWStatus status = RWStatus::Failed;
        list->Add(prop, value, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done);
    }

    std::shared_ptr<CRWPropValuesIterator> Iterator() {
        std::shared_ptr<CRWPropValuesIterator> iterator;
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        list->GetIterator(iterator, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return iterator;
    }

    // The pairs an iterator visits from where it stands, as (id, value).
    static std::vector<std::pair<int32_t, Variant>> Walk(CRWPropValuesIterator& iterator) {
        std::vector<std::pair<int32_t, Variant>> pairs;
        while (iterator.MoveNext()) {
            auto pair = iterator.Current();
            pairs.emplace_back(pair->Prop(), pair->Value());
        }
        return pairs;
    }

    size_t Reports() const { return reporter->Records().size(); }
};

using Pairs = std::vector<std::pair<int32_t, Variant>>;

TEST_F(PropValues, AnEmptyListHasNothingToVisit) {
    auto iterator = Iterator();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(iterator->MoveNext());
    // Position 0 has no pair, so the answer is null and exactly one record is written.
    EXPECT_EQ(iterator->Current(), nullptr);
    ASSERT_EQ(Reports(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "Get Current");
    EXPECT_EQ(reporter->Records()[0].className, "CRWPropValuesIterator");
}

TEST_F(PropValues, PairsKeepTheirOrderAndRepeatedIds) {
    Add(38, int32_t{10});
    Add(2, "red");
    Add(38, int32_t{12});
    auto iterator = Iterator();
    // Id 38 was added twice, and both entries must survive in order: the list is a sequence, not a
    // map by id.
    EXPECT_EQ(Walk(*iterator), (Pairs{{38, int32_t{10}}, {2, "red"}, {38, int32_t{12}}}));
    EXPECT_EQ(list->Item(1)->Prop(), 38);
    EXPECT_EQ(list->Item(3)->Value(), Variant(int32_t{12}));
}

TEST_F(PropValues, ItemOutsideTheListRaisesSubscriptOutOfRange) {
    Add(2, int32_t{1});
    // Positions run from 1, so with a single pair 0 and -1 lie below the range and 2 is one past
    // its end.
    for (int32_t index : {0, 2, -1}) {
        try {
            list->Item(index);
            ADD_FAILURE() << index;
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), errors::SubscriptOutOfRange);
        }
    }
}

TEST_F(PropValues, TheCursorStaysOnTheLastPairAndResetStartsAgain) {
    Add(1, true);
    Add(2, int32_t{255});
    auto iterator = Iterator();
    EXPECT_EQ(iterator->Current(), nullptr);  // before the first MoveNext
    Walk(*iterator);
    // Walk has already run to the end, so this is a second failing MoveNext. It must not push the
    // cursor past the last pair, whose id 2 is still current.
    EXPECT_FALSE(iterator->MoveNext());
    EXPECT_EQ(iterator->Current()->Prop(), 2);
    iterator->Reset();
    EXPECT_EQ(iterator->Current(), nullptr);
    ASSERT_TRUE(iterator->MoveNext());
    EXPECT_EQ(iterator->Current()->Prop(), 1);
    EXPECT_EQ(Reports(), 2u);  // the two lookups at position 0
}

TEST_F(PropValues, AnIteratorKeepsTheCountItWasMadeWith) {
    Add(1, true);
    auto iterator = Iterator();
    // The second pair arrives after the iterator was made, so that iterator keeps visiting one
    // pair, even after Reset. Only a new iterator sees both.
    Add(2, int32_t{255});
    EXPECT_EQ(Walk(*iterator).size(), 1u);
    iterator->Reset();
    EXPECT_EQ(Walk(*iterator).size(), 1u);
    EXPECT_EQ(Walk(*Iterator()).size(), 2u);
}

TEST_F(PropValues, TheListKeepsItsOwnCopyOfEachValue) {
    std::string text = "before";
    auto object = std::make_shared<CRWPropValues>();
    Add(146, text);
    Add(49, UnknownPtr(object));
    // Changing the caller's string afterwards shows that Add did not keep a reference to it.
    text = "after";
    EXPECT_EQ(list->Item(1)->Value(), Variant("before"));
    EXPECT_EQ(list->Item(2)->Value().ToObject(), object);  // objects are shared, not copied
}

TEST_F(PropValues, AnIteratorNeedsAList) {
    CRWPropValuesIterator iterator;
    ErrorInfoPtr errorInfo;
    // Starts from Done so that Initialize must set Failed itself when it gets a null list.
    RWStatus status = RWStatus::Done;
    iterator.Initialize(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(iterator.Current(), nullptr);
}

TEST_F(PropValues, GetIteratorFailsForAListNotSharedThroughAPointer) {
    // This list lives on the stack with no shared_ptr owning it, and GetIterator needs such an
    // owner to succeed.
    CRWPropValues unshared;
    std::shared_ptr<CRWPropValuesIterator> iterator;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Done;
    unshared.GetIterator(iterator, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_TRUE(errorInfo);
    EXPECT_TRUE(iterator);  // already stored; callers use it only on Done
    // Through the host interface there is no status argument, so the same failure arrives as a
    // thrown ComError.
    IZEPRWPropValues& host = unshared;
    EXPECT_THROW(host.GetIterator(), ComError);
}

// The host's side: lists come from the factory and are read through the host interfaces.
TEST_F(PropValues, TheHostBuildsAndWalksAListThroughTheFactory) {
    auto factory = ZEPRWFactory::Create();
    std::shared_ptr<IZEPRWPropValues> values = factory->NewZEPRWPropValues();
    values->Add(34, true);
    values->Add(37, "Arial");
    // Made after two of the three additions, so Count gives 3 while the walk below yields just the
    // pairs 34 and 37.
    auto iterator = values->GetIterator();
    values->Add(38, int32_t{10});
    EXPECT_EQ(values->Count(), 3);

    EXPECT_EQ(iterator->Current(), nullptr);
    Pairs seen;
    while (iterator->MoveNext()) {
        // The iterator interface hands out a general object, so the pair's own interface has to be
        // queried before its id and value can be read.
        auto pair = QueryInterface<IZEPRWPropValue>(iterator->Current());
        ASSERT_TRUE(pair);
        seen.emplace_back(pair->Prop(), pair->Value());
    }
    EXPECT_EQ(seen, (Pairs{{34, true}, {37, "Arial"}}));

    // The library recognises its own list when the host hands it back.
    EXPECT_EQ(CRWPropValues::FromHost(values)->Count(), 3);

    // The list keeps the factory that made it.
    std::weak_ptr<ZEPRWFactory> made = factory;
    // After this the test holds no strong reference to the factory, so it can survive only through
    // what it made. It must expire once the list and the iterator are both released.
    factory.reset();
    EXPECT_FALSE(made.expired());
    values.reset();
    iterator.reset();
    EXPECT_TRUE(made.expired());
}

// A list the host implemented itself.
class ForeignList : public IZEPRWPropValues {
public:
    void Add(int32_t, const Variant&) override {}
    int32_t Count() override { return 0; }
    std::shared_ptr<IZEPIterator> GetIterator() override { return nullptr; }
};

TEST_F(PropValues, ListsTheLibraryDidNotMakeAreRefused) {
    // A non-null list of another class is a type mismatch, while null is reported as a missing
    // object; callers can tell the two apart by the error number.
    const std::pair<std::shared_ptr<IZEPRWPropValues>, int32_t> cases[] = {
        {std::make_shared<ForeignList>(), errors::TypeMismatch},
        {nullptr, errors::ObjectRequired},
    };
    for (const auto& [values, number] : cases) {
        try {
            CRWPropValues::FromHost(values);
            ADD_FAILURE() << number;
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), number);
        }
    }
}

}  // namespace
}  // namespace rw
