#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"
#include "support/ErrorOf.h"
#include "support/FailingAllocation.h"

namespace rw {
namespace {

using test::ErrorOf;

// A copy or an assignment that runs out of memory raises and leaves both sides as they were.
TEST(Variant, ACopyThatRunsOutOfMemoryLeavesBothSidesWhole) {
    if (!test::FailingAllocation::Available()) return;  // nothing can be made to fail
    const std::string text(100, 'x');
    const Variant values[] = {
        Variant(text),
        Variant(std::vector<Variant>{Variant(text), Variant(2), Variant(std::vector<Variant>{Variant(text)})}),
    };
    for (const Variant& source : values) {
        const Variant kept = source;
        EXPECT_GT(test::FailEachAllocation([&] { EXPECT_EQ(Variant(source), kept); },
                                           [&] { EXPECT_EQ(source, kept); }),
                  0u);
        Variant target(3.5);
        test::FailEachAllocation([&] { target = source; }, [&] { EXPECT_EQ(target, Variant(3.5)); });
        EXPECT_EQ(target, kept);
        EXPECT_EQ(source, kept);
    }
}

TEST(Variant, ToLongRoundsHalfToEvenAndRaises) {
    struct Case {
        Variant value;
        int32_t expected;
        int32_t error;
    };
    const Case cases[] = {
        {Variant(2.5), 2, 0},
        {Variant(3.5), 4, 0},
        {Variant(-2.5), -2, 0},
        {Variant(0.5), 0, 0},
        {Variant(1.5), 2, 0},
        {Variant(" 12 "), 12, 0},
        {Variant("1E3"), 1000, 0},
        {Variant("-7.5"), -8, 0},
        {Variant(true), -1, 0},
        {Variant(false), 0, 0},
        {Variant("True"), -1, 0},
        {Variant(), 0, 0},
        {Variant(int16_t{-5}), -5, 0},
        {Variant(2147483647.0), 2147483647, 0},
        {Variant(2147483647.5), 0, errors::Overflow},
        {Variant(-2147483649.0), 0, errors::Overflow},
        {Variant("1e400"), 0, errors::Overflow},
        {Variant("abc"), 0, errors::TypeMismatch},
        {Variant(""), 0, errors::TypeMismatch},
        {Variant("1,5"), 0, errors::TypeMismatch},
        {Variant("inf"), 0, errors::TypeMismatch},
        {Variant("0x10"), 0, errors::TypeMismatch},
        {Variant::Null(), 0, errors::InvalidUseOfNull},
        {Variant::Missing(), 0, errors::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        if (c.error) {
            EXPECT_EQ(ErrorOf([&] { c.value.ToLong(); }), c.error);
        } else {
            EXPECT_EQ(c.value.ToLong(), c.expected);
        }
    }
}

TEST(Variant, ToIntegerOverflowsOutsideSixteenBits) {
    EXPECT_EQ(Variant(32767.0).ToInteger(), 32767);
    EXPECT_EQ(Variant(-32768).ToInteger(), -32768);
    EXPECT_EQ(ErrorOf([] { Variant(32767.5).ToInteger(); }), errors::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(40000).ToInteger(); }), errors::Overflow);
}

TEST(Variant, ToBoolTakesNumbersAndTrueFalseInAnyCase) {
    EXPECT_TRUE(Variant("TRUE").ToBool());
    EXPECT_TRUE(Variant("true").ToBool());
    EXPECT_FALSE(Variant("fAlSe").ToBool());
    EXPECT_TRUE(Variant("2").ToBool());
    EXPECT_FALSE(Variant("0").ToBool());
    EXPECT_TRUE(Variant(0.1).ToBool());
    EXPECT_FALSE(Variant().ToBool());
    EXPECT_EQ(ErrorOf([] { Variant("yes").ToBool(); }), errors::TypeMismatch);
}

TEST(Variant, ToDoubleParsesTheCLocale) {
    EXPECT_DOUBLE_EQ(Variant("  1.25  ").ToDouble(), 1.25);
    EXPECT_DOUBLE_EQ(Variant("-1.5E-3").ToDouble(), -0.0015);
    EXPECT_DOUBLE_EQ(Variant("+.5").ToDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Variant("1e-400").ToDouble(), 0.0);
    // Beyond a double's range the value decides, not the sign of the written exponent.
    EXPECT_EQ(ErrorOf([] { Variant("1" + std::string(400, '0') + "e-1").ToDouble(); }), errors::Overflow);
    EXPECT_DOUBLE_EQ(Variant("0." + std::string(400, '0') + "1e5").ToDouble(), 0.0);
    EXPECT_EQ(ErrorOf([] { Variant("1.2.3").ToDouble(); }), errors::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { Variant("1e").ToDouble(); }), errors::TypeMismatch);
}

TEST(Variant, TextFormOfValues) {
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int16_t{-3}), "-3"},
        {Variant(123456), "123456"},
        {Variant(0.0), "0"},
        {Variant(-0.0), "0"},
        {Variant(1.5), "1.5"},
        {Variant(0.1), "0.1"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(2.0 / 3.0), "0.666666666666667"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},
        {Variant(0.0001), "0.0001"},
        {Variant(0.000012345678), "1.2345678E-05"},
        {Variant(-2.5e-10), "-2.5E-10"},
        {Variant(1.2345678e100), "1.2345678E+100"},
        {Variant(56.0), "56"},
        {Variant(-7.0), "-7"},
        {Variant(), ""},
        {Variant("text"), "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    EXPECT_EQ(ErrorOf([] { Variant::Null().ToString(); }), errors::InvalidUseOfNull);
}

