/*
 * Drives a document's registry of objects through its public calls and compares the results with
 * dumps of the tree. The Registry fixture builds a real document on a recording error reporter,
 * and its helpers register objects and collect the status of each change. FieldRegistry and
 * GroupRegistry start from prepared trees for field lookups and for moving group levels. The later
 * tests put a tree of their own beneath the registry, handed over through a host application that
 * has to be registered before the document is constructed. Changes answer through a status and
 * error information, while several of the lookups throw or return null.
 */
#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "platform/host/CHostServices.h"
#include "platform/host/CKeyedObjectTree.h"
#include "platform/messaging/CErrorHandler.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "support/ErrorOf.h"
#include "support/FreshRuntime.h"
#include "support/RegistryObjects.h"
#include "support/TreeDump.h"

namespace rw {
namespace {

using test::TestContainer;
using test::TestField;
using test::TestFields;
using test::TestObject;
using test::TestSection;

// A document constructed on the host services registered now.
std::shared_ptr<CRWDocument> ConstructedDocument() {
    auto document = CRWDocument::Create();
    ErrorInfoPtr errorInfo;
    // Starts as Failed, so the check below passes only if Construct itself wrote Done.
    RWStatus status = RWStatus::Failed;
    document->Construct(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    return document;
}

// The members depend on their order. The reporter is registered before the document is
// constructed, and on the way out the document goes first, while the reporter is still registered.
class Registry : public test::FreshRuntime {
protected:
    // Registers an object under `parentId` and hands it back.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> object, const std::string& parentId) {
        // A failed registration is noted but does not stop the test, and the object is handed back
        // either way.
        EXPECT_EQ(Status([&](auto& e, auto& s) { storage.Add1(object, parentId, e, s); }),
                  RWStatus::Done);
        // Returned with its own type, so a test can compare it later with what the registry
        // answers.
        return object;
    }
    // Chosen by its three arguments. It makes a plain test object and passes it to the template
    // above, so both forms check the status in the same way.
    std::shared_ptr<TestObject> Add(const std::string& id, RWObjectType type,
                                    const std::string& parentId) {
        return Add(std::make_shared<TestObject>(id, type), parentId);
    }
    // Sections need a type of their own, because FindSection tells them apart by RWSectionType.
    std::shared_ptr<TestSection> AddSection(const std::string& id, RWSectionType type,
                                            const std::string& parentId) {
        return Add(std::make_shared<TestSection>(id, type), parentId);
    }

    // Runs a registry operation with fresh error-information and status arguments.
    template <class Operation>
    RWStatus Status(Operation&& operation) {
        // Cleared first, so error information left by an earlier operation cannot pass for this
        // one's. It stays in the fixture afterwards, where a test can read the number.
        errorInfo.reset();
        // Starts as Done: an operation that never touches its status counts as a success here, and
        // a refusal has to be written explicitly.
        RWStatus status = RWStatus::Done;
        operation(errorInfo, status);
        return status;
    }

    // Writes a node as its ID with its children in order in parentheses, as in P(A,B,C). Comparing
    // two dumps therefore checks membership, nesting and order at once.
    std::string Dump(const std::string& id = "R1") { return test::Dump(storage, id); }

    std::shared_ptr<CErrorHandler> reporter = std::make_shared<CErrorHandler>();
    ScopedComponent reporterComponent{clsid::ErrorHandler, [this] { return reporter; }};
    std::shared_ptr<CRWDocument> document = ConstructedDocument();
    // A plain reference that keeps nothing alive. A test that drops the document must not use it
    // after the last owner is gone.
    CRWStorage& storage = *document->Storage();
    ErrorInfoPtr errorInfo;
};

// The root exists as soon as the document is constructed. Having no parent and no children yet is
// an ordinary state: the object answer is null, the IDs are empty and the count is 0.
TEST_F(Registry, TheDocumentIsTheRoot) {
    // The cast turns the document's pointer into the interface type that the registry returns, so
    // that the two addresses can be compared.
    EXPECT_EQ(storage.GetObject("R1").get(), static_cast<IRWObject*>(document.get()));
    EXPECT_EQ(storage.GetParent("R1"), nullptr);
    EXPECT_EQ(storage.GetParentID("R1"), "");
    EXPECT_EQ(storage.GetChildCount("R1"), 0);
    EXPECT_EQ(storage.GetFirstChildID("R1"), "");
    EXPECT_EQ(storage.GetLastChildID("R1"), "");
}

TEST_F(Registry, TheDocumentItHandsOutStaysAliveWhileHeld) {
    Add("L", RWObjectType::Layouts, "R1");
    // Watches the document without owning it, so expiry shows exactly when the last owner lets go.
    std::weak_ptr<CRWDocument> watch = document;
    auto held = storage.GetParent("L");
    // Gives up the fixture's own reference, which leaves the one obtained through GetParent. From
    // here on the test reads through that reference and no longer through the registry.
    document.reset();
    ASSERT_FALSE(watch.expired());  // the caller's reference owns the document
    EXPECT_EQ(held->ID(), "R1");
    held.reset();
    EXPECT_TRUE(watch.expired());
}

// R1 gets the children X1, X2 and X3 at positions 1 to 3, and Y sits one level deeper under X1. Y
// shows that the child lookups stop at direct children.
TEST_F(Registry, PositionsAreOneBasedAndEmptyOutsideTheChildren) {
    auto x1 = Add("X1", RWObjectType::Layout, "R1");
    Add("X2", RWObjectType::Layout, "R1");
    auto x3 = Add("X3", RWObjectType::Layout, "R1");
    Add("Y", RWObjectType::Layout, "X1");
    // With three children, 0 and 4 lie just outside the valid range 1 to 3. They answer null or an
    // empty ID and do not throw.
    for (int32_t index : {0, -1, 4}) {
        EXPECT_EQ(storage.GetChildByIndex("R1", index), nullptr) << index;
        EXPECT_EQ(storage.GetChildIDByIndex("R1", index), "") << index;
    }
    EXPECT_EQ(storage.GetChildByIndex("R1", 3), x3);
    EXPECT_EQ(storage.GetChildIndex("R1", "X3"), 3);
    EXPECT_EQ(storage.GetChildIndex("R1", "Y"), 0);  // a grandchild
    // X1 and X2 are siblings, so X1 has no position under X2. The answer 0 cannot be confused with
    // a real position, as those begin at 1.
    EXPECT_EQ(storage.GetChildIndex("X2", "X1"), 0);
    EXPECT_EQ(storage.GetIndex("X2"), 2);
    EXPECT_EQ(storage.GetFirstChild("R1"), x1);
    EXPECT_EQ(storage.GetLastChildID("R1"), "X3");
    EXPECT_EQ(storage.GetNextSibling("X2"), x3);
    EXPECT_EQ(storage.GetNextSiblingID("X3"), "");
    EXPECT_EQ(storage.GetPrevSiblingID("X1"), "");
    EXPECT_EQ(storage.GetGrandparent("Y").get(), static_cast<IRWObject*>(document.get()));
    // X1's parent is the root, and nothing stands above the root, so the result is null.
    EXPECT_EQ(storage.GetGrandparent("X1"), nullptr);
    EXPECT_EQ(storage.GetChildByID("R1", "X3"), x3);
    EXPECT_EQ(storage.GetChildByID("R1", "Y"), nullptr);
    EXPECT_EQ(storage.GetChildByID("R1", "nowhere"), nullptr);
    // Added last on purpose: the record becomes a fourth child of R1, which would have made
    // position 4 valid in the loop above.
    ASSERT_EQ(Status([&](auto& e, auto& s) { storage.Add2("k", "R1", e, s); }), RWStatus::Done);
    EXPECT_THROW(storage.GetChildByID("R1", "k"), RWError);  // a record has no object to answer
    EXPECT_THROW(storage.GetChildCount("nowhere"), RWError);
}

// Position 3 puts N where C was and pushes C to fourth place, and position 1 puts it in front of
// A. Position 0 and position 5, which is beyond the three children, both append.
TEST_F(Registry, InsertByIndexPlacesAtThePositionOrAppends) {
    struct Case {
        int32_t index;
        const char* expected;
    };
    const Case cases[] = {
        {0, "P(A,B,C,N)"}, {5, "P(A,B,C,N)"}, {3, "P(A,B,N,C)"}, {1, "P(N,A,B,C)"}};
    for (const auto& c : cases) {
        // Both ways of inserting, with an object and with a key alone, have to place the node
        // identically.
        for (bool keyOnly : {false, true}) {
            CRWStorage& s = storage;
            // The parent is built again for each run, because the previous insertion changed its
            // children.
            Add("P", RWObjectType::Subsections, "R1");
            for (const char* id : {"A", "B", "C"}) Add(id, RWObjectType::Subsection, "P");
            const RWStatus status = Status([&](auto& e, auto& st) {
                if (keyOnly) {
                    s.InsertByIndex2("N", "P", c.index, e, st);
                } else {
                    s.InsertByIndex1(std::make_shared<TestObject>("N", RWObjectType::Subsection),
                                     "P", c.index, e, st);
                }
            });
            EXPECT_EQ(status, RWStatus::Done);
            EXPECT_EQ(Dump("P"), c.expected) << c.index << (keyOnly ? " key only" : "");
            // The children go before P, so P is empty when it is removed. Anything left behind
            // would make the next run's registrations fail, as the same IDs are used again.
            for (const char* id : {"N", "A", "B", "C", "P"}) {
                Status([&](auto& e, auto& st) { s.Remove(id, e, st); });
            }
        }
    }
}

// A refused change has four visible effects that belong together: status Failed, error information
// with the expected number, exactly one new report and an unchanged tree.
TEST_F(Registry, RefusedChangesReportAndLeaveTheRegistryAsItWas) {
    Add("P", RWObjectType::Subsections, "R1");
    Add("A", RWObjectType::Subsection, "P");
    const std::string before = Dump();
    struct Case {
        const char* what;
        std::function<void(ErrorInfoPtr&, RWStatus&)> operation;
        int32_t number;
    };
    const auto object = [](const char* id) {
        return std::make_shared<TestObject>(id, RWObjectType::Subsection);
    };
    // The taken ID is tried under R1 although A lives under P, so IDs are unique across the whole
    // registry and not just among siblings. Moving P inside A would place a node beneath its own
    // child and cut both off from the root.
    const Case cases[] = {
        {"taken ID", [&](auto& e, auto& s) { storage.Add1(object("A"), "R1", e, s); },
         errors::DuplicateKey},
        {"no object", [&](auto& e, auto& s) { storage.Add1(nullptr, "P", e, s); },
         errors::ObjectRequired},
        {"unknown parent", [&](auto& e, auto& s) { storage.Add2("B", "Q", e, s); }, 5},
        {"negative index",
         [&](auto& e, auto& s) { storage.InsertByIndex1(object("B"), "P", -1, e, s); }, 5},
        {"into itself",
         [&](auto& e, auto& s) { storage.Move("P", "A", TreeRelation::Inside, -1, e, s); }, 5},
        {"remove unknown", [&](auto& e, auto& s) { storage.Remove("B", e, s); }, 5},
    };
    for (const auto& c : cases) {
        // Reports pile up over the cases, so the count is taken anew and compared with one more.
        const size_t reported = reporter->Records().size();
        EXPECT_EQ(Status(c.operation), RWStatus::Failed) << c.what;
        // Has to stop the test on failure, since the next line reads through the pointer.
        ASSERT_TRUE(errorInfo) << c.what;
        EXPECT_EQ(errorInfo->Number(), c.number) << c.what;
        EXPECT_EQ(reporter->Records().size(), reported + 1) << c.what;  // reported once
        EXPECT_EQ(Dump(), before) << c.what;
    }
}

// R1 > L(layout) > S(section) > SS(subsection) > F(fields) > f, g (records) and p (a panel stack)
class FieldRegistry : public Registry {
protected:
    // Builds the tree from the top down, because a parent must be registered before its children.
    FieldRegistry() {
        Add("L", RWObjectType::Layout, "R1");
        AddSection("S", RWSectionType::Detail, "L");
        subsection = Add(std::make_shared<TestContainer>("SS", RWObjectType::Subsection), "S");
        // The collection is told of f and p but not of g. That makes g a key in the tree that its
        // own collection cannot resolve, which the GetObject test relies on.
        Add(std::make_shared<TestFields>("F", std::set<std::string>{"f", "p"}), "SS");
        for (const char* key : {"f", "g"}) {
            // Add2 registers a key without an object, so f and g exist in the tree only as
            // records.
            Status([&](auto& e, auto& s) { storage.Add2(key, "F", e, s); });
        }
        // Unlike f and g, p is registered with an object, so a lookup can return that very object.
        panelStack = Add(std::make_shared<TestField>("p", RWFieldType::PanelStack), "F");
    }
    std::shared_ptr<TestContainer> subsection;
    std::shared_ptr<TestField> panelStack;
};

// The search begins at the parent and climbs to the root. From f it passes F, SS and S before it
// reaches L, although f has no object of its own.
TEST_F(FieldRegistry, AncestorsAreFoundThroughRecordsAndNeverTheObjectItself) {
    Add("G1", RWObjectType::Group, "L");
    Add("G2", RWObjectType::Group, "G1");
    EXPECT_EQ(storage.GetAncestor("f", RWObjectType::Layout)->ID(), "L");
    EXPECT_EQ(storage.GetAncestor("f", RWObjectType::Subsection), subsection);
    // G2 is itself a group, but the answer is G1, the nearest group above it.
    EXPECT_EQ(storage.GetAncestor("G2", RWObjectType::Group)->ID(), "G1");
    // Above G1 stand only L and R1, neither of them a group, so the search runs out and gives
    // null.
    EXPECT_EQ(storage.GetAncestor("G1", RWObjectType::Group), nullptr);
    EXPECT_EQ(storage.GetAncestor("R1", RWObjectType::Document), nullptr);
    EXPECT_TRUE(reporter->Records().empty());
    // Two kinds of null are told apart here: finding no match is a normal answer without a report,
    // while an unknown starting ID leaves one.
    EXPECT_EQ(storage.GetAncestor("nowhere", RWObjectType::Layout), nullptr);
    EXPECT_EQ(reporter->Records().size(), 1u);
}

// Two steps up from f or p lead past the collection F to the subsection SS. It makes no difference
// whether the field is a record or an object.
TEST_F(FieldRegistry, TheFieldContainerIsTheFieldsGrandparent) {
    EXPECT_EQ(storage.GetFieldContainer("f"), subsection);
    EXPECT_EQ(storage.GetFieldContainer("p"), subsection);
    EXPECT_TRUE(reporter->Records().empty());
    // Two steps up from F lead past SS to S. The wrong kind of grandparent gives null and one
    // report that names the procedure.
    EXPECT_EQ(storage.GetFieldContainer("F"), nullptr);  // its grandparent is a section
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "GetFieldContainer");
}

// Handles for a record must be compared by ID and not by pointer, while a registered object keeps
// its identity over repeated lookups.
TEST_F(FieldRegistry, ARecordResolvesToANewHandleEachTimeAndAnObjectToItself) {
    auto first = storage.GetObject("f");
    auto second = storage.GetObject("f");
    // Both handles are still held when they are compared, so different addresses really do mean
    // two separate handles.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->ID(), "f");
    EXPECT_EQ(first->ObjectType(), RWObjectType::Field);
    EXPECT_EQ(storage.GetObject("p"), panelStack);
    EXPECT_EQ(storage.GetObject("SS"), subsection);
    EXPECT_TRUE(reporter->Records().empty());
    // The key is in the tree, yet null comes back with a report, unlike the lookups above, which
    // leave none.
    EXPECT_EQ(storage.GetObject("g"), nullptr);  // a record its collection does not know
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0].procedureName, "GetObject");
}

