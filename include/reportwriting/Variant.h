#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "reportwriting/IUnknown.h"

namespace rw {

enum class VariantType { Empty, Null, Missing, Bool, I2, I4, R8, String, Object, Array };

// A value as the host, the dialogs and the server exchange it. Conversions follow the rules of the
// original platform: integers round half to even and raise overflow (6), a text that is not a
// number raises type mismatch (13), Null raises invalid use of Null (94). Texts of numbers are
// always in the C locale.
class Variant {
public:
    Variant() = default;  // Empty
    Variant(bool value) : value_(value) {}
    Variant(int16_t value) : value_(value) {}
    Variant(int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(std::string_view value) : value_(std::string(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(UnknownPtr object) : value_(std::move(object)) {}
    Variant(std::vector<Variant> items) : value_(std::move(items)) {}
    // A copy builds its value in place, so a copy that runs out of memory raises and leaves both
    // sides whole: the standard library's own copy of this kind of variant, believing it can
    // never be left empty, destroys storage it never filled (a crash) when the copy raises.
    Variant(const Variant& other) : value_(CopyOf(other.value_)) {}
    Variant(Variant&&) noexcept = default;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&&) noexcept = default;
    ~Variant() = default;

    static Variant Null();
    static Variant Missing();  // an omitted optional argument

    VariantType Type() const { return static_cast<VariantType>(value_.index()); }
    bool IsEmpty() const { return Type() == VariantType::Empty; }
    bool IsNull() const { return Type() == VariantType::Null; }
    bool IsMissing() const { return Type() == VariantType::Missing; }
    bool IsString() const { return Type() == VariantType::String; }
    bool IsObject() const { return Type() == VariantType::Object; }
    bool IsArray() const { return Type() == VariantType::Array; }
    // Bool, I2, I4 and R8: the types that compare as numbers.
    bool IsNumeric() const;

    int32_t ToLong() const;     // CLng
    int16_t ToInteger() const;  // CInt
    bool ToBool() const;        // CBool: a number (non-zero is true) or "True"/"False" in any case
    double ToDouble() const;    // CDbl
    std::string ToString() const;  // CStr: "True"/"False", decimal integers, NumberText for doubles
    UnknownPtr ToObject() const;   // Nothing for Empty; type mismatch for other non-objects
    const std::vector<Variant>& ToArray() const;

    // Same type and same value: what tests and containers mean by equal. The platform's own
    // comparison, which converts between types, is VariantCompare.
    bool operator==(const Variant& other) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct MissingTag {
        bool operator==(const MissingTag&) const = default;
    };
    using Value = std::variant<std::monostate, NullTag, MissingTag, bool, int16_t, int32_t, double, std::string,
                               UnknownPtr, std::vector<Variant>>;
    static Value CopyOf(const Value& value);
    Value value_;
};

// The platform's comparison of two values: numbers (and Booleans as -1/0) numerically, texts by
// their bytes, Empty as 0 or "", a number below any text. Empty result when either side is Null.
// Objects, arrays and Missing raise type mismatch (13).
std::optional<int> VariantCompare(const Variant& left, const Variant& right);

// VariantCompare(left, right) == 0; false when either side is Null.
bool VariantEquals(const Variant& left, const Variant& right);

// The one text form of a double: at most 15 significant digits, no trailing zeros, "." as the
// decimal point, and "E" notation ("1.2345678E-05", "1E+15") when the exponent is below -4 or at
// least 15.
std::string NumberText(double value);
// The room NumberTextInto needs: the longest text NumberText gives, with a margin.
inline constexpr std::size_t kNumberTextRoom = 32;
// NumberText written into `out`, for writers that append it without a string of its own; answers
// the text, a view of `out`. Raises as NumberText.
std::string_view NumberTextInto(double value, char (&out)[kNumberTextRoom]);
// NumberText put in place at `at`, which has room for kNumberTextRoom bytes, for a writer that
// reserved room in its own buffer; answers the end of the text. Raises as NumberText.
char* PutNumberText(char* at, double value);

// Reads a number in the C locale, blanks around it allowed, with an optional exponent.
// Raises type mismatch (13) for anything else, overflow (6) when it is out of range.
double ParseNumber(std::string_view text);

}  // namespace rw
