#pragma once

#include <string>
#include <string_view>

#include "platform/server/CServerStoreCheck.h"
#include "reportwriting/Variant.h"

namespace rw::server {

// A typed value as the server's store file holds it: the name of its type in one attribute and
// its text in another (Null has no text; Empty is not written at all). The reading takes back
// only the text the writing gives a value of that type, so that a file that opens saves as it
// was: a text whose value the type cannot hold, or that the writer would have written otherwise,
// is no value of the file's but damage.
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
    static const char* Form(VariantType type);

private:
    static constexpr Type kText{VariantType::String, "BSTR"}, kNull{VariantType::Null, "NULL"},
        kBool{VariantType::Bool, "BOOL"}, kI2{VariantType::I2, "I2"}, kI4{VariantType::I4, "I4"}, kR8{VariantType::R8, "R8"};
    static constexpr const Type* kTypes[] = {&kText, &kNull, &kBool, &kI2, &kI4, &kR8};

    static bool Is(const char* name, const Type& type) { return CServerStoreCheck::NameIs(name, type.name); }
};

}  // namespace rw::server
