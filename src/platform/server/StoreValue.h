#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <pugixml.hpp>

#include "platform/server/CServerStoreCheck.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace rw::server {

// A value as the server's store file holds it. A typed value is the name of its type in one
// attribute and its text in another (Null has no text; Empty is not written at all); a number or
// a Boolean the model holds in a member of its own is one attribute. The reading takes back only
// the text the writing gives, so that a file that opens saves as it was: a text whose value the
// model cannot hold, or that the writer would have written otherwise, is no value of the file's
// but damage.
class StoreValue {
public:
    struct Type {
        VariantType type;
        std::string_view name;
    };

    // The entry of a type's name (as the parser holds it, ended by a zero); null for a name the
    // store never writes. Inline, told apart by the first letter: a file holds values by the
    // hundred thousand.
    static const Type* Named(const char* name) {
        switch (name[0]) {
            case 'B': return Is(name, kText) ? &kText : Is(name, kBool) ? &kBool : nullptr;
            case 'I': return Is(name, kI2) ? &kI2 : Is(name, kI4) ? &kI4 : nullptr;
            case 'R': return Is(name, kR8) ? &kR8 : nullptr;
            case 'N': return Is(name, kNull) ? &kNull : nullptr;
            default: return nullptr;
        }
    }
    // The entry of a value's type; null for a type the store cannot write (an object, an array).
    static const Type* Of(const Variant& value);

    // The text written for a value that is neither Empty nor Null: "True" or "False", decimal
    // digits, a double in its shortest exact form ("0.1", "1e+21", "-0", "inf", "nan"), a text as
    // it is.
    static std::string Text(const Variant& value);
    // The value of `type` (not Null, which has no text) whose written text is the whole of `text`;
    // none for a text the writer never writes for that type: a number out of the type's range, a
    // sign "+", a leading zero, another spelling of a double ("1E21", "0x10", "infinity"), "1" or
    // "true" for a Boolean.
    // Answers whether it is one, and puts the value in `into` when it is.
    static bool Read(VariantType type, std::string_view text, Variant& into);
    // How the writer writes a value of `type`, in a user's words, for a refusal.
    static std::string Form(VariantType type);

    // The attribute of `element` read as the writer writes a `Value` of the model (bool, int32_t,
    // uint64_t): "True" or "False"; decimal digits, a "-" before a negative number, within the
    // type's range. `absent` when the element has none (a null attribute). Fails with
    // InvalidArgument, naming the element, the attribute, its text and the writer's form, for any
    // other text.
    template <class Value>
    static Value Attribute(pugi::xml_node element, pugi::xml_attribute attribute, Value absent = Value{}) {
        if (!attribute) return absent;
        if constexpr (std::is_same_v<Value, int32_t>) {
            if (const int32_t number = ShortNumber(attribute.value()); number >= 0) return number;
        }
        return Written<Value>(element, attribute);
    }
    template <class Value>
    static Value Attribute(pugi::xml_node element, const char* name, Value absent = Value{}) {
        return Attribute(element, element.attribute(name), absent);
    }

    // What the store raises for a file it refuses (InvalidArgument): a load tells it from what the
    // server's own objects raise while it reads, which it refuses naming the element read then.
    class Refusal : public RWError {
    public:
        using RWError::RWError;
    };
    // Fails with a Refusal saying `description`.
    [[noreturn]] static void RefuseFile(const std::string& description);
    // Fails with a Refusal: "The <ELEMENT …> element " and `what`, the element as the file shows it
    // with what tells it from its neighbours (Describe).
    [[noreturn]] static void Refuse(pugi::xml_node element, const std::string& what);
    // The same, the element followed by what it lies in (Within).
    [[noreturn]] static void RefuseAt(pugi::xml_node element, const std::string& what);
    // "<ELEMENT …>": the element's name and the attributes that tell it from its neighbours as the
    // file gives them: its key, name and number, for an element without a key also its id, index,
    // kind and ref, and a tree's type.
    static std::string Describe(pugi::xml_node element);
    // " in <…>" for each element the element lies in, up to the nearest that stands on its own (a
    // node, field or control, by its key; an object), "" for one that stands on its own: the
    // element's path, as in "The <p number="7"> element in <set name="FormattingFont"> in <format
    // index="1" id="…"> in <node key="…"> holds …".
    static std::string Within(pugi::xml_node element);
    // The attribute as the file shows it (name="text"), for a refusal.
    static std::string Given(pugi::xml_attribute attribute);

private:
    // Whether `text` is the whole of what the writer writes for a `Value` (bool, int16_t, int32_t,
    // uint64_t, double: a double's shortest exact form), which is put in `into`.
    template <class Value>
    static bool Read(std::string_view text, Value& into);
    // How the writer writes a `Value`, in a user's words.
    template <class Value>
    static std::string Form();
    // The attribute's value, or the refusal Attribute describes.
    template <class Value>
    static Value Written(pugi::xml_node element, pugi::xml_attribute attribute);
    // The number one to nine decimal digits without a leading zero stand for, the writer's form of
    // most numbers of a file, read in place; -1 for any other text, which the general reading takes
    // or refuses. Inline: a file holds numbers by the hundred thousand.
    static int32_t ShortNumber(const char* text) {
        if (text[0] == '0') return text[1] == '\0' ? 0 : -1;
        int32_t number = 0;
        for (int at = 0; at < 9; ++at) {
            const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned('0');
            if (digit > 9) return at > 0 && text[at] == '\0' ? number : -1;
            number = number * 10 + int32_t(digit);
        }
        return text[9] == '\0' ? number : -1;
    }

    static constexpr Type kText{VariantType::String, "BSTR"}, kNull{VariantType::Null, "NULL"},
        kBool{VariantType::Bool, "BOOL"}, kI2{VariantType::I2, "I2"}, kI4{VariantType::I4, "I4"}, kR8{VariantType::R8, "R8"};
    static constexpr const Type* kTypes[] = {&kText, &kNull, &kBool, &kI2, &kI4, &kR8};

    static bool Is(const char* name, const Type& type) { return CServerStoreCheck::NameIs(name, type.name); }
};

}  // namespace rw::server
