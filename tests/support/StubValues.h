#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace rw::test {

// What the getters of a stand-in answer, by getter name. A getter without a value of its own
// answers one made from its name, so that no two getters are likely to agree by chance; a getter
// marked as failing raises. The last getter asked and its answer are kept for the tests to see.
class StubValues {
public:
    void Set(const std::string& getter, Variant value) { values_[getter] = std::move(value); }
    void Fail(const std::string& getter) { failing_.insert(getter); }

    template <class T>
    T Get(const std::string& getter) {
        lastGetter = getter;
        if (failing_.contains(getter)) throw RWError(1001, getter + " failed");
        const auto found = values_.find(getter);
        const Variant value = found != values_.end() ? found->second : Default<T>(getter);
        lastValue = value;
        return Convert<T>(value);
    }

    std::string lastGetter;
    Variant lastValue;

private:
    template <class T>
    static Variant Default(const std::string& getter) {
        const auto hash = static_cast<int32_t>(std::hash<std::string>{}(getter) % 100000);
        if constexpr (std::is_same_v<T, bool>) return Variant(hash % 2 == 0);
        if constexpr (std::is_same_v<T, int32_t>) return Variant(hash);
        if constexpr (std::is_same_v<T, double>) return Variant(hash / 8.0);
        if constexpr (std::is_same_v<T, std::string>) return Variant(getter);
    }
    template <class T>
    static T Convert(const Variant& value) {
        if constexpr (std::is_same_v<T, bool>) return value.ToBool();
        if constexpr (std::is_same_v<T, int32_t>) return value.ToLong();
        if constexpr (std::is_same_v<T, double>) return value.ToDouble();
        if constexpr (std::is_same_v<T, std::string>) return value.ToString();
    }

    std::map<std::string, Variant> values_;
    std::set<std::string> failing_;
};

}  // namespace rw::test

// A getter that answers from the stand-in's `stub`.
#define RW_STUB(Type, Name) \
    Type Name() override { return stub.Get<Type>(#Name); }

// The getters of the four borders (IRWBorders), from `stub`.
#define RW_STUB_BORDERS                      \
    RW_STUB(int32_t, BorderBottomColor)      \
    RW_STUB(int32_t, BorderBottomStyle)      \
    RW_STUB(int32_t, BorderLeftColor)        \
    RW_STUB(int32_t, BorderLeftStyle)        \
    RW_STUB(int32_t, BorderRightColor)       \
    RW_STUB(int32_t, BorderRightStyle)       \
    RW_STUB(int32_t, BorderTopColor)         \
    RW_STUB(int32_t, BorderTopStyle)
