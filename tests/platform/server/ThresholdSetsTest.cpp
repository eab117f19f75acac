#include <memory>

#include <gtest/gtest.h>

#include "platform/server/CDefinitionNode.h"
#include "platform/server/CFieldNode.h"
#include "platform/server/CFieldNodeList.h"
#include "platform/server/CPropertySets.h"
#include "platform/server/CThresholdSetList.h"

namespace rw::server {
namespace {

constexpr const char* kSet = "38F2C9E75C564641BF474741AB6F4129";

// A list that is not the server's own.
class ForeignList : public IThresholdSetList {
public:
    int32_t Count() const override { return 0; }
    std::shared_ptr<IThresholdSet> Item(int32_t) const override { return nullptr; }
    std::shared_ptr<IThresholdSet> Add(int32_t) override { return nullptr; }
};

TEST(ThresholdSets, AListNumbersItsSetsAndCopiesContent) {
    CFieldNode field("F1", 3);
    const auto list = field.ThresholdSets();
    EXPECT_EQ(list, field.ThresholdSets());  // made once
    const auto first = list->Add(0);
    const auto second = list->Add(0);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(list->Item(2), second);
    EXPECT_THROW(list->Item(0), RWError);
    EXPECT_THROW(list->Item(3), RWError);

    std::dynamic_pointer_cast<CPropertySets>(first->Format()->PropertySets())->SetPropertyValue(kSet, 1, 7);
    second->CopyFrom(first);
    EXPECT_EQ(std::dynamic_pointer_cast<CPropertySets>(second->Format()->PropertySets())->PropertyValue(kSet, 1).ToLong(), 7);
    EXPECT_THROW(second->CopyFrom(nullptr), RWError);
    // A set whose format was never given a value copies nothing, and is not given sets by the copy.
    const auto blank = list->Add(0);
    second->CopyFrom(blank);
    EXPECT_EQ(std::dynamic_pointer_cast<CServerObject>(blank->Format())->ExistingSets(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CPropertySets>(second->Format()->PropertySets())->PropertyValue(kSet, 1).ToLong(), 7);
    // A set's formatting is reached by set name like a field's.
    EXPECT_TRUE(second->Format()->PropertySets()->Item("FormattingBorder"));
    EXPECT_TRUE(second->Format()->PropertySets()->Item("FormattingPatterns"));
}

TEST(ThresholdSets, AnOwnerTakesOnlyTheServersOwnList) {
    CDefinitionNode root("ROOT", 1, 0);
    const auto mine = std::make_shared<CThresholdSetList>();
    root.SetThresholdSets(mine);
    EXPECT_EQ(root.ThresholdSets(), mine);
    EXPECT_THROW(root.SetThresholdSets(std::make_shared<ForeignList>()), RWError);
    EXPECT_THROW(root.SetThresholdSets(nullptr), RWError);
    EXPECT_EQ(root.ThresholdSets(), mine);
}

// A walk over every field asks the list for each field's sets by key: only a field with a set
// answers its list; an unknown key (keys compare exactly), a field whose list was never made and
// one whose list is empty answer none.
TEST(ThresholdSets, AFieldListAnswersTheSetsOfFieldsThatHaveThem) {
    CFieldNodeList fields;
    for (const char* key : {"NEVER", "EMPTY", "SETS"}) fields.AppendNew(std::make_shared<CFieldNode>(key, 3));
    fields.Find("EMPTY")->ThresholdSets();
    fields.Find("SETS")->ThresholdSets()->Add(0);
    const struct {
        const char* key;
        bool answered;
    } cases[] = {{"NEVER", false}, {"EMPTY", false}, {"SETS", true}, {"sets", false}, {"MISSING", false}};
    for (const auto& c : cases) {
        const auto sets = fields.ThresholdSetsOf(c.key);
        EXPECT_EQ(sets != nullptr, c.answered) << c.key;
        if (c.answered) {
            EXPECT_EQ(sets, fields.Find(c.key)->ThresholdSets()) << c.key;
        }
    }
}

}  // namespace
}  // namespace rw::server