// The search passes over X, which is not a section, and stops at PH, so the later PH2 is never the
// answer. A type that is absent gives null.
TEST_F(Registry, FindSectionTakesTheFirstSectionOfTheType) {
    Add("X", RWObjectType::Layouts, "R1");
    auto header = AddSection("PH", RWSectionType::PageHeader, "R1");
    auto footer = AddSection("PF", RWSectionType::PageFooter, "R1");
    AddSection("PH2", RWSectionType::PageHeader, "R1");
    EXPECT_EQ(storage.FindSection("R1", RWSectionType::PageHeader), header);
    EXPECT_EQ(storage.FindSection("R1", RWSectionType::PageFooter), footer);
    EXPECT_EQ(storage.FindSection("R1", RWSectionType::Detail), nullptr);
    // The document's own properties have to agree with the registry's search and return the same
    // objects.
    EXPECT_EQ(document->PageHeader(), header);
    EXPECT_EQ(document->PageFooter(), footer);
}

// A stands between RH and RF and holds B. Removing A lifts B, with its body, into that middle
// position, so it is neither lost with A nor appended after RF.
TEST_F(Registry, RemovingALevelLetsItsInnerLevelTakeItsPlace) {
    Add("LY", RWObjectType::Layout, "R1");
    AddSection("RH", RWSectionType::ReportHeader, "LY");
    Add("A", RWObjectType::Group, "LY");
    AddSection("RF", RWSectionType::ReportFooter, "LY");
    Add("B", RWObjectType::Group, "A");
    Add("body", RWObjectType::Body, "B");
    ASSERT_EQ(Status([&](auto& e, auto& s) { storage.Remove("A", e, s); }), RWStatus::Done);
    EXPECT_EQ(Dump("LY"), "LY(RH,B(body),RF)");
}

