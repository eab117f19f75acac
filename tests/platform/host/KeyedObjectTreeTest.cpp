/*
 * Checks a tree of keyed nodes through its public calls. Small cases start from
 * R(A(a1),B(b1,b2),C) and compare the tree, written out as text, with the expected shape. The
 * larger ones make changes, mostly random, to a tree and the same changes to a plain vector of
 * keys, then compare positions, which count from 1 in the tree and from 0 in the vector. Questions
 * are mixed with changes because the tree keeps an index of positions per parent, and its state
 * depends on what was asked and altered before. The seeds are fixed, so a failing run can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "platform/host/CKeyedObjectTree.h"
#include "reportwriting/RWError.h"
#include "support/TreeDump.h"

namespace rw {
namespace {

// Carries no data; the tests only compare the addresses of such objects.
struct Thing : IUnknown {};

// R(A(a1),B(b1,b2),C), each node holding what `make` gives for its key.
void Build(CKeyedObjectTree& tree, const std::function<UnknownPtr(const std::string&)>& make) {
    // Parents go in before their children, since Add refuses a parent key it does not know. The
    // order among siblings is the order of the calls.
    tree.AddRoot("R", make("R"));
    for (const char* key : {"A", "B", "C"}) tree.Add(key, make(key), "R");
    tree.Add("a1", make("a1"), "A");
    tree.Add("b1", make("b1"), "B");
    tree.Add("b2", make("b2"), "B");
}

// For tests that look only at keys and shape; a node may hold a null object.
UnknownPtr NoObject(const std::string&) { return nullptr; }

class KeyedObjectTree : public ::testing::Test {
protected:
    KeyedObjectTree() {
        Build(tree, [this](const std::string& key) { return Object(key); });
    }

    // Remembers the object under its key so that a test can compare what the tree returns with it.
    // A second call for the same key replaces the remembered object.
    UnknownPtr Object(const std::string& key) {
        auto object = std::make_shared<Thing>();
        objects[key] = object;
        return object;
    }

    std::string Dump() { return test::Dump(tree, "R"); }

    void Move(const std::string& key, const std::string& relative, TreeRelation relation) {
        // Starts at a value other than 0, so the check below shows that Move did write its result.
        int32_t result = 7;
        tree.Move(key, relative, relation, -1, result);
        EXPECT_EQ(result, 0);
    }

    CKeyedObjectTree tree;
    std::map<std::string, UnknownPtr> objects;
};

TEST_F(KeyedObjectTree, InsertPlacesTheNewNodeByRelation) {
    struct Case {
        TreeRelation relation;
        const char* expected;
    };
    // Around puts X in B's place with B as its child. Inside makes X the only child of B and hands
    // it B's former children. Before and After add X as a childless sibling.
    const Case cases[] = {
        {TreeRelation::Around, "R(A(a1),X(B(b1,b2)),C)"},
        {TreeRelation::Inside, "R(A(a1),B(X(b1,b2)),C)"},
        {TreeRelation::Before, "R(A(a1),X,B(b1,b2),C)"},
        {TreeRelation::After, "R(A(a1),B(b1,b2),X,C)"},
    };
    for (const auto& c : cases) {
        CKeyedObjectTree fresh;
        Build(fresh, NoObject);
        fresh.Insert("X", nullptr, "B", c.relation);
        EXPECT_EQ(test::Dump(fresh, "R"), c.expected) << static_cast<int>(c.relation);
    }
}

TEST_F(KeyedObjectTree, MoveCarriesTheSubtreeToItsPlace) {
    struct Case {
        const char* key;
        const char* relative;
        TreeRelation relation;
        const char* expected;
    };
    // The moved node keeps its own children, and those it takes over come after them. A around B
    // gives A(a1,B(b1,b2)), and A inside B gives A(a1,b1,b2). In the last row B leaves R, takes
    // its place as the root and gets R as its last child.
    const Case cases[] = {
        {"A", "B", TreeRelation::Around, "R(A(a1,B(b1,b2)),C)"},
        {"A", "B", TreeRelation::Inside, "R(B(A(a1,b1,b2)),C)"},
        {"C", "B", TreeRelation::Before, "R(A(a1),C,B(b1,b2))"},
        {"A", "C", TreeRelation::After, "R(B(b1,b2),C,A(a1))"},
        {"b2", "a1", TreeRelation::Before, "R(A(b2,a1),B(b1),C)"},
        {"b1", "C", TreeRelation::Inside, "R(A(a1),B(b2),C(b1))"},
        {"B", "R", TreeRelation::Around, "B(b1,b2,R(A(a1),C))"},
    };
    for (const auto& c : cases) {
        CKeyedObjectTree moved;
        Build(moved, NoObject);
        int32_t result = 1;
        moved.Move(c.key, c.relative, c.relation, -1, result);
        // Only a move around R changes the root, so that dump has to start at the moved key. The
        // conversion to std::string makes this a comparison of text, not of pointers.
        const std::string root =
            c.relation == TreeRelation::Around && std::string(c.relative) == "R" ? c.key : "R";
        EXPECT_EQ(test::Dump(moved, root), c.expected) << c.key << " to " << c.relative;
        EXPECT_EQ(moved.ParentKey(root), "");
    }
}

TEST_F(KeyedObjectTree, RemoveLetsTheChildrenTakeTheNodesPlaceInOrder) {
    tree.Remove("B");
    // b1 and b2 fill the place B had between A and C, so b2 becomes child 3 and C moves from 3 to
    // 4.
    EXPECT_EQ(Dump(), "R(A(a1),b1,b2,C)");
    EXPECT_EQ(tree.ParentKey("b1"), "R");
    EXPECT_EQ(tree.IndexOfChild("R", "b2"), 3);
    EXPECT_EQ(tree.IndexOfChild("R", "C"), 4);
    tree.Remove("a1");
    EXPECT_EQ(Dump(), "R(A,b1,b2,C)");
    EXPECT_EQ(tree.ChildCount("A"), 0);
}

TEST_F(KeyedObjectTree, NavigationAnswersNoneAtTheEnds) {
    EXPECT_EQ(tree.Item("b2"), objects["b2"]);
    EXPECT_EQ(tree.Parent("b2"), objects["B"]);
    // Calls that return objects answer null when there is no such node, and those that return keys
    // answer the empty string. The root has no siblings, so its next sibling key is empty too.
    EXPECT_EQ(tree.Parent("R"), nullptr);
    EXPECT_EQ(tree.ParentKey("R"), "");
    EXPECT_EQ(tree.FirstChild("B"), objects["b1"]);
    EXPECT_EQ(tree.FirstChild("C"), nullptr);
    EXPECT_EQ(tree.FirstChildKey("C"), "");
    EXPECT_EQ(tree.LastChildKey("R"), "C");
    EXPECT_EQ(tree.LastChildKey("a1"), "");
    EXPECT_EQ(tree.NextSibling("A"), objects["B"]);
    EXPECT_EQ(tree.NextSibling("C"), nullptr);
    EXPECT_EQ(tree.NextSiblingKey("C"), "");
    EXPECT_EQ(tree.NextSiblingKey("R"), "");
    EXPECT_EQ(tree.PrevSiblingKey("A"), "");
    EXPECT_EQ(tree.PrevSiblingKey("C"), "B");
    EXPECT_EQ(tree.ChildCount("R"), 3);
    // A node holding null makes the object calls ambiguous: FirstChild gives null for C both
    // before and after this line. The key calls tell the two apart, as FirstChildKey now answers
    // "k".
    tree.Add("k", nullptr, "C");
    EXPECT_EQ(tree.Item("k"), nullptr);
    EXPECT_EQ(tree.FirstChildKey("C"), "k");
}

TEST_F(KeyedObjectTree, ContainsAnswersForEveryKeyWithoutRaising) {
    for (const char* key : {"R", "A", "a1", "b2", "C"}) EXPECT_TRUE(tree.Contains(key)) << key;
    // Keys are case-sensitive, so "r" and "a" are unknown although R and A exist. The empty key is
    // answered with false here, whereas Add and Children throw on it.
    for (const char* key : {"", "nowhere", "r", "a"}) EXPECT_FALSE(tree.Contains(key)) << key;
    tree.Remove("B");
    EXPECT_FALSE(tree.Contains("B"));
    EXPECT_TRUE(tree.Contains("b1"));
    // Removal frees the key, so B can be added again, under another parent and without its former
    // children.
    tree.Add("B", nullptr, "C");
    EXPECT_TRUE(tree.Contains("B"));
}

TEST_F(KeyedObjectTree, PositionsAreOneBasedAndZeroOrEmptyOutside) {
    EXPECT_EQ(tree.IndexOfChild("R", "A"), 1);
    EXPECT_EQ(tree.IndexOfChild("R", "C"), 3);
    EXPECT_EQ(tree.IndexOfChild("R", "b1"), 0);       // a grandchild
    EXPECT_EQ(tree.IndexOfChild("R", "nowhere"), 0);  // not in the tree
    EXPECT_EQ(tree.IndexOfChild("R", ""), 0);
    EXPECT_EQ(tree.ChildKeyAt("R", 2), "B");
    // R has three children, so 4 is the first position past the end.
    for (int32_t index : {0, -1, 4}) EXPECT_EQ(tree.ChildKeyAt("R", index), "") << index;
}

TEST_F(KeyedObjectTree, RefusedOperationsLeaveTheTreeAsItWas) {
    struct Case {
        const char* what;
        std::function<void(CKeyedObjectTree&)> operation;
        int32_t number;
    };
    // Some of the lambdas below hold this by reference, so it has to outlive the table.
    int32_t result = 0;
    // A key already in use gives DuplicateKey; the other refusals give 5. Moving B inside b1 or
    // around b2 would make B its own descendant, and a second root or a sibling of the root would
    // leave a node without a common parent.
    const Case cases[] = {
        {"taken key", [](auto& t) { t.Add("b1", nullptr, "A"); }, errors::DuplicateKey},
        {"taken key by insert", [](auto& t) { t.Insert("C", nullptr, "A", TreeRelation::Before); },
         errors::DuplicateKey},
        {"empty key", [](auto& t) { t.Add("", nullptr, "A"); }, 5},
        {"unknown parent", [](auto& t) { t.Add("x", nullptr, "Q"); }, 5},
        {"empty parent", [](auto& t) { t.Add("x", nullptr, ""); }, 5},
        {"second root", [](auto& t) { t.AddRoot("S", nullptr); }, 5},
        {"sibling of the root", [](auto& t) { t.Insert("x", nullptr, "R", TreeRelation::After); },
         5},
        {"unknown relation",
         [](auto& t) { t.Insert("x", nullptr, "A", static_cast<TreeRelation>(4)); }, 5},
        {"into own subtree", [&](auto& t) { t.Move("B", "b1", TreeRelation::Inside, -1, result); },
         5},
        {"around own child", [&](auto& t) { t.Move("B", "b2", TreeRelation::Around, -1, result); },
         5},
        {"relative to itself", [&](auto& t) { t.Move("A", "A", TreeRelation::After, -1, result); },
         5},
        {"move the root", [&](auto& t) { t.Move("R", "C", TreeRelation::Inside, -1, result); }, 5},
        {"remove unknown", [](auto& t) { t.Remove("x"); }, 5},
        {"remove the root with children", [](auto& t) { t.Remove("R"); }, 5},
        {"item of unknown", [](auto& t) { t.Item("x"); }, 5},
        {"children of empty key", [](auto& t) { t.Children(""); }, 5},
    };
    // The cases all run on the one tree, so the dump is compared after each of them; a half-done
    // change is then reported under the case that made it.
    const std::string before = Dump();
    for (const auto& c : cases) {
        try {
            c.operation(tree);
            // Does not end the test, so the dump is still compared and the remaining cases run.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const RWError& error) {
            EXPECT_EQ(error.Number(), c.number) << c.what;
        }
        EXPECT_EQ(Dump(), before) << c.what;
    }
}

TEST_F(KeyedObjectTree, TheRootGoesOnlyWhenEmpty) {
    CKeyedObjectTree single;
    single.AddRoot("R", nullptr);
    single.Remove("R");
    // AddRoot is refused while a root exists, so its success here shows that Remove left the tree
    // empty and usable.
    single.AddRoot("S", nullptr);
    EXPECT_EQ(test::Dump(single, "S"), "S");
}

TEST_F(KeyedObjectTree, AWalkStillVisitsWhatItHasNotReachedWhenTheCurrentChildMoves) {
    // B now has b1, b2 and b3: one child to move while it is current, one to visit and one to
    // remove before the walk gets there.
    tree.Add("b3", Object("b3"), "B");
    auto walk = tree.Children("B");
    EXPECT_EQ(walk->Current(), nullptr);  // before the first child
    std::vector<UnknownPtr> seen;
    while (walk->MoveNext()) {
        seen.push_back(walk->Current());
        // The walk must go on to b2, the next child of B, and not follow b1 to its new place under
        // C. With b3 removed during the second round, the third MoveNext answers false.
        if (seen.size() == 1) Move("b1", "C", TreeRelation::Inside);  // the current child leaves
        if (seen.size() == 2) tree.Remove("b3");                      // one not reached goes
    }
    EXPECT_EQ(seen, (std::vector<UnknownPtr>{objects["b1"], objects["b2"]}));
    EXPECT_EQ(walk->Current(), nullptr);
    // Reset starts again from the children B has now, which is b2 alone.
    walk->Reset();
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(walk->Current(), objects["b2"]);
    EXPECT_FALSE(walk->MoveNext());
}

TEST_F(KeyedObjectTree, AWalkHeldPastTheTreeEndsCleanly) {
    // Declared outside the block so that it outlives the tree. Its next step must then answer
    // false without reading the destroyed nodes.
    std::shared_ptr<IZEPIterator> walk;
    {
        CKeyedObjectTree shortLived;
        shortLived.AddRoot("R", nullptr);
        shortLived.Add("A", std::make_shared<Thing>(), "R");
        walk = shortLived.Children("R");
    }
    EXPECT_FALSE(walk->MoveNext());
}

// Positions after any mix of changes agree with a plain list of the same children.
TEST_F(KeyedObjectTree, PositionsFollowEveryKindOfChange) {
    CKeyedObjectTree big;
    big.AddRoot("R", nullptr);
    // P is the parent under test; Q only serves as a place to move children to and back from.
    big.Add("P", nullptr, "R");
    big.Add("Q", nullptr, "R");
    std::vector<std::string> model;  // the children of P
    std::mt19937 random(20240611);
    int next = 0;
    const auto pick = [&](size_t size) {
        // Needs a size of at least 1: for 0, size - 1 would wrap round to the largest value.
        return std::uniform_int_distribution<size_t>(0, size - 1)(random);
    };
    int32_t result = 0;
    for (int step = 0; step < 4000; ++step) {
        // Below three children the step is an append, so the other actions find enough to pick
        // from; a move to the front, for one, needs a second child. Otherwise 0 to 4 change the
        // tree and 5 asks for a position.
        const int action = model.size() < 3 ? 0 : static_cast<int>(pick(6));
        // Made on each step, but `next` advances only when the key is used, so no key is added
        // twice.
        const std::string key = std::string("k").append(std::to_string(next));  // not "k" + …: GCC 12 warns falsely (restrict) in Release
        if (action == 0) {
            big.Add(key, nullptr, "P");
            model.push_back(key);
            ++next;
        } else if (action == 1) {
            const size_t at = pick(model.size());
            big.Insert(key, nullptr, model[at], TreeRelation::Before);
            model.insert(model.begin() + static_cast<long>(at), key);
            ++next;
        } else if (action == 2) {
            const size_t from = pick(model.size()), to = pick(model.size());
            // The tree refuses to move a node relative to itself.
            if (from == to) continue;
            // Copies, because the erase below shifts the elements of `model`. It also shifts
            // `relative` when it stood later, so that is searched for again: in a, b, c, moving a
            // after c leaves b, c with c at 1, and a goes in at 2.
            const std::string moving = model[from], relative = model[to];
            big.Move(moving, relative, TreeRelation::After, -1, result);
            model.erase(model.begin() + static_cast<long>(from));
            const auto at = std::find(model.begin(), model.end(), relative);
            model.insert(at + 1, moving);
        } else if (action == 3) {
            const size_t at = pick(model.size());
            big.Remove(model[at]);
            model.erase(model.begin() + static_cast<long>(at));
        } else if (action == 4) {  // away to another parent and back to the front
            const std::string moving = model[pick(model.size())];
            big.Move(moving, "Q", TreeRelation::Inside, -1, result);
            // The node is already under Q, so the first child left in P is the old front, or
            // model[1] if the node was the front itself. Either way it ends up first, as in the
            // model.
            big.Move(moving, model.front() == moving ? model[1] : model.front(),
                     TreeRelation::Before, -1, result);
            model.erase(std::find(model.begin(), model.end(), moving));
            model.insert(model.begin(), moving);
        } else {
            const size_t at = pick(model.size());
            ASSERT_EQ(big.IndexOfChild("P", model[at]), static_cast<int32_t>(at + 1)) << step;
            ASSERT_EQ(big.ChildKeyAt("P", static_cast<int32_t>(at + 1)), model[at]) << step;
        }
    }
    ASSERT_EQ(big.ChildCount("P"), static_cast<int32_t>(model.size()));
    // The test reads `at` before lowering it, so the body sees size - 1 down to 0 and the unsigned
    // counter does not wrap inside the loop.
    for (size_t at = model.size(); at-- > 0;) {  // back to front, against the grain of the index
        ASSERT_EQ(big.IndexOfChild("P", model[at]), static_cast<int32_t>(at + 1));
    }
    for (size_t at = 0; at < model.size(); ++at) {
        ASSERT_EQ(big.ChildKeyAt("P", static_cast<int32_t>(at + 1)), model[at]);
    }
}

// A root "R" with `count` children c0, c1, …, whose keys `model` gets in order.
void AddChildren(CKeyedObjectTree& tree, int count, std::vector<std::string>& model) {
    // Needs a tree without a root, as a second one is refused.
    tree.AddRoot("R", nullptr);
    for (int n = 0; n < count; ++n) {
        model.push_back(std::string("c").append(std::to_string(n)));
        tree.Add(model.back(), nullptr, "R");
    }
}

// Every position of R's children asked both ways, back to front, against `model`; then a child
// appended is answered as the last.
void ExpectEveryPosition(CKeyedObjectTree& tree, const std::vector<std::string>& model) {
    // A failed ASSERT in a helper leaves only the helper, not the test that called it.
    ASSERT_EQ(tree.ChildCount("R"), static_cast<int32_t>(model.size()));
    for (size_t at = model.size(); at-- > 0;) {
        ASSERT_EQ(tree.IndexOfChild("R", model[at]), static_cast<int32_t>(at + 1));
        ASSERT_EQ(tree.ChildKeyAt("R", static_cast<int32_t>(at + 1)), model[at]);
    }
    // The tree now has a child that `model` lacks, so this check has to be the last use of the
    // pair.
    tree.Add("last", nullptr, "R");
    EXPECT_EQ(tree.IndexOfChild("R", "last"), static_cast<int32_t>(model.size() + 1));
}

// Removals leave holes in a parent's index of positions; these runs take away most children at
// random (holes past the majority close), put some back before and after indexed ones, and ask
// positions both ways between every change.
TEST_F(KeyedObjectTree, PositionsHoldThroughRemovalsAtRandom) {
    struct Run {
        int children;
        int removals;
        int insertEvery;  // an insertion before a random child every this many removals (0: none)
        size_t nearEnd;   // removals among this many last children (0: anywhere)
    };
    // The first two runs empty the parent. The third goes from 700 children to 50 by removals
    // alone. The fourth adds one child per 7 removals: 690 removals and 98 insertions leave 700 -
    // 690 + 98 = 108. The last run removes only among the final three.
    for (const Run run : {Run{1, 1, 0, 0}, Run{2, 2, 0, 0}, Run{700, 650, 0, 0},
                          Run{700, 690, 7, 0}, Run{300, 299, 3, 0}, Run{400, 390, 0, 3}}) {
        CKeyedObjectTree big;
        std::vector<std::string> model;
        AddChildren(big, run.children, model);
        // Asks for a position before the first removal, so the removals meet an index already in
        // use. For 700 children this is position 351, which is model[350].
        EXPECT_EQ(big.ChildKeyAt("R", run.children / 2 + 1), model[model.size() / 2]);
        std::mt19937 random(static_cast<unsigned>(run.children + run.removals));
        const auto pick = [&](size_t size) {
            return std::uniform_int_distribution<size_t>(0, size - 1)(random);
        };
        for (int removal = 1; removal <= run.removals; ++removal) {
            // How many children at the end the removal may choose from, capped at those left. With
            // 400 children and `nearEnd` 3, `at` is 397, 398 or 399; with `nearEnd` 0 it can be
            // any position.
            const size_t near = std::min(run.nearEnd ? run.nearEnd : model.size(), model.size());
            const size_t at = model.size() - near + pick(near);
            big.Remove(model[at]);
            model.erase(model.begin() + static_cast<long>(at));
            if (run.insertEvery && removal % run.insertEvery == 0 && !model.empty()) {
                const size_t before = pick(model.size());
                const std::string key = std::string("i").append(std::to_string(removal));
                big.Insert(key, nullptr, model[before], TreeRelation::Before);
                model.insert(model.begin() + static_cast<long>(before), key);
            }
            // No position is left to ask for, and `pick` must not be given 0. The check after the
            // loop still runs on the empty parent.
            if (model.empty()) break;
            const size_t asked = pick(model.size());
            ASSERT_EQ(big.IndexOfChild("R", model[asked]), static_cast<int32_t>(asked + 1))
                << run.children << " " << removal;
            const size_t other = pick(model.size());
            ASSERT_EQ(big.ChildKeyAt("R", static_cast<int32_t>(other + 1)), model[other])
                << run.children << " " << removal;
        }
        ExpectEveryPosition(big, model);
    }
}

// The plain walks over a parent's objects and keys answer what the iterator and the sibling links
// do in every state of the parent's index of positions: none, partly built, complete, with holes,
// with placed children.
TEST_F(KeyedObjectTree, ChildObjectsAndKeysFollowTheChildrenInEveryStateOfTheIndex) {
    for (const bool askFirst : {false, true}) {
        CKeyedObjectTree big;
        big.AddRoot("R", nullptr);
        std::vector<UnknownPtr> kept;
        for (int i = 0; i < 40; ++i) {
            // Keeps the objects alive for the whole pass, as the comparisons below work on raw
            // pointers. Children 3, 10, 17, 24, 31 and 38 get null instead, so that both walks
            // must report empty places too.
            kept.push_back(std::make_shared<Thing>());
            big.Add("k" + std::to_string(i), i % 7 == 3 ? nullptr : kept.back(), "R");
        }
        // One pass begins with no position asked, the other with an index already started by the
        // question for k3, the fourth child.
        if (askFirst) {
            EXPECT_EQ(big.IndexOfChild("R", "k3"), 4);
        }
        const auto expectAsTheWalk = [&](const char* when) {
            std::vector<IUnknown*> plain;
            big.ChildObjects("R", plain);
            std::vector<IUnknown*> walked;
            for (const auto walk = big.Children("R"); walk->MoveNext();) walked.push_back(walk->Current().get());
            EXPECT_EQ(plain, walked) << when << (askFirst ? ", positions asked first" : "");
            std::vector<std::string_view> keys;
            big.ChildKeys("R", keys);
            std::vector<std::string> linked;
            // An empty key marks the end of the siblings. It cannot be mistaken for a child, since
            // the tree refuses empty keys.
            for (auto key = big.FirstChildKey("R"); !key.empty(); key = big.NextSiblingKey(key)) linked.push_back(key);
            EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), linked)
                << when << (askFirst ? ", positions asked first" : "");
        };
        expectAsTheWalk("fresh");
        // Nothing has changed since the first call, so this shows whether the walks themselves
        // alter what a later walk sees.
        expectAsTheWalk("again");
        big.Remove("k5");
        expectAsTheWalk("after a removal");
        // The object is also held by k0: keys must be unique, objects need not be.
        big.Insert("x", kept[0], "k10", TreeRelation::Before);
        expectAsTheWalk("after an insertion before an indexed child");
        big.Add("y", kept[1], "R");
        expectAsTheWalk("after an append");
        std::vector<IUnknown*> none;
        // A child without children gives an empty list, while an unknown key throws.
        big.ChildObjects("k1", none);
        EXPECT_TRUE(none.empty());
        EXPECT_THROW(big.ChildObjects("missing", none), RWError);
        std::vector<std::string_view> noKeys;
        big.ChildKeys("k1", noKeys);
        EXPECT_TRUE(noKeys.empty());
        EXPECT_THROW(big.ChildKeys("missing", noKeys), RWError);
    }
}

// Children placed before indexed ones are counted in those ones' slots; these runs put them near
// the front (before one child, before one just placed, after one), take away placed children and
// the children they are counted with, and ask positions near the end and near the front between
// every change.
TEST_F(KeyedObjectTree, PositionsHoldThroughInsertionsNearTheFront) {
    struct Run {
        int children;
        int changes;
        size_t front;     // insertions before or after one of this many first children
        int removeEvery;  // a removal among the first `front` children every this many changes
    };
    // The first run only adds and grows from 3 children to 203. The fourth works on the very first
    // child and removes on each second change, so 900 changes end with 200 children again. In the
    // third, removals fall on the changes that would insert after a child, so its insertions all
    // go before one.
    for (const Run run : {Run{3, 200, 2, 0}, Run{500, 600, 4, 0}, Run{500, 600, 12, 3},
                          Run{200, 900, 1, 2}, Run{2000, 400, 40, 5}}) {
        CKeyedObjectTree big;
        std::vector<std::string> model;
        AddChildren(big, run.children, model);
        // Asks for the last child but one, so that positions nearly to the end are known before
        // the insertions at the front begin. With 500 children the answer is 499.
        EXPECT_EQ(big.IndexOfChild("R", model[model.size() - 2]), static_cast<int32_t>(model.size() - 1));
        std::mt19937 random(static_cast<unsigned>(run.children + run.changes));
        const auto pick = [&](size_t size) {
            return std::uniform_int_distribution<size_t>(0, size - 1)(random);
        };
        for (int change = 1; change <= run.changes; ++change) {
            const size_t near = std::min(run.front, model.size());
            if (run.removeEvery && change % run.removeEvery == 0 && model.size() > 2) {
                const size_t at = pick(near);
                big.Remove(model[at]);
                model.erase(model.begin() + static_cast<long>(at));
            } else {
                const size_t at = pick(near);
                // One insertion in three goes after the chosen child where no removal takes its
                // turn; in the model that is position at + 1 instead of at.
                const bool after = change % 3 == 0;
                const std::string key = std::string("i").append(std::to_string(change));
                big.Insert(key, nullptr, model[at], after ? TreeRelation::After : TreeRelation::Before);
                model.insert(model.begin() + static_cast<long>(after ? at + 1 : at), key);
            }
            // One of the last five children: with 500 of them, an element from 495 to 499. Its
            // position shifts with each insertion or removal near the front, so a change that is
            // not counted shows here.
            const size_t late = model.size() - 1 - pick(std::min<size_t>(model.size(), 5));
            ASSERT_EQ(big.IndexOfChild("R", model[late]), static_cast<int32_t>(late + 1))
                << run.children << " " << change;
            // Reaches three children beyond the stretch being changed, so the border between
            // changed and untouched children is asked about as well.
            const size_t early = pick(std::min(model.size(), run.front + 3));
            ASSERT_EQ(big.IndexOfChild("R", model[early]), static_cast<int32_t>(early + 1))
                << run.children << " " << change;
            const size_t other = pick(model.size());
            ASSERT_EQ(big.ChildKeyAt("R", static_cast<int32_t>(other + 1)), model[other])
                << run.children << " " << change;
        }
        // The questions above are samples; this goes through the whole parent once the changes are
        // done.
        ExpectEveryPosition(big, model);
    }
}

}  // namespace
}  // namespace rw