TEST(Variant, NumbersUseThePointWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_EQ(NumberText(1.5), "1.5");
    EXPECT_DOUBLE_EQ(ParseNumber("2.25"), 2.25);
    std::setlocale(LC_ALL, saved.c_str());
}

// What 15 significant digits print, with the library's capital exponent.
std::string FifteenDigits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string result(text);
    if (const auto e = result.find('e'); e != std::string::npos) result[e] = 'E';
    return result;
}

// The one formatter, put in place at the start of a buffer of exactly the room it asks for, and
// NumberText, which goes through it, both print what 15 significant digits print.
void ExpectFifteenDigits(double value) {
    char room[kNumberTextRoom];
    const char* const begin = room;
    const char* end = PutNumberText(room, value);
    ASSERT_LE(end, std::end(room)) << value;
    EXPECT_EQ(std::string(begin, end), FifteenDigits(value)) << value;
    EXPECT_EQ(NumberText(value), FifteenDigits(value)) << value;
}

// Whole numbers and halves take the shortest path and values of a few binary places the short
// one; both must print what 15 significant digits print, at and around the edges of each path,
// including where a value has too many digits for it (those round).
TEST(Variant, NumberTextOfBinaryFractionsIsThatOfFifteenDigits) {
    const double cases[] = {0.5,      -0.5,     1.25,       0.125,          0.375,           1e-4 + 0.0,
                            0.000244140625,     0.00006103515625,           123456789012.375, 1234567890123.375,
                            99999999999999.5,   999999999999999.5,          -7.75,           0.1,  0.3,
                            1.0,      -1.0,     12.5,       -12.5,          1.75,            1e-7,
                            2147483647.0,       2147483647.5,               2147483648.0,    -2147483648.0,
                            -2147483648.5,      99999999999999.0,           999999999999999.0, 1e15,
                            1e15 + 0.5,         4503599627370495.5,         -99999999999999.5, 6.02e23,
                            0.25};
    for (const double value : cases) ExpectFifteenDigits(value);
    for (const double zero : {0.0, -0.0}) {  // the one place the library drops a sign
        char room[kNumberTextRoom];
        const char* end = PutNumberText(room, zero);
        EXPECT_EQ(std::string_view(room, std::size_t(end - room)), "0");
    }
    // Every multiple of 1/4096 over a range, both signs.
    for (int step = -40000; step <= 40000; step += 7) ExpectFifteenDigits(step / 4096.0);
}

// Decimal fractions take the shortest text that reads back when it has at most 15 significant
// digits; values with more (1/3, most random doubles) and the edges of fixed notation must still
// print what 15 significant digits print.
TEST(Variant, NumberTextOfDecimalFractionsIsThatOfFifteenDigits) {
    const double cases[] = {0.37,    -0.01,   0.1 + 0.2,          1.0 / 3,        2.0 / 3,           1e-4 * 1.5,
                            9.99e-5, 0.00012, 123456789.123456,   12345678901234.5, 99999999999999.9, 999999999999999.9,
                            1e15 + 0.5, 0.3 * 3, 4.35,            -1234.5678,     1e-5 * 3.3,        314.159265358979,
                            123456.789,
                            // Scaled by a power of ten these land on a tie, just below or on 2^52,
                            // or just below the bound of 15 digits, where the rounding decides.
                            0.75,    -2.25,   0.0009765625,       450359962737049.5, 450359962737049.6, -450359962737049.4,
                            999999999999999.4, 99999999999999.95, 0.30000000000000004, 1e-4 * (1 + 0x1p-52),
                            4503599627370.4951, 0.1 + 0x1p-56};
    for (const double value : cases) ExpectFifteenDigits(value);
    std::mt19937_64 random(11);
    for (int n = 0; n < 20000; ++n) {
        const double scale = std::pow(10.0, static_cast<int>(random() % 24) - 8);
        const double value = static_cast<double>(random() % 2000001 - 1000000) / 1000.0 * scale;
        const double raw = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        ExpectFifteenDigits(value);
        ExpectFifteenDigits(raw);
    }
}

TEST(Variant, ComparisonAcrossTypes) {
    struct Case {
        Variant left, right;
        std::optional<int> order;
    };
    const Case cases[] = {
        {Variant(1), Variant(1.0), 0},
        {Variant(int16_t{2}), Variant(1.5), 1},
        {Variant(true), Variant(-1), 0},
        {Variant(), Variant(0), 0},
        {Variant(), Variant(""), 0},
        {Variant(), Variant(), 0},
        {Variant("a"), Variant("b"), -1},
        {Variant("a"), Variant("A"), 1},
        {Variant(5), Variant("5"), -1},
        {Variant("5"), Variant(5), 1},
        {Variant::Null(), Variant(1), std::nullopt},
        {Variant(1), Variant::Null(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(VariantCompare(c.left, c.right), c.order);
    }
    EXPECT_FALSE(VariantEquals(Variant::Null(), Variant::Null()));
    EXPECT_EQ(VariantCompare(Variant(std::nan("")), Variant(5)), std::nullopt);  // NaN: like Null
    EXPECT_EQ(ErrorOf([] { VariantCompare(Variant::Missing(), Variant(1)); }), errors::TypeMismatch);
}

TEST(Variant, StructuralEqualityKeepsTypesApart) {
    EXPECT_EQ(Variant(1), Variant(1));
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(int16_t{1}), Variant(1));
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant(), Variant::Missing());
    EXPECT_EQ(Variant(std::vector<Variant>{1, "a"}), Variant(std::vector<Variant>{1, "a"}));
}

}  // namespace
}  // namespace rw