// R1 > G > A(GHA, B(GHB, body, GUB, GFB), GUA, GFA)
class GroupRegistry : public Registry {
protected:
    // A is added first and B inside it. The body then goes directly before GUB, which places it in
    // the innermost level, between that level's header and its units.
    GroupRegistry() {
        Add("G", RWObjectType::Groups, "R1");
        AddLevel("A", "G");
        AddLevel("B", "A");
        EXPECT_EQ(Status([&](auto& e, auto& s) {
                      storage.Insert1(std::make_shared<TestObject>("body", RWObjectType::Body),
                                      "GUB", TreeRelation::Before, e, s);
                  }),
                  RWStatus::Done);
        // Pins the starting tree, so a later mismatch can be put down to the move and not to the
        // setup.
        EXPECT_EQ(Dump("G"), "G(A(GHA,B(GHB,body,GUB,GFB),GUA,GFA))");
    }

    // The level comes before its header, units and footer, because these are registered as its
    // children.
    void AddLevel(const std::string& id, const std::string& parentId) {
        const auto status = Status([&](auto& e, auto& s) {
            // Position 2 suits both levels. In the empty G it lies past the end, so A is appended,
            // and in A(GHA,GUA,GFA) it puts B directly behind the header.
            storage.InsertByIndex1(std::make_shared<TestObject>(id, RWObjectType::Group), parentId,
                                   2, e, s);
        });
        // Ends only this helper and not the test, so the dump in the constructor is what reveals a
        // level that was not built.
        ASSERT_EQ(status, RWStatus::Done);
        AddSection("GH" + id, RWSectionType::GroupHeader, id);
        Add("GU" + id, RWObjectType::GroupUnits, id);
        AddSection("GF" + id, RWSectionType::GroupFooter, id);
    }

