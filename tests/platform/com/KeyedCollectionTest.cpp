/*
 * Checks that KeyedCollection finds items by key, whatever the case of its letters, and by
 * position counted from 1, and which error a bad lookup or a repeated key raises.
 */
#include <gtest/gtest.h>

#include "reportwriting/KeyedCollection.h"
#include "reportwriting/RWError.h"
#include "support/ErrorOf.h"

namespace rw {
namespace {

using test::ErrorOf;

TEST(KeyedCollection, ItemsByFoldedKeyAndByPosition) {
    KeyedCollection collection;
    collection.Add("first", "Alpha");
    // Has no key, so the test reaches it by its position, 2.
    collection.Add(2.5);
    collection.Add(int32_t{3}, "gamma");

    EXPECT_EQ(collection.Count(), 3);
    EXPECT_EQ(collection.Item("ALPHA"), Variant("first"));
    EXPECT_EQ(collection.Item("Gamma"), Variant(int32_t{3}));
    EXPECT_EQ(collection.Item(int32_t{2}), Variant(2.5));
    // A double serves as a position too.
    EXPECT_EQ(collection.Item(1.0), Variant("first"));

    EXPECT_EQ(ErrorOf([&] { collection.Item("beta"); }), errors::InvalidProcedureCall);
    // With three items, 0 and 4 lie just outside the valid positions.
    EXPECT_EQ(ErrorOf([&] { collection.Item(int32_t{0}); }), errors::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { collection.Item(int32_t{4}); }), errors::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { collection.Item(Variant()); }), errors::TypeMismatch);
}

TEST(KeyedCollection, ADuplicateKeyIsRefusedAndChangesNothing) {
    KeyedCollection collection;
    collection.Add(int32_t{1}, "R1");
    // Differs from "R1" only in case, so it counts as the same key.
    EXPECT_EQ(ErrorOf([&] { collection.Add(int32_t{2}, "r1"); }), 457);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(collection.Item("R1"), Variant(int32_t{1}));
}

}  // namespace
}  // namespace rw
