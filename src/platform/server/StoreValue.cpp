#include "platform/server/StoreValue.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace rw::server {

namespace {

// Room for the longest text std::to_chars gives a double ("-2.2250738585072014e-308") or an int.
constexpr std::size_t kNumberRoom = 32;

// Whether `text` is the whole text to_chars gives a number, which is put in `into`: reading and
// printing again is the one test that takes exactly the writer's forms, whatever they are.
template <class Number>
bool Printed(std::string_view text, Variant& into) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return false;
    char again[kNumberRoom];
    const auto printed = std::to_chars(again, again + sizeof again, number);
    if (std::string_view(again, std::size_t(printed.ptr - again)) != text) return false;
    into = Variant(number);
    return true;
}

}  // namespace

const StoreValue::Type* StoreValue::Of(const Variant& value) {
    const auto entry = std::find_if(std::begin(kTypes), std::end(kTypes),
                                    [&](const Type* type) { return type->type == value.Type(); });
    return entry == std::end(kTypes) ? nullptr : *entry;
}

std::string StoreValue::Text(const Variant& value) {
    if (value.Type() != VariantType::R8) return value.ToString();
    char text[kNumberRoom];
    const auto printed = std::to_chars(text, text + sizeof text, value.ToDouble());
    return std::string(text, printed.ptr);
}

bool StoreValue::Read(VariantType type, std::string_view text, Variant& into) {
    switch (type) {
        case VariantType::String: into = Variant(text); return true;
        case VariantType::Bool:
            if (text != "True" && text != "False") return false;
            into = Variant(text == "True");
            return true;
        case VariantType::I2: return Printed<int16_t>(text, into);
        case VariantType::I4: return Printed<int32_t>(text, into);
        case VariantType::R8: return Printed<double>(text, into);
        default: return false;
    }
}

const char* StoreValue::Form(VariantType type) {
    switch (type) {
        case VariantType::Bool: return "True or False";
        case VariantType::I2: return "a whole number from -32768 to 32767 in decimal digits, without a + or a leading zero";
        case VariantType::I4:
            return "a whole number from -2147483648 to 2147483647 in decimal digits, without a + or a leading zero";
        case VariantType::R8: return "a number in its shortest exact form, such as 0.1, -0, 1e+21, 5e-324, inf or nan";
        default: return "no text";
    }
}

}  // namespace rw::server
