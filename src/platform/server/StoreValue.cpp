#include "platform/server/StoreValue.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// Room for the longest text std::to_chars gives a double ("-2.2250738585072014e-308") or an int.
constexpr std::size_t kNumberRoom = 32;

// Whether `text` is the whole text to_chars gives a number, which is put in `into`: reading and
// printing again is the one test that takes exactly the writer's forms, whatever they are.
template <class Number>
bool Printed(std::string_view text, Number& into) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return false;
    char again[kNumberRoom];
    const auto printed = std::to_chars(again, again + sizeof again, number);
    if (std::string_view(again, std::size_t(printed.ptr - again)) != text) return false;
    into = number;
    return true;
}

template <class Number>
bool PrintedValue(std::string_view text, Variant& into) {
    Number number{};
    if (!Printed(text, number)) return false;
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
        case VariantType::Bool: {
            bool value = false;
            if (!Read(text, value)) return false;
            into = Variant(value);
            return true;
        }
        case VariantType::I2: return PrintedValue<int16_t>(text, into);
        case VariantType::I4: return PrintedValue<int32_t>(text, into);
        case VariantType::R8: return PrintedValue<double>(text, into);
        default: return false;
    }
}

template <class Value>
bool StoreValue::Read(std::string_view text, Value& into) {
    if constexpr (std::is_same_v<Value, bool>) {
        if (text != "True" && text != "False") return false;
        into = text == "True";
        return true;
    } else {
        return Printed(text, into);
    }
}

std::string StoreValue::Form(VariantType type) {
    switch (type) {
        case VariantType::Bool: return Form<bool>();
        case VariantType::I2: return Form<int16_t>();
        case VariantType::I4: return Form<int32_t>();
        case VariantType::R8: return Form<double>();
        default: return "no text";
    }
}

template <class Value>
std::string StoreValue::Form() {
    if constexpr (std::is_same_v<Value, bool>) {
        return "True or False";
    } else if constexpr (std::is_same_v<Value, double>) {
        return "a number in its shortest exact form, such as 0.1, -0, 1e+21, 5e-324, inf or nan";
    } else {
        // A counter (the only unsigned number) goes up to the last key or id the server issues.
        using Limits = std::numeric_limits<Value>;
        const auto highest = std::is_same_v<Value, uint64_t> ? std::to_string(kLastIssuedNumber) : std::to_string(Limits::max());
        return "a whole number from " + std::to_string(Limits::min()) + " to " + highest +
               " in decimal digits, without a + or a leading zero";
    }
}

template <class Value>
Value StoreValue::Written(pugi::xml_node element, pugi::xml_attribute attribute) {
    Value value{};
    if (!Read(attribute.value(), value)) {
        Refuse(element, "holds " + Given(attribute) + ", which is not how the server writes one: " + Form<Value>());
    }
    return value;
}

void StoreValue::RefuseFile(const std::string& description) { throw Refusal(failures::InvalidArgument, description); }

void StoreValue::Refuse(pugi::xml_node element, const std::string& what) {
    RefuseFile("The " + Describe(element) + " element " + what);
}

void StoreValue::RefuseAt(pugi::xml_node element, const std::string& what) {
    RefuseFile("The " + Describe(element) + " element" + Within(element) + " " + what);
}

std::string StoreValue::Describe(pugi::xml_node element) {
    // Appended, never prefixed: GCC 12 at -O3 warns of an overlap that a prefix cannot have.
    std::string text = "<";
    text += element.name();
    // An element with a key (a node, field or control) is told by its key and name alone.
    const bool keyed = bool(element.attribute("key"));
    for (const char* name : {"key", "id", "name", "number", "index", "kind", "ref"}) {
        if (keyed && std::string_view(name) != "key" && std::string_view(name) != "name") continue;
        if (const auto attribute = element.attribute(name)) text.append(" ").append(Given(attribute));
    }
    if (std::string_view(element.name()) == "tree") {
        if (const auto type = element.attribute("type")) text.append(" ").append(Given(type));
    }
    return text + ">";
}

std::string StoreValue::Within(pugi::xml_node element) {
    // A few steps up at most, as many as the writer's elements lie below the nearest that stands on
    // its own (a dataset's <metric>): a form's parts may nest a thousand deep.
    constexpr int kSteps = 4;
    std::string text;
    int steps = 0;
    for (auto at = element; !(at.attribute("key") || std::string_view(at.name()) == "object");) {
        at = at.parent();
        if (at.type() != pugi::node_element || std::string_view(at.name()) == "server") break;
        if (++steps > kSteps) return text + " in …";
        text.append(" in ").append(Describe(at));
    }
    return text;
}

std::string StoreValue::Given(pugi::xml_attribute attribute) {
    return std::string(attribute.name()) + "=\"" + attribute.value() + "\"";
}

template bool StoreValue::Written(pugi::xml_node, pugi::xml_attribute);
template int32_t StoreValue::Written(pugi::xml_node, pugi::xml_attribute);
template uint64_t StoreValue::Written(pugi::xml_node, pugi::xml_attribute);

}  // namespace rw::server
