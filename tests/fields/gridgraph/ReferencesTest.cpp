/*
 * Tests a registry that keeps references between objects in ordered clusters, named by the
 * referring object's ID and a property number or unit, such as "W,122" or "S,metrics". The fixture
 * builds a document and a registry over it, and its helper makes providers that write
 * "referrer>target" into one shared list when the registry tells them they were removed. A typical
 * test fills the registry, then checks the target lists, the XML written for a target, or that
 * shared list. Places count from 1. The expected notices depend on their order, so removals within
 * a test cannot be rearranged freely.
 */
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRWDocument.h"
#include "fields/gridgraph/CRWGridGraphTarget.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/gridgraph/CRWSDP.h"
#include "support/FailingAllocation.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

// A provider that remembers that the registry let it go.
class HeardProvider : public CRWSDP {
public:
    explicit HeardProvider(std::vector<std::string>& heard) : heard_(heard) {}
    // Both IDs are read when the notice arrives, so a provider that learnt its target late records
    // it, while one that never did records "W>" with nothing after the sign.
    void ReferenceRemoved(CRWDocument&) override { heard_.push_back(ReferringObjectID() + ">" + TargetObjectID()); }

private:
    // Refers to the fixture's list, so notices to different providers form one sequence and their
    // order across clusters can be checked.
    std::vector<std::string>& heard_;
};

