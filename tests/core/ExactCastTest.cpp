#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/RWExactCast.h"

namespace rw {
namespace {

// A small hierarchy with virtual bases and a base met twice, so that where an interface lies in
// an object depends on its class and on which base the object is asked through.
struct Named : virtual IUnknown {
    int name = 1;
};
struct Sized : virtual IUnknown {
    int size = 2;
};
struct Left : virtual Named {
    int left = 3;
};
struct Right : virtual Named, virtual Sized {
    int right = 4;
};
struct Plain : IUnknown {
    int plain = 5;
};
struct Both : Left, Right {
    int both = 6;
};
// Plain met twice, once in each half, each with an IUnknown of its own.
struct FirstHalf : Plain {};
struct SecondHalf : Plain {};
struct Halves : FirstHalf, SecondHalf {};
template <int N>
struct Many : Right {
    int many = N;
};

std::vector<std::shared_ptr<IUnknown>> Objects() {
    return {std::make_shared<Left>(),    std::make_shared<Right>(),   std::make_shared<Both>(),
            std::make_shared<Plain>(),   std::make_shared<Many<1>>(),
            std::make_shared<Many<2>>(), std::make_shared<Many<3>>(), std::make_shared<Many<4>>(),
            std::make_shared<Many<5>>(), std::make_shared<Many<6>>(), std::make_shared<Many<7>>(),
            std::make_shared<Both>(),    nullptr,                     std::make_shared<Left>()};
}

TEST(ExactCast, ACastRememberedByClassAnswersWhatTheCastAnswers) {
    const std::vector<std::shared_ptr<IUnknown>> objects = Objects();
    // Each object several times over, in an order that makes the remembered classes come and go
    // (more classes than are remembered), asked through IUnknown and through each base it has.
    for (int round = 0; round < 3; ++round) {
        for (const auto& object : objects) {
            EXPECT_EQ(QueryInterfaceByClass<Named>(object), QueryInterface<Named>(object));
            EXPECT_EQ(QueryInterfaceByClass<Sized>(object), QueryInterface<Sized>(object));
            EXPECT_EQ(QueryInterfaceByClass<Right>(object), QueryInterface<Right>(object));
            EXPECT_EQ(QueryInterfaceByClass<Plain>(object), QueryInterface<Plain>(object));
            const auto named = QueryInterface<Named>(object);
            EXPECT_EQ(QueryInterfaceByClass<Sized>(named), QueryInterface<Sized>(named));
            EXPECT_EQ(QueryInterfaceByClass<Left>(named), QueryInterface<Left>(named));
            const auto sized = QueryInterface<Sized>(object);
            EXPECT_EQ(QueryInterfaceByClass<Named>(sized), QueryInterface<Named>(sized));
        }
    }
    // The two Plains of one object, each with its own IUnknown: the cast from an IUnknown finds
    // the Plain it belongs to, so the answer remembered for one is not given for the other.
    const auto halves = std::make_shared<Halves>();
    const std::shared_ptr<Plain> first(halves, static_cast<FirstHalf*>(halves.get()));
    const std::shared_ptr<Plain> second(halves, static_cast<SecondHalf*>(halves.get()));
    const std::shared_ptr<IUnknown> firstUnknown(first, static_cast<IUnknown*>(first.get()));
    const std::shared_ptr<IUnknown> secondUnknown(second, static_cast<IUnknown*>(second.get()));
    for (int round = 0; round < 2; ++round) {
        for (const auto& plain : {first, second}) {
            EXPECT_EQ(QueryInterfaceByClass<FirstHalf>(plain), QueryInterface<FirstHalf>(plain));
            EXPECT_EQ(QueryInterfaceByClass<Halves>(plain), QueryInterface<Halves>(plain));
        }
        EXPECT_EQ(QueryInterfaceByClass<Plain>(firstUnknown), first);
        EXPECT_EQ(QueryInterfaceByClass<Plain>(secondUnknown), second);
    }
}

// A class met exactly is answered from its dynamic type; a subclass (Both is a Left and a Right;
// Many a Right), another class or null goes through the cast. Asked through IUnknown and through
// a virtual base, whose address is not the object's.
TEST(ExactCast, AnExactFirstCastAnswersWhatTheCastAnswers) {
    for (const auto& object : Objects()) {
        const auto named = QueryInterface<Named>(object);
        EXPECT_EQ(QueryInterfaceExactFirst<Left>(object), QueryInterface<Left>(object));
        EXPECT_EQ(QueryInterfaceExactFirst<Right>(object), QueryInterface<Right>(object));
        EXPECT_EQ(QueryInterfaceExactFirst<Right>(named), QueryInterface<Right>(named));
        EXPECT_EQ(ExactFirstCast<Left>(object.get()), QueryInterface<Left>(object).get());
        EXPECT_EQ(ExactFirstCast<Both>(object.get()), QueryInterface<Both>(object).get());
        EXPECT_EQ(ExactFirstCast<Right>(named.get()), QueryInterface<Right>(named).get());
    }
}

}  // namespace
}  // namespace rw
