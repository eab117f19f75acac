#include "reportwriting/Variant.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/com/modTextRules.h"
#include "reportwriting/RWError.h"

namespace rw {
namespace {

[[noreturn]] void RaiseTypeMismatch() { throw RWError(errors::TypeMismatch, "Type mismatch"); }
[[noreturn]] void RaiseOverflow() { throw RWError(errors::Overflow, "Overflow"); }
[[noreturn]] void RaiseInvalidUseOfNull() {
    throw RWError(errors::InvalidUseOfNull, "Invalid use of Null");
}

// Numbers may stand between blanks and tabs.
constexpr std::string_view kNumberBlanks = " \t";

// A plain decimal number: sign, digits with at most one point, optional exponent. Rejects the
// "inf", "nan" and hexadecimal forms that from_chars would otherwise take.
bool IsDecimalNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i == text.size()) return true;
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// A decimal number beyond what a double holds: too small is zero (or a subnormal), too large
// overflows. The C library, in the C locale, tells which.
double OutOfRange(std::string_view number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string text(number);
    const double value = strtod_l(text.c_str(), nullptr, cLocale);
    if (std::isinf(value)) RaiseOverflow();
    return value;
}

template <class Int>
Int RoundToInteger(double value) {
    if (std::isnan(value)) RaiseOverflow();
    const double rounded = std::nearbyint(value);
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max())) {
        RaiseOverflow();
    }
    return static_cast<Int>(rounded);
}

// Booleans count as -1 and 0 wherever a number is wanted.
double NumberOf(const Variant& value) { return value.ToDouble(); }

}  // namespace

Variant::Value Variant::CopyOf(const Value& value) {
    return std::visit([](const auto& held) { return Value(std::in_place_type<std::decay_t<decltype(held)>>, held); },
                      value);
}

// The copy is made before anything is given up, so a failing copy leaves this value as it was.
Variant& Variant::operator=(const Variant& other) {
    if (this != &other) value_ = CopyOf(other.value_);
    return *this;
}

Variant Variant::Null() {
    Variant v;
    v.value_ = NullTag{};
    return v;
}

Variant Variant::Missing() {
    Variant v;
    v.value_ = MissingTag{};
    return v;
}

bool Variant::IsNumeric() const {
    switch (Type()) {
        case VariantType::Bool:
        case VariantType::I2:
        case VariantType::I4:
        case VariantType::R8:
            return true;
        default:
            return false;
    }
}

double Variant::ToDouble() const {
    switch (Type()) {
        case VariantType::Empty: return 0.0;
        case VariantType::Null: RaiseInvalidUseOfNull();
        case VariantType::Bool: return std::get<bool>(value_) ? -1.0 : 0.0;
        case VariantType::I2: return std::get<int16_t>(value_);
        case VariantType::I4: return std::get<int32_t>(value_);
        case VariantType::R8: return std::get<double>(value_);
        case VariantType::String: {
            const auto& text = std::get<std::string>(value_);
            const auto trimmed = TrimBlanks(text, kNumberBlanks);
            if (EqualsIgnoringAsciiCase(trimmed, "True")) return -1.0;
            if (EqualsIgnoringAsciiCase(trimmed, "False")) return 0.0;
            return ParseNumber(text);
        }
        default: RaiseTypeMismatch();
    }
}

int32_t Variant::ToLong() const {
    if (Type() == VariantType::I4) return std::get<int32_t>(value_);
    if (Type() == VariantType::I2) return std::get<int16_t>(value_);
    return RoundToInteger<int32_t>(ToDouble());
}

int16_t Variant::ToInteger() const {
    if (Type() == VariantType::I2) return std::get<int16_t>(value_);
    return RoundToInteger<int16_t>(ToDouble());
}

bool Variant::ToBool() const {
    if (Type() == VariantType::Bool) return std::get<bool>(value_);
    return ToDouble() != 0.0;
}

std::string Variant::ToString() const {
    switch (Type()) {
        case VariantType::Empty: return {};
        case VariantType::Null: RaiseInvalidUseOfNull();
        case VariantType::Bool: return std::get<bool>(value_) ? "True" : "False";
        case VariantType::I2: return std::to_string(std::get<int16_t>(value_));
        case VariantType::I4: return std::to_string(std::get<int32_t>(value_));
        case VariantType::R8: return NumberText(std::get<double>(value_));
        case VariantType::String: return std::get<std::string>(value_);
        default: RaiseTypeMismatch();
    }
}

UnknownPtr Variant::ToObject() const {
    if (Type() == VariantType::Object) return std::get<UnknownPtr>(value_);
    if (Type() == VariantType::Empty) return nullptr;
    RaiseTypeMismatch();
}

const std::vector<Variant>& Variant::ToArray() const {
    if (Type() != VariantType::Array) RaiseTypeMismatch();
    return std::get<std::vector<Variant>>(value_);
}

bool Variant::operator==(const Variant& other) const { return value_ == other.value_; }