class References : public test::ReportingRuntime {
protected:
    References() {
        document->Construct(nullptr, errorInfo, status);
        references.Construct(*document, errorInfo, status);
    }
    // Makes a new provider whose target is known at once through Construct2, unlike one made by
    // Construct1, which holds a node key until FinalizeLoad.
    std::shared_ptr<CRWSDP> Provider(const std::string& user, const std::string& target) {
        auto provider = std::make_shared<HeardProvider>(heard);
        provider->Construct2(user, target, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return provider;
    }

    // Declared before the registry that is constructed on it, so it is destroyed after the
    // registry.
    std::shared_ptr<CRWDocument> document = CRWDocument::Create();
    CRWReferences references;
    std::vector<std::string> heard;
    ErrorInfoPtr errorInfo;
    // Starts as Failed, so a check for Done can pass only after some call has set it.
    RWStatus status = RWStatus::Failed;
};

TEST_F(References, InsertPutsAProviderAtItsPlaceOrLast) {
    references.Add(Provider("W", "A"));
    references.Add(Provider("W", "B"));
    // Place 2 pushes B back and gives A,C,B. The places 0 and 9 below fall outside the list, so D
    // and E go to the end in turn.
    references.Insert(Provider("W", "C"), 2);
    references.Insert(Provider("W", "D"), 0);
    references.Insert(Provider("W", "E"), 9);
    references.Insert(Provider("V", "A"), 1);  // a new cluster
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A,C,B,D,E");
    EXPECT_EQ(references.GetTargetIDs("V", 122), "A");
    EXPECT_EQ(references.GetTargetIDs("W", 135), "");
    EXPECT_THROW(references.Insert(Provider("W", "C"), 1), RWError);  // C is there already
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A,C,B,D,E");
}

// aRefIndex is the place within the reference's own cluster: P is second among W's targets but
// first among V's.
TEST_F(References, TheElementOfATargetListsEveryReferenceToItInClusterOrder) {
    references.Add(Provider("W", "A"));
    references.Add(Provider("W", "P"));
    references.Add(Provider("V", "P"));
    EXPECT_EQ(references.SaveToXML("P"),
              "<eRs><eR aRefIndex=\"2\" aRefProp=\"122\" aRefSrc=\"W\" aRefTgt=\"P\"/>"
              "<eR aRefIndex=\"1\" aRefProp=\"122\" aRefSrc=\"V\" aRefTgt=\"P\"/></eRs>");
    EXPECT_EQ(references.SaveToXML("nobody"), "");
}

TEST_F(References, RemovingByEitherEndDropsTheReferencesAndTellsEach) {
    references.Add(Provider("W", "A"));
    references.Add(Provider("W", "P"));
    references.Add(Provider("P", "A"));
    references.RemoveByTargetObject("A");
    EXPECT_EQ(heard, (std::vector<std::string>{"W>A", "P>A"}));
    EXPECT_EQ(references.GetTargetIDs("W", 122), "P");
    // Only W>P is left in the cluster by now, because W>A went with its target, so exactly one
    // more notice is expected.
    references.RemoveByReferringObject("W");
    EXPECT_EQ(references.GetTargetIDs("W", 122), "");
    EXPECT_EQ(heard.back(), "W>P");
    references.Add(Provider("W", "A"));  // the target may be referred to again
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A");
}

// A removal visits only the clusters that hold the object's references; it must still find
// every one of them, tell them in the order the clusters were made, and find a reference that
// learnt its target after it came in.
TEST_F(References, ARemovalFindsEveryReferenceOfItsObjectHoweverItCameIn) {
    references.Add(Provider("X", "A"));
    references.Add(Provider("Y", "A"));
    references.Add(Provider("Z", "T"));
    references.Add(Provider("Y", "T"));
    // Enters last but belongs to X, the first cluster made, so its notice must come before those
    // of Y and Z when T is removed.
    references.Insert(Provider("X", "T"), 1);
    auto keyed = std::make_shared<HeardProvider>(heard);
    keyed->Construct1("K", "node", errorInfo, status);
    references.Add(keyed);
    // This miss runs while K's reference has no target yet, so the removal of T below must take
    // account of a target learnt in between.
    references.RemoveByTargetObject("nobody");
    keyed->FinalizeLoad("T");
    references.RemoveByTargetObject("T");
    EXPECT_EQ(heard, (std::vector<std::string>{"X>T", "Y>T", "Z>T", "K>T"}));
    EXPECT_EQ(references.GetTargetIDs("X", 122), "A");
    EXPECT_EQ(references.GetTargetIDs("Y", 122), "A");
    EXPECT_EQ(references.GetTargetIDs("K", 122), "");
    heard.clear();
    // Y has only A left, since Y>T went with T, which is why Y>A is the first notice after the
    // clear.
    references.RemoveByReferringObject("Y");
    references.Add(Provider("Y", "T"));  // back again, and gone again with its target
    references.RemoveByTargetObject("A");
    references.RemoveByTargetObject("T");
    EXPECT_EQ(heard, (std::vector<std::string>{"Y>A", "X>A", "Y>T"}));
    for (const char* cluster : {"X", "Y", "Z", "K"}) EXPECT_EQ(references.GetTargetIDs(cluster, 122), "") << cluster;
    // A keyed reference that resolves once its cluster is indexed by target again.
    heard.clear();
    auto late = std::make_shared<HeardProvider>(heard);
    late->Construct1("K", "other", errorInfo, status);
    references.Add(late);
    late->FinalizeLoad("B");
    references.RemoveByTargetObject("A");  // indexes the resolved cluster
    // K's reference leaves by its referring end first. The removal of B after it must find
    // nothing, or K>B would be heard twice.
    references.RemoveByReferringObject("K");
    references.RemoveByTargetObject("B");
    EXPECT_EQ(heard, (std::vector<std::string>{"K>B"}));
}

TEST_F(References, InsertAtOneGoesFirstAndPastTheEndAppendsWithoutAKey) {
    EXPECT_EQ(references.GetTargetIDs("W", 122), "");  // no cluster yet
    references.Add(Provider("W", "A"));
    references.Add(Provider("W", "B"));
    references.Insert(Provider("W", "C"), 1);
    // The cluster holds three references, so 4 is already past the end. Place 3 would still have
    // fallen within it, before B.
    references.Insert(Provider("W", "D"), 4);  // past the count: appended, no key
    EXPECT_EQ(references.GetTargetIDs("W", 122), "C,A,B,D");
    references.Add(Provider("W", "D"));  // so D may come again
    EXPECT_EQ(references.GetTargetIDs("W", 122), "C,A,B,D,D");
    // Keys are compared without regard to case, in the cluster name and in the targets.
    EXPECT_THROW(references.Add(Provider("w", "a")), RWError);
    EXPECT_THROW(references.Insert(Provider("W", "c"), 2), RWError);
    EXPECT_EQ(references.GetTargetIDs("W", 122), "C,A,B,D,D");
    EXPECT_EQ(references.GetCluster("w,122"), references.GetCluster("W,122"));
    EXPECT_EQ(references.CountReferencesToTarget(122, "D"), 2);
    EXPECT_EQ(references.CountReferencesToTarget(135, "D"), 0);
    references.RemoveByTargetObject("C");
    references.RemoveByTargetObject("A");
    references.RemoveByTargetObject("B");
    // One call takes out both references to D, the one without a key and the one with it.
    references.RemoveByTargetObject("D");
    EXPECT_EQ(references.GetTargetIDs("W", 122), "");  // the empty cluster stays
    ASSERT_TRUE(references.GetCluster("W,122"));
    EXPECT_EQ(references.GetCluster("W,122")->Count(), 0);
}

TEST_F(References, TheElementOfAProviderNamesItsPlaceInTheWidgetsList) {
    references.Add(Provider("R7", "R8"));
    references.Add(Provider("R7", "R9"));
    EXPECT_EQ(references.SaveToXML("R9"),
              "<eRs><eR aRefIndex=\"2\" aRefProp=\"122\" aRefSrc=\"R7\" aRefTgt=\"R9\"/></eRs>");
    EXPECT_EQ(references.SaveToXML("R7"), "");
}

// Places stay right however many references leave a long cluster, in any order.
TEST_F(References, PlacesFollowRemovalsFromALongCluster) {
    std::vector<std::string> expected;
    for (int at = 0; at < 300; ++at) {
        const std::string target = "T" + std::to_string(at);
        references.Add(Provider("W", target));
        expected.push_back(target);
    }
    // Takes out T299, T296 and so on down to T2, from the back, while the next loop runs from the
    // front. Some names in that loop, such as T8, are gone already, so it also removes targets
    // that no longer have a reference.
    for (int at = 299; at >= 0; at -= 3) references.RemoveByTargetObject("T" + std::to_string(at));
    for (int at = 1; at < 300; at += 7) references.RemoveByTargetObject("T" + std::to_string(at));
    // Repeats the two loops as a condition on the number: T5 goes because 294 divides by 3, T15
    // because 14 divides by 7, and T7 stays.
    std::erase_if(expected, [](const std::string& target) {
        const int at = std::stoi(target.substr(1));
        return (299 - at) % 3 == 0 || (at >= 1 && (at - 1) % 7 == 0);
    });
    references.Insert(Provider("W", "NEW"), 5);
    // Place 5 counts from 1 and is offset 4 here: the survivors start T0, T3, T4, T6, T7, so NEW
    // lands between T6 and T7.
    expected.insert(expected.begin() + 4, "NEW");
    const auto cluster = references.GetCluster("W,122");
    ASSERT_EQ(cluster->Count(), static_cast<int32_t>(expected.size()));
    std::string joined;
    for (std::size_t at = 0; at < expected.size(); ++at) {
        EXPECT_EQ(cluster->Item(static_cast<int32_t>(at + 1))->TargetObjectID(), expected[at]) << at;
        const std::string xml = references.SaveToXML(expected[at]);
        // The closing quote is part of the search, otherwise place 1 would also match 10 or 172.
        EXPECT_NE(xml.find("aRefIndex=\"" + std::to_string(at + 1) + "\""), std::string::npos) << xml;
        joined += (at ? "," : "") + expected[at];
    }
    EXPECT_EQ(references.GetTargetIDs("W", 122), joined);
    EXPECT_THROW(cluster->Item(cluster->Count() + 1), RWError);
}

// A reference taken out by its key or its place is not told, the others keep their order and
// places, and a miss changes nothing.
TEST_F(References, RemovalByKeyOrPlaceTakesOneReferenceSilently) {
    for (const char* target : {"A", "B", "C", "D"}) references.Add(Provider("W", target));
    references.Add(Provider("V", "B"));
    EXPECT_TRUE(references.IsKeyed("w,122", "b"));
    // Only W's reference to B goes; V's stays, since a key belongs to one cluster. The cluster
    // name and the key both match without regard to case.
    EXPECT_TRUE(references.RemoveKeyed("w,122", "b"));
    EXPECT_FALSE(references.IsKeyed("W,122", "B"));
    EXPECT_FALSE(references.RemoveKeyed("W,122", "B"));        // gone already
    EXPECT_FALSE(references.RemoveKeyed("nobody,122", "A"));   // no such cluster
    references.RemoveAt("W,122", 3);                           // D, now third
    // A and C are left, so place 3 is now past the end. A missing place or cluster throws here,
    // whereas RemoveKeyed returns false.
    EXPECT_THROW(references.RemoveAt("W,122", 3), RWError);
    EXPECT_THROW(references.RemoveAt("nobody,122", 1), RWError);
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A,C");
    EXPECT_EQ(references.GetTargetIDs("V", 122), "B");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(references.CountReferencesToTarget(122, "B"), 1);
    EXPECT_EQ(references.SaveToXML("C"), "<eRs><eR aRefIndex=\"2\" aRefProp=\"122\" aRefSrc=\"W\" aRefTgt=\"C\"/></eRs>");
    references.Add(Provider("W", "B"));  // its key is free again
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A,C,B");
}

TEST_F(References, RemovingAClusterTellsItsReferencesLastFirstAndForgetsIt) {
    references.Add(Provider("W", "A"));
    references.Add(Provider("W", "B"));
    references.Add(Provider("V", "A"));
    references.RemoveCluster("w,122");
    EXPECT_EQ(heard, (std::vector<std::string>{"W>B", "W>A"}));
    EXPECT_FALSE(references.GetCluster("W,122"));
    EXPECT_EQ(references.CountReferencesToTarget(122, "A"), 1);
    references.RemoveCluster("nobody,122");  // nothing to do
    // W was made before V at first. Its new cluster comes after V, so the XML for A now lists V
    // first.
    references.Add(Provider("W", "A"));      // a new cluster, last in order now
    EXPECT_EQ(references.SaveToXML("A"),
              "<eRs><eR aRefIndex=\"1\" aRefProp=\"122\" aRefSrc=\"V\" aRefTgt=\"A\"/>"
              "<eR aRefIndex=\"1\" aRefProp=\"122\" aRefSrc=\"W\" aRefTgt=\"A\"/></eRs>");
}

TEST_F(References, AnUnresolvedReferenceLeavesAnEmptyEntryAndStillCounts) {
    auto keyed = std::make_shared<HeardProvider>(heard);
    keyed->Construct1("W", "K1", errorInfo, status);
    references.Add(Provider("W", "A"));
    references.Add(keyed);
    references.Add(Provider("W", "B"));
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A,,B");
    EXPECT_EQ(references.GetCluster("W,122")->Count(), 3);
    references.RemoveByTargetObject("");  // an unresolved reference has no target to be removed by
    EXPECT_EQ(references.GetTargetIDs("W", 122), "A,,B");
    // The notices run from the last reference to the first, and the one without a target is told
    // as well.
    references.RemoveByReferringObject("W");
    EXPECT_EQ(heard, (std::vector<std::string>{"W>B", "W>", "W>A"}));
}

// Whichever allocation fails, Add and Insert leave the registry as it was, and removing every
// reference afterwards finds each one (a reference half taken in made a removal read an index
// entry that was not there); once no allocation fails they take the reference in.
TEST_F(References, AnAddOrInsertThatRunsOutOfMemoryChangesNothing) {
    if (!test::FailingAllocation::Available()) GTEST_SKIP() << "allocations cannot fail in this build";
    // Puts all that can be observed into one string, so two states compare in one step. After a
    // cluster's targets, "|" means the cluster exists and "-" that it does not, which tells an
    // empty cluster from an absent one. A "k" marks a target that is keyed in W.
    const auto state = [](CRWReferences& registry) {
        std::string text;
        for (const char* cluster : {"W", "V", "N"}) {
            text += std::string(cluster) + "=" + registry.GetTargetIDs(cluster, 122) +
                    (registry.GetCluster(std::string(cluster) + ",122") ? "|" : "-");
        }
        for (const char* target : {"A", "B", "C"}) {
            text += registry.SaveToXML(target) + std::to_string(registry.CountReferencesToTarget(122, target)) +
                    (registry.IsKeyed("W,122", target) ? "k" : "");
        }
        return text;
    };
    const auto unresolved = [&](const std::string& user) {
        auto provider = std::make_shared<HeardProvider>(heard);
        provider->Construct1(user, "node", errorInfo, status);
        return std::shared_ptr<CRWSDP>(provider);
    };
    const struct {
        const char* name;
        std::function<void(CRWReferences&, const std::shared_ptr<IRWReference>&)> enter;
        std::shared_ptr<IRWReference> reference;
        const char* entered;  // the clusters' targets after the reference came in
    } cases[] = {
        {"add to a new cluster", [](auto& r, auto& p) { r.Add(p); }, Provider("N", "C"), "W=A,,B|V=A|N=C|"},
        {"add to a cluster", [](auto& r, auto& p) { r.Add(p); }, Provider("W", "C"), "W=A,,B,C|V=A|N=-"},
        {"add unresolved", [](auto& r, auto& p) { r.Add(p); }, unresolved("V"), "W=A,,B|V=A,|N=-"},
        {"insert within", [](auto& r, auto& p) { r.Insert(p, 2); }, Provider("W", "C"), "W=A,C,,B|V=A|N=-"},
        {"insert past the end", [](auto& r, auto& p) { r.Insert(p, 9); }, Provider("W", "A"), "W=A,,B,A|V=A|N=-"},
        {"insert into a new cluster", [](auto& r, auto& p) { r.Insert(p, 1); }, Provider("N", "B"),
         "W=A,,B|V=A|N=B|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with a new registry and lets a later allocation fail, until the call
        // finishes without a failure. This reaches every allocation in the call without knowing
        // how many there are.
        for (std::size_t failing = 0;; ++failing) {
            CRWReferences registry;
            registry.Construct(*document, errorInfo, status);
            // The second reference has no target, which gives the empty entry in "W=A,,B" and lets
            // the removals below meet an unresolved one.
            for (const auto& reference : {Provider("W", "A"), unresolved("W"), Provider("W", "B"), Provider("V", "A")}) {
                registry.Add(reference);
            }
            const std::string before = state(registry);
            bool failed = false;
            try {
                // Lives only inside the try block, so the checks that follow can allocate again.
                const test::FailingAllocation fail(failing);
                c.enter(registry, c.reference);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            if (failed) {
                // An ASSERT rather than an EXPECT, because a registry left in a wrong state would
                // make the removals below meaningless.
                ASSERT_EQ(state(registry), before) << "allocation " << failing;
            } else {
                // The expected text covers only the clusters, which state writes first, so the
                // comparison stops at its length.
                EXPECT_EQ(state(registry).substr(0, std::string(c.entered).size()), c.entered);
            }
            heard.clear();
            registry.RemoveByTargetObject("A");
            registry.RemoveByReferringObject("W");
            registry.RemoveByReferringObject("V");
            registry.RemoveByReferringObject("N");
            // Four references were put in at the start, and the fifth counts only if the call
            // succeeded. A lost or doubled reference would change the number.
            ASSERT_EQ(heard.size(), failed ? 4u : 5u) << "allocation " << failing;
            if (!failed) break;
        }
    }
}

// These references are filed under "S,metrics" although their property is 135, so asking for S and
// 135 finds no list, while the XML still gives 135.
TEST_F(References, TheThirdTargetOfASelectorIsWrittenAtPlaceThree) {
    for (const char* target : {"A", "B", "C"}) {
        auto link = std::make_shared<CRWGridGraphTarget>();
        link->ConstructByTargetID(*document, "S", "", target, errorInfo, status);
        references.Add(link);
    }
    EXPECT_EQ(references.SaveToXML("C"),
              "<eRs><eR aRefIndex=\"3\" aRefProp=\"135\" aRefSrc=\"S\" aRefTgt=\"C\"/></eRs>");
    EXPECT_EQ(references.GetTargetIDs("S", 135), "");  // a grid/graph's cluster is named by its unit
    EXPECT_EQ(references.GetCluster("s,metrics")->Count(), 3);
}

TEST_F(References, AProviderMadeFromANodeKeyLearnsItsTargetOnce) {
    CRWSDP provider;
    provider.Construct1("W", "K1", errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(provider.ClusterID(), "W,122");
    EXPECT_EQ(provider.COMTargetNodeKey(), "K1");
    EXPECT_EQ(provider.TargetObjectID(), "");
    provider.FinalizeLoad("R5");
    // The second call must not replace the target: the first one settled it as R5.
    provider.FinalizeLoad("R6");
    EXPECT_EQ(provider.TargetObjectID(), "R5");
}

}  // namespace
}  // namespace rw
