/*
 * Builds trees and sections in a document definition obtained through a session's object source,
 * and checks that they can be found by key and survive saving. The second test mixes that
 * definition with a banded one of the same server to provoke refusals. Both tests use the server's
 * saved text as the measure of its state.
 */
#include <gtest/gtest.h>

#include "platform/server/CObjectSource.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

using test::FailureOf;

// A definition made through the object source, as a host makes a new one, next to a banded one.
class DefinitionSections : public ::testing::Test {
protected:
    // Must stay the first member: the two below are initialised from it, in the order of
    // declaration.
    CServerBuilder builder;
    BandedDefinition banded = builder.AddBandedDefinition("Sales");
    std::shared_ptr<IDocumentDefinition2> made = QueryInterface<IDocumentDefinition2>(
        builder.NewSession()->ObjectSource()->NewObject(kTypeDocument, 0, nullptr));
};

TEST_F(DefinitionSections, NewTreesAndSectionsAreIndexedAndSaved) {
    ASSERT_TRUE(made);
    QueryInterface<IDefinitionSource>(made)->Prepare(3);
    EXPECT_EQ(std::dynamic_pointer_cast<CDocumentDefinition>(made)->PreparedMode(), 3);
    const auto root = made->CreateTree(kTreePageHeader, kSectionPageHeader);
    EXPECT_EQ(made->GetTree(kTreePageHeader), root);
    EXPECT_EQ(QueryInterface<ISectionNode>(root)->SectionType(), kSectionPageHeader);
    const auto strip = made->AddSectionNode(QueryInterface<ISectionNodeList>(root), kSectionSubsection);
    EXPECT_EQ(strip->Parent(), root);
    EXPECT_EQ(made->FindNode(kTreePageHeader, strip->NodeKey()), strip);
    EXPECT_EQ(QueryInterface<ISectionNode>(strip)->SectionType(), kSectionSubsection);

    // Saving what was loaded must give the same text, so anything written but not read back shows
    // as a difference.
    const std::string saved = CServerStore::SaveToText(*builder.Server());
    EXPECT_EQ(CServerStore::SaveToText(*CServerStore::LoadFromText(saved)), saved);
}

TEST_F(DefinitionSections, WhatCannotBeBuiltIsRefusedAndChangesNothing) {
    const auto content = QueryInterface<ISectionNodeList>(banded.content.Node());
    const auto group = QueryInterface<ISectionNodeList>(banded.detail.FieldGroup().Node());
    // Taken after the field group was asked for, so that whatever this call adds is not mistaken
    // for a change by the refused calls.
    const std::string withGroup = CServerStore::SaveToText(*builder.Server());
    // A tree that holds nodes keeps them; a tree outside 1..3 does not exist.
    EXPECT_EQ(FailureOf([&] { banded.definition->CreateTree(kTreeContent, kSectionContainer); }),
              failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { made->CreateTree(4, kSectionContainer); }), failures::InvalidArgument);
    // Sections go under section nodes of the same definition only.
    EXPECT_EQ(FailureOf([&] { made->AddSectionNode(content, kSectionBody); }), failures::InvalidArgument);
    // The group does belong to this definition; it is refused because it is no section node.
    EXPECT_EQ(FailureOf([&] { banded.definition->AddSectionNode(group, kSectionBody); }), failures::InvalidArgument);
    EXPECT_EQ(FailureOf([&] { made->AddSectionNode(nullptr, kSectionBody); }), failures::InvalidArgument);
    // One comparison covers all the refusals above: a half-made tree or section in the saved text
    // would show here.
    EXPECT_EQ(CServerStore::SaveToText(*builder.Server()), withGroup);
}

}  // namespace
}  // namespace rw::server
