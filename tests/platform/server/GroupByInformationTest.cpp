/*
 * Walks the group-by information of a document instance from the outermost level inwards. Element
 * values are set on the instance, the current element is named on the definition's node, and a
 * level combines the two to answer its current element, from which the next level is reached. The
 * fixture builds a definition with two levels, Region around City; the last test adds a layout,
 * which puts a level for the layouts themselves on top.
 */
#include <gtest/gtest.h>

#include "platform/server/CDocumentInstance.h"
#include "platform/server/CServerBuilder.h"
#include "reportwriting/server/IDocumentManipulator.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ServerFailure.h"

namespace rw::server {
namespace {

using test::FailureOf;

class GroupByInformation : public ::testing::Test {
protected:
    std::shared_ptr<CDocumentInstance> NewInstance() {
        auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
        return std::dynamic_pointer_cast<CDocumentInstance>(
            instances->CreateInstance(banded.definition, nullptr, 0, nullptr));
    }
    // Positions count from 1, so the last one is Count() itself.
    static std::vector<std::string> Keys(const std::shared_ptr<IGroupByInformation>& level) {
        const auto list = QueryInterface<IElementList>(level);
        std::vector<std::string> keys;
        for (int32_t position = 1; position <= list->Count(); ++position) keys.push_back(list->Item(position)->Key());
        return keys;
    }

    CServerBuilder builder;
    BandedDefinition banded =
        builder.AddBandedDefinition("D", {{builder.AddAttribute("Region")}, {builder.AddAttribute("City")}});
    std::shared_ptr<IServerSession> session = builder.NewSession();
};

TEST_F(GroupByInformation, LevelsFollowTheDefinitionAndItsCurrentElements) {
    const auto instance = NewInstance();
    instance->SetGroupByElements(banded.levels[0].Key(), {"North", "South"});
    const auto outer = instance->GroupByInformation();
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->Key(), banded.levels[0].Key());
    EXPECT_EQ(Keys(outer), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(outer->CurrentElement()->Key(), "North");  // none named: the first
    // outer was fetched before this and still answers South below, so a level looks up the current
    // element when asked instead of keeping it.
    banded.levels[0].Node()->SetCurrentElement("South");
    EXPECT_EQ(outer->CurrentElement()->Key(), "South");
    banded.levels[0].Node()->SetCurrentElement("West");  // not among the values
    EXPECT_EQ(outer->CurrentElement()->Key(), "North");
    // Two values are listed, so 3 is the first position past the end.
    EXPECT_EQ(FailureOf([&] { QueryInterface<IElementList>(outer)->Item(3); }), failures::BadIndex);

    const auto inner = outer->CurrentElement()->GroupByInformation(nullptr);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Key(), banded.levels[1].Key());
    EXPECT_FALSE(inner->CurrentElement());  // no values given
    // The same inner level, empty a moment ago, now finds Rome: values set on the instance reach
    // levels handed out before.
    instance->SetGroupByElements(banded.levels[1].Key(), {"Rome"});
    EXPECT_FALSE(inner->CurrentElement()->GroupByInformation(nullptr));  // the innermost
}

TEST_F(GroupByInformation, NothingGroupedAnswersNull) {
    const auto plain = builder.AddBandedDefinition("Plain");
    auto instances = QueryInterface<IInstanceService>(session->GetService(kInstanceService));
    EXPECT_FALSE(instances->CreateInstance(plain.definition, nullptr, 0, nullptr)->GroupByInformation());
}

TEST_F(GroupByInformation, SeveralLayoutsAreGroupedFirst) {
    const auto instance = NewInstance();
    auto factory = QueryInterface<IManipulatorFactory>(session->GetService(kManipulatorFactory));
    auto manipulator = factory->CreateManipulator(QueryInterface<IManipulableInstance>(instance), 1, nullptr);
    const std::string added = QueryInterface<IDocumentManipulatorDispatch>(manipulator)->AddLayout(0)->NodeKey();
    manipulator->Commit();
    const auto top = instance->GroupByInformation();
    ASSERT_TRUE(top);
    const auto root = banded.definition->Root(kTreeContent);
    EXPECT_EQ(top->Key(), root->NodeKey());
    const auto layouts = Keys(top);
    // The content that was there becomes the first layout, the added one the second.
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[1], added);
    EXPECT_EQ(top->CurrentElement()->GroupByInformation(nullptr)->Key(), banded.levels[0].Key());
    // Up to here the root has no current element named, so the first layout was entered, the one
    // holding the Region level. Naming the added one moves top to it.
    root->SetCurrentElement(added);  // a layout without levels
    EXPECT_FALSE(top->CurrentElement()->GroupByInformation(nullptr));
}

}  // namespace
}  // namespace rw::server