    RWStatus MoveGroup(const std::string& level, const std::string& target, int32_t mode) {
        return Status([&](auto& e, auto& s) { storage.MoveGroup(level, target, mode, e, s); });
    }
};

// Starting with A outside B, two different requests lead to the same tree: B moved around A, or A
// moved into B.
TEST_F(GroupRegistry, BothModesPutTheLevelsInTheirNewOrder) {
    struct Case {
        const char* level;
        const char* target;
        int32_t mode;
    };
    // Mode 0 makes B the level directly outside A, mode 1 makes A the level directly inside B.
    for (const Case& c : {Case{"B", "A", 0}, Case{"A", "B", 1}}) {
        const std::string before = Dump();
        // Taken before the move, to show afterwards that the level was moved and not replaced by a
        // new object.
        const auto object = storage.GetObject(c.level);
        ASSERT_EQ(MoveGroup(c.level, c.target, c.mode), RWStatus::Done) << c.mode;
        // Each level keeps its own header, units and footer, while the body stays in whichever
        // level is innermost. It was between GHB and GUB and is now between GHA and GUA.
        EXPECT_EQ(Dump("G"), "G(B(GHB,A(GHA,body,GUA,GFA),GUB,GFB))") << c.mode;
        EXPECT_EQ(storage.GetObject(c.level), object);  // the same level object, moved
        EXPECT_EQ(storage.GetChildCount("R1"), 1);      // no parking node left
        // Back to A outside B, for the other mode.
        ASSERT_EQ(MoveGroup("A", "B", 0), RWStatus::Done);
        // The whole tree must match the first dump, so the reverse move loses nothing and the
        // second case starts from the same order.
        EXPECT_EQ(Dump(), before);
    }
}

