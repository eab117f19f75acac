/*
 * Checks how a level's caption joins the names of its units, and that it follows the layout's
 * default dataset as it stands when asked.
 */
#include <gtest/gtest.h>

#include "data/DataSourcesFixture.h"
#include "layout/CRWGroup.h"

namespace rw::test {
namespace {

using GroupCaption = DataSources;

TEST_F(GroupCaption, ValidSortsShowTheDatasetAliasOthersTheirName) {
    const auto city = builder.AddAttribute("City");  // in no dataset: its sort is invalid
    auto node = banded.content.GroupBy({region, city});
    auto level = std::make_shared<CRWGroup>();
    level->Construct(*document, {}, errorInfo, status);
    Register(level, layout->ID());
    level->Load(node.Node(), errorInfo, status);
    ASSERT_EQ(status, RWStatus::Done);
    EXPECT_EQ(level->Caption(), "Region Name, City");
    // Without a default dataset Region loses its alias too, and the loaded level needs no reload
    // to show it.
    layout->defaultDataset = nullptr;
    EXPECT_EQ(level->Caption(), region->Name() + ", City");
}

}  // namespace
}  // namespace rw::test
