// What a host writes with the headers of the interfaces it names and nothing else: this file
// includes no other header of the library, so it compiles only while each of these brings what
// its members hand out.
#include <cstdint>

#include <gtest/gtest.h>

#include "reportwriting/EmbeddedServer.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWSection.h"
#include "reportwriting/ZEPRWFactory.h"

namespace rw {
namespace {

// What the document finds is asked for a field with the document's and the field's headers alone.
TEST(HostHeaders, WhatTheDocumentFindsIsAskedForAFieldWithoutAnotherHeader) {
    const auto server = EmbeddedServer::Create();
    const auto document = ZEPRWFactory::Create()->NewZEPRWDocument();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document->Load(server->NewSession(), server->NewDocumentDefinition("Plain"), false, errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    const auto found = document->FindObject(document->ID());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Type(), ZEPRWObjectType::Document);
    EXPECT_EQ(QueryInterface<IZEPRWField>(found), nullptr);
    document->Terminate();
}

// A section's kind, a number, compares with an RWSectionType as it is, either way round.
TEST(HostHeaders, ASectionsKindComparesWithAnRWSectionTypeWithoutACast) {
    static_assert(RWSectionType::Detail == 2 && 2 == RWSectionType::Detail);
    for (int32_t number = -1; number <= 9; ++number) {
        EXPECT_EQ(number == RWSectionType::PageHeader, number == 6) << number;
        EXPECT_EQ(RWSectionType::PageHeader != number, number != 6) << number;
    }
}

}  // namespace
}  // namespace rw