// X is a group without any parts and Y has only units. They serve as a level and a target that
// cannot be moved because they lack a header.
TEST_F(GroupRegistry, AMoveThatCannotBeMadeChangesNothing) {
    Add("X", RWObjectType::Group, "G");
    Add("Y", RWObjectType::Group, "G");
    Add("YU", RWObjectType::GroupUnits, "Y");  // a level without sections
    struct Case {
        const char* what;
        const char* level;
        const char* target;
        int32_t mode;
    };
    // A and B themselves would be movable, so in each case a single argument is the reason for the
    // refusal. GHB is registered but is a section and not a group.
    const Case cases[] = {
        {"unknown mode", "B", "A", 2},           {"relative to itself", "A", "A", 0},
        {"unknown target", "A", "Q", 0},         {"target not a level", "A", "GHB", 0},
        {"level without a header", "Y", "A", 0}, {"target without a header", "A", "X", 1},
    };
    const std::string before = Dump();
    for (const auto& c : cases) {
        EXPECT_EQ(MoveGroup(c.level, c.target, c.mode), RWStatus::Failed) << c.what;
        EXPECT_EQ(Dump(), before) << c.what;
    }
    // TEMP is the key under which a move parks its parts. Occupying it anywhere in the tree makes
    // even the otherwise valid move of B around A fail, with the duplicate key error.
    ASSERT_EQ(Status([&](auto& e, auto& s) { storage.Add2("TEMP", "X", e, s); }), RWStatus::Done);
    // Taken after TEMP was added, since the refused move must also leave this foreign node in
    // place.
    const std::string parked = Dump();
    EXPECT_EQ(MoveGroup("B", "A", 0), RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::DuplicateKey);
    EXPECT_EQ(Dump(), parked);
}