std::optional<int> VariantCompare(const Variant& left, const Variant& right) {
    if (left.IsNull() || right.IsNull()) return std::nullopt;
    auto comparable = [](const Variant& v) {
        return v.IsEmpty() || v.IsNumeric() || v.IsString();
    };
    if (!comparable(left) || !comparable(right)) RaiseTypeMismatch();

    const bool leftText = left.IsString() || (left.IsEmpty() && right.IsString());
    const bool rightText = right.IsString() || (right.IsEmpty() && left.IsString());
    if (leftText && rightText) {
        const int order = left.ToString().compare(right.ToString());
        return (order > 0) - (order < 0);
    }
    if (leftText != rightText) return leftText ? 1 : -1;
    const double a = NumberOf(left), b = NumberOf(right);
    if (std::isnan(a) || std::isnan(b)) return std::nullopt;  // like Null: neither equal nor ordered
    return (a > b) - (a < b);
}

bool VariantEquals(const Variant& left, const Variant& right) {
    const auto order = VariantCompare(left, right);
    return order && *order == 0;
}

std::string NumberText(double value) {
    char buffer[kNumberTextRoom];
    return std::string(NumberTextInto(value, buffer));
}

namespace {

// std::nearbyint of a value that is not negative, without its call (a call to the library on this
// target, once per place tried): below 2^52 adding 2^52 leaves no binary place after the point,
// so that sum is the value rounded as the current mode rounds (to even on a tie), and taking 2^52
// off again is exact. From 2^52 on the answer is still at least 2^52, past any bound of 15 digits.
// The empty asm keeps the value as it was rounded: on a target with fused multiply-add the
// compiler may otherwise fuse a product handed in with the addition and round the exact product.
double NearestWhole(double value) {
    constexpr double kNoFraction = 0x1p52;
#if defined(__x86_64__) || defined(__i386__)
    __asm__("" : "+x"(value));  // in its vector register: no round trip through a general one
#elif defined(__aarch64__)
    __asm__("" : "+w"(value));
#else
    __asm__("" : "+r"(value));
#endif
    return (value + kNoFraction) - kNoFraction;
}

// A value with a short decimal form (0.37, 0.1, 1.25, 0.000244140625) prints as that form: when
// some decimal of at most 15 significant digits reads back as the value, the value lies within
// half a unit of its last binary place of it, far closer than half a step of the 15th digit, so
// 15 significant digits print that decimal (its trailing zeros dropped). The fewest places that
// read back give it: the value scaled by 10^places is within a quarter of that decimal's digits
// (all below 10^15, so exact), and dividing them by 10^places is one correctly rounded division,
// which is reading the decimal back. Between 1e-4 and 1e15 fifteen digits print in fixed
// notation. Null, with nothing kept, for any other value.
char* PutShortDecimal(char* out, double value) {
    constexpr int kMostPlaces = 15;
    constexpr double kDigitsBound = 1e15;  // 15 significant digits at most
    const double magnitude = std::fabs(value);
    if (magnitude < 1e-4 || magnitude >= 1e15) return nullptr;
    double power = 1;
    for (int places = 1; places <= kMostPlaces; ++places) {
        power *= 10;
        const double digits = NearestWhole(magnitude * power);
        if (digits >= kDigitsBound) return nullptr;
        if (digits / power != magnitude) continue;
        const auto whole = static_cast<uint64_t>(digits / power);
        uint64_t fraction = static_cast<uint64_t>(digits) - whole * static_cast<uint64_t>(power);
        char* at = out;
        if (value < 0) *at++ = '-';
        at = std::to_chars(at, out + kNumberTextRoom, whole).ptr;
        *at++ = '.';
        for (int place = places - 1; place >= 0; --place) {
            at[place] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        return at + places;
    }
    return nullptr;
}

}  // namespace

std::string_view NumberTextInto(double value, char (&out)[kNumberTextRoom]) {
    return {out, static_cast<std::size_t>(PutNumberText(out, value) - out)};
}

char* PutNumberText(char* at, double value) {
    // Whole numbers and halves are most of what layouts hold (sizes in inches), and print as their
    // digits when they have at most 15: no scaling by powers of ten for them. The conversion cuts
    // the fraction off in one instruction, where std::trunc is a sequence of them on this target.
    // Zero is one of them, and -0 prints without its sign (it is not below 0).
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15) {
        const auto whole = static_cast<int64_t>(magnitude);
        const double rest = magnitude - static_cast<double>(whole);
        if (rest == 0.0 || (rest == 0.5 && magnitude < 1e14)) {
            if (value < 0) *at++ = '-';
            at = std::to_chars(at, at + kNumberTextRoom, whole).ptr;
            if (rest == 0.0) return at;
            std::memcpy(at, ".5", 2);
            return at + 2;
        }
    }
    if (!std::isfinite(value)) RaiseOverflow();
    if (char* end = PutShortDecimal(at, value)) return end;
    char* const end = std::to_chars(at, at + kNumberTextRoom, value, std::chars_format::general, 15).ptr;
    std::replace(at, end, 'e', 'E');
    return end;
}

double ParseNumber(std::string_view text) {
    auto trimmed = TrimBlanks(text, kNumberBlanks);
    if (!IsDecimalNumber(trimmed)) RaiseTypeMismatch();
    if (trimmed.front() == '+') trimmed.remove_prefix(1);
    double value = 0.0;
    const auto result =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (result.ec == std::errc::result_out_of_range) return OutOfRange(trimmed);
    if (result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size()) {
        RaiseTypeMismatch();
    }
    return value;
}

}  // namespace rw
