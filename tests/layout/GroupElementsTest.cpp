/*
 * Tests how a group level finds its elements in the server's document instance and makes one of
 * them current. Finding walks from the outermost level inward along the current elements, so an
 * inner level is reachable only while each level above it has one. The tests put values into the
 * instance by node key, then compare what the level, its finder and its face answer with the state
 * of the nodes.
 */
#include <gtest/gtest.h>

#include "layout/CRWGroupElements.h"
#include "layout/CRWGroupFace.h"
#include "layout/LevelsFixture.h"
#include "platform/server/CDocumentInstance.h"
#include "reportwriting/RWError.h"

namespace rw::test {
namespace {

class LevelElements : public Levels {
protected:
    // The cast is to a reference, so a fixture whose document holds another kind of instance
    // throws std::bad_cast here instead of handing on a null.
    server::CDocumentInstance& Instance() {
        return dynamic_cast<server::CDocumentInstance&>(*document->VKBDocumentInstance());
    }
    // The level's elements as their keys; nothing when the walk found no list.
    static std::optional<std::vector<std::string>> Keys(const std::shared_ptr<IElementList>& list) {
        // Null and empty stay apart: nullopt means the walk failed, an empty vector means the
        // level was reached but holds no values.
        if (!list) return std::nullopt;
        std::vector<std::string> keys;
        // List positions count from 1 to Count() inclusive.
        for (int32_t position = 1; position <= list->Count(); ++position) keys.push_back(list->Item(position)->Key());
        return keys;
    }
    static std::optional<std::vector<std::string>> KeysOf(CRWGroup& level) {
        return Keys(level.GroupElements()->Elements());
    }
    using KeyList = std::vector<std::string>;
};

TEST_F(LevelElements, EachLevelFindsItsElementsAlongTheCurrentOnes) {
    const auto chain = Chain({3, 3, 3});
    Instance().SetGroupByElements(nodes[0]->NodeKey(), {"North", "South"});
    Instance().SetGroupByElements(nodes[1]->NodeKey(), {"Rome", "Oslo"});
    EXPECT_EQ(KeysOf(*chain[0]), (KeyList{"North", "South"}));
    EXPECT_EQ(KeysOf(*chain[1]), (KeyList{"Rome", "Oslo"}));
    EXPECT_EQ(KeysOf(*chain[2]), KeyList{});  // reached, without values of its own

    // A level without values has no current element: the walk cannot go below it.
    Instance().SetGroupByElements(nodes[1]->NodeKey(), {});
    // Counted just before the walk, so the check below proves that one failed walk makes exactly
    // one report.
    const size_t reports = reporter->Records().size();
    EXPECT_EQ(KeysOf(*chain[2]), std::nullopt);
    ASSERT_EQ(reporter->Records().size(), reports + 1);
    EXPECT_EQ(reporter->Records().back().className, "CRWGroupByElements");
    EXPECT_EQ(reporter->Records().back().procedureName, "FindGroupByElements");

    // A level whose node the instance does not hold; the key is compared exactly.
    chain[0]->SetCOMKey(nodes[1]->NodeKey() + "x");
    EXPECT_EQ(KeysOf(*chain[0]), std::nullopt);
}

TEST_F(LevelElements, SetCurrentElementMakesTheElementCurrentOnTheServer) {
    const auto chain = Chain({3, 3});
    Instance().SetGroupByElements(nodes[0]->NodeKey(), {"North", "South"});
    const auto list = chain[0]->GroupElements()->Elements();
    ASSERT_TRUE(list);
    // Null clears the current element, which the node then answers as an empty key.
    chain[0]->SetCurrentElement(nullptr);
    EXPECT_EQ(nodes[0]->CurrentElement(), "");
    chain[0]->SetCurrentElement(list->Item(2));
    EXPECT_EQ(nodes[0]->CurrentElement(), "South");
    // The list was fetched before the change and still answers South, so it follows the current
    // element rather than keeping the one it started with.
    EXPECT_EQ(QueryInterface<IGroupByInformation>(list)->CurrentElement()->Key(), "South");

    // With a key that matches no node the setter throws, and South stays current. The empty
    // records also cover the two successful calls above: choosing an element is neither logged for
    // undo nor announced as an event.
    chain[0]->SetCOMKey("no such node");
    EXPECT_THROW(chain[0]->SetCurrentElement(list->Item(1)), RWError);
    EXPECT_EQ(nodes[0]->CurrentElement(), "South");
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(LevelElements, TheFaceAnswersTheElementsAndRaisesARefusal) {
    const auto level = Chain({3})[0];
    Instance().SetGroupByElements(nodes[0]->NodeKey(), {"North"});
    const std::shared_ptr<IZEPRWGroup> face = level->Face();
    const auto list = face->Elements();
    ASSERT_EQ(Keys(list), KeyList{"North"});
    face->SetCurrentElement(list->Item(1));
    EXPECT_EQ(nodes[0]->CurrentElement(), "North");
    level->SetCOMKey("no such node");
    // Reading and writing fail differently: a lost node gives a null list, while the setter
    // throws. The level's RWError reaches callers of the face as a ComError.
    EXPECT_FALSE(face->Elements());
    EXPECT_THROW(face->SetCurrentElement(list->Item(1)), ComError);
}

TEST_F(LevelElements, TerminateReleasesTheFinder) {
    const auto chain = Chain({3, 3});
    Instance().SetGroupByElements(nodes[0]->NodeKey(), {"North"});
    // Holding the finder keeps the object alive past the teardown, so the last check calls a
    // finder that its level has already let go, and it must answer null.
    const auto finder = chain[1]->GroupElements();
    chain[0]->Terminate(TerminateMode::Layout);
    EXPECT_FALSE(chain[0]->GroupElements());
    EXPECT_FALSE(chain[1]->GroupElements());
    EXPECT_FALSE(finder->Elements());
}

}  // namespace
}  // namespace rw::test