// A tree whose next removal of one key fails, as a host's tree might fail part-way.
class FailingTree : public CKeyedObjectTree {
public:
    void Remove(const std::string& key) override {
        // The failure comes before the base class is called, so the node is still in the tree when
        // the error is thrown.
        if (key == failOn) {
            // Cleared before the throw, so that undoing the move can remove the same key. With
            // TEMP, the parking node still has to go after its first removal failed.
            failOn.clear();  // fails once
            throw RWError(-2147467259, "tree failure");
        }
        CKeyedObjectTree::Remove(key);
    }
    std::string failOn;
};

// The host's services, handing the library the host's own tree.
class HostTreeServices : public CHostServices {
public:
    explicit HostTreeServices(std::shared_ptr<IKeyedObjectTree> tree) : tree_(std::move(tree)) {}
    // Ignores its argument and hands out the same tree on each call, so the test holds the very
    // tree the registry works on.
    std::shared_ptr<IKeyedObjectTree> NewKeyedObjectTree(int32_t) override { return tree_; }

private:
    std::shared_ptr<IKeyedObjectTree> tree_;
};

// Stands in for the host. The library asks it for its services and asks these for a tree, which is
// how a test's tree gets beneath the registry.
class HostTreeApplication : public IHostApplication {
public:
    explicit HostTreeApplication(std::shared_ptr<IKeyedObjectTree> tree) : tree_(std::move(tree)) {}
    // The services object is new on each call, but the tree in it is shared.
    std::shared_ptr<IHostServices> Services() override { return std::make_shared<HostTreeServices>(tree_); }

private:
    std::shared_ptr<IKeyedObjectTree> tree_;
};

using GroupMoveInterrupted = test::FreshRuntime;

TEST_F(GroupMoveInterrupted, AFailedMoveLeavesTheRegistryAsItWas) {
    auto tree = std::make_shared<FailingTree>();
    ScopedComponent application(clsid::HostApplication,
                                [&] { return std::make_shared<HostTreeApplication>(tree); });
    // Has to follow the registration above, because the document takes its tree from the host
    // known at construction.
    auto document = ConstructedDocument();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    auto& storage = *document->Storage();
    const auto add = [&](const std::string& id, RWObjectType type, const std::string& parent) {
        storage.Add1(std::make_shared<TestObject>(id, type), parent, errorInfo, status);
    };
    // Builds R1(A(GHA,B(GHB),GUA,GFA)). B has a header but neither units nor footer, and the last
    // move still succeeds, so a target can do without them.
    add("A", RWObjectType::Group, "R1");
    add("GHA", RWObjectType::Section, "A");
    add("B", RWObjectType::Group, "A");
    add("GHB", RWObjectType::Section, "B");
    add("GUA", RWObjectType::GroupUnits, "A");
    add("GFA", RWObjectType::Section, "A");
    const std::string before = test::Dump(storage, "R1");

    // The level's own removal fails after its parts were parked; the parking node's removal
    // fails after everything else has moved.
    for (const char* failing : {"A", "TEMP"}) {
        SCOPED_TRACE(failing);
        // Set anew for each run, because the tree clears it when it fails.
        tree->failOn = failing;
        storage.MoveGroup("A", "B", 1, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Failed);
        EXPECT_EQ(test::Dump(storage, "R1"), before);
        // A parking node left behind would make each later move fail with a duplicate key, so its
        // absence is checked on its own.
        EXPECT_EQ(storage.GetChildIndex("R1", "TEMP"), 0);
    }
    storage.MoveGroup("A", "B", 1, errorInfo, status);  // nothing blocks the next move
    EXPECT_EQ(status, RWStatus::Done);
}

// A host's tree written before the tree answered Contains itself: every other member is the
// library's tree's.
class OlderHostTree : public IKeyedObjectTree {
public:
    // Passes the call on unchanged, like the members below. Contains is deliberately not
    // overridden, so the interface's own implementation answers it.
    void AddRoot(const std::string& key, const UnknownPtr& object) override { tree_.AddRoot(key, object); }
    void Add(const std::string& key, const UnknownPtr& object, const std::string& parentKey) override {
        tree_.Add(key, object, parentKey);
    }
    void Insert(const std::string& key, const UnknownPtr& object, const std::string& relativeKey,
                TreeRelation relation) override {
        tree_.Insert(key, object, relativeKey, relation);
    }
    void Move(const std::string& key, const std::string& relativeKey, TreeRelation relation, int32_t flag,
              int32_t& result) override {
        tree_.Move(key, relativeKey, relation, flag, result);
    }
    void Remove(const std::string& key) override { tree_.Remove(key); }
    UnknownPtr Item(const std::string& key) override {
        // Checked before the lookup, so a key that is present in the tree can still fail.
        if (key == failOn) throw RWError(-2147467259, "tree failure");
        return tree_.Item(key);
    }
    UnknownPtr Parent(const std::string& key) override { return tree_.Parent(key); }
    std::string ParentKey(const std::string& key) override { return tree_.ParentKey(key); }
    UnknownPtr FirstChild(const std::string& key) override { return tree_.FirstChild(key); }
    std::string FirstChildKey(const std::string& key) override { return tree_.FirstChildKey(key); }
    std::string LastChildKey(const std::string& key) override { return tree_.LastChildKey(key); }
    UnknownPtr NextSibling(const std::string& key) override { return tree_.NextSibling(key); }
    std::string NextSiblingKey(const std::string& key) override { return tree_.NextSiblingKey(key); }
    std::string PrevSiblingKey(const std::string& key) override { return tree_.PrevSiblingKey(key); }
    int32_t ChildCount(const std::string& key) override { return tree_.ChildCount(key); }
    std::shared_ptr<IZEPIterator> Children(const std::string& key) override { return tree_.Children(key); }
    void ChildObjects(const std::string& key, std::vector<IUnknown*>& objects) override {
        tree_.ChildObjects(key, objects);
    }
    void ChildKeys(const std::string& key, std::vector<std::string_view>& keys) override {
        tree_.ChildKeys(key, keys);
    }
    bool HasChild(const std::string& parentKey, const std::string& childKey) override {
        return tree_.HasChild(parentKey, childKey);
    }
    int32_t IndexOfChild(const std::string& parentKey, const std::string& childKey) override {
        return tree_.IndexOfChild(parentKey, childKey);
    }
    std::string ChildKeyAt(const std::string& parentKey, int32_t index) override {
        return tree_.ChildKeyAt(parentKey, index);
    }

    std::string failOn;  // Item fails for this key with another error than an unknown key's

private:
    // A member and not a base class, so that the library tree's own Contains is not inherited.
    CKeyedObjectTree tree_;
};

using OlderHostTreeRegistry = test::FreshRuntime;

// The registry stands on a host's tree that leaves Contains to the interface: a key is there
// whether or not its node holds an object, and an unknown or empty key is not, without an error.
TEST_F(OlderHostTreeRegistry, ContainsAnswersThroughTheTreesLookup) {
    auto tree = std::make_shared<OlderHostTree>();
    ScopedComponent application(clsid::HostApplication, [&] { return std::make_shared<HostTreeApplication>(tree); });
    auto document = ConstructedDocument();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    auto& storage = *document->Storage();
    storage.Add1(std::make_shared<TestObject>("L", RWObjectType::Layout), "R1", errorInfo, status);
    storage.Add2("F", "L", errorInfo, status);  // a field kept as a record: no object
    ASSERT_EQ(status, RWStatus::Done);
    // F is the telling entry: it has no object, yet it must count as present, so an empty lookup
    // result is not enough to call a key unknown. The tree and the registry must agree on each
    // key.
    for (const auto& [key, held] : std::vector<std::pair<std::string, bool>>{
             {"R1", true}, {"L", true}, {"F", true}, {"G", false}, {"", false}}) {
        EXPECT_EQ(tree->Contains(key), held) << key;
        EXPECT_EQ(storage.IsRegistered(key), held) << key;
    }
    // L was found a moment ago, so answering false now would pass a failing tree off as an unknown
    // key. The error has to reach the caller.
    tree->failOn = "L";
    EXPECT_EQ(test::ErrorOf([&] { tree->Contains("L"); }), -2147467259);  // not taken for an answer
}

// After termination the three kinds of call refuse in their own way: a count throws, a change sets
// Failed and GetObject returns null.
TEST_F(Registry, ATerminatedRegistryRefusesToBeUsed) {
    storage.Terminate(TerminateMode::WholeDocument);
    try {
        storage.GetChildCount("R1");
        // Reached only when the call above did not throw.
        FAIL();
    } catch (const RWError& error) {
        EXPECT_EQ(error.Number(), errors::ObjectRequired);
    }
    EXPECT_EQ(Status([&](auto& e, auto& s) { storage.Add2("k", "R1", e, s); }), RWStatus::Failed);
    EXPECT_EQ(storage.GetObject("R1"), nullptr);
}

}  // namespace
}  // namespace rw
