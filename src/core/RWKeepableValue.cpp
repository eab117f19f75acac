/*
 * Checks texts and numbers before a document keeps them, raising error 5 with the property's name
 * and the refused value. The Variant overloads pass strings to the text check and doubles to the
 * number check; values of other types go through unchecked.
 */
#include "core/RWKeepableValue.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/xml/XMLText.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

// The head of a refused text for the error's description: whole characters as they are, each
// byte that starts none as \xHH, cut after a few dozen characters.
std::string Shown(std::string_view text) {
    constexpr size_t kShownCharacters = 40;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    std::string shown;
    for (size_t characters = 0; p < end; ++characters) {
        // Tested only while bytes remain, so a text of exactly 40 characters is shown whole and
        // one of 41 ends in dots. An escaped byte counts as one character.
        if (characters == kShownCharacters) return shown + "...";
        uint32_t code = 0;
        // Zero marks a byte to escape: a control byte below 0x20, or one at which DecodeUTF8 finds
        // no character. Byte 0x09 is thus shown as \x09.
        const size_t length = *p < 0x80 ? (*p >= 0x20 ? 1 : 0) : DecodeUTF8(p, end, code);
        if (length == 0) {
            // Room for the backslash, the x, two hex digits and the terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", *p);
            shown += escaped;
            ++p;
            continue;
        }
        shown.append(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    return shown;
}

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool Keepable(std::string_view text) {
    return !HoldsNul(text) && FindTextXMLCannotKeep(text) == std::string_view::npos;
}

}  // namespace

void RWRequireKeepableText(std::string_view property, std::string_view text) {
    if (Keepable(text)) return;
    throw RWError(errors::InvalidProcedureCall,
                  "The text \"" + Shown(text) + "\" given for " + std::string(property) +
                      (HoldsNul(text) ? " holds a NUL character, which the document's server cannot keep"
                                      : " is not UTF-8 of characters a document can keep"));
}

void RWRequireKeepableNumber(std::string_view property, double number) {
    if (std::isfinite(number)) return;
    // NaN is tested first because it compares false with 0 and would otherwise be shown as
    // -Infinity.
    const char* shown = std::isnan(number) ? "NaN" : number > 0 ? "Infinity" : "-Infinity";
    throw RWError(errors::InvalidProcedureCall,
                  std::string("The number ") + shown + " given for " + std::string(property) + " is not finite");
}

void RWRequireKeepableValue(std::string_view property, const Variant& value) {
    if (value.Type() == VariantType::String) RWRequireKeepableText(property, value.ToString());
    else if (value.Type() == VariantType::R8) RWRequireKeepableNumber(property, value.ToDouble());
}

void RWRequireKeepableValue(int32_t propertyId, const Variant& value) {
    const bool kept = value.Type() == VariantType::String
                          ? Keepable(value.ToString())
                          : value.Type() != VariantType::R8 || std::isfinite(value.ToDouble());
    // The name is looked up only for a refused value; the overload called here then repeats the
    // check and throws.
    if (!kept) RWRequireKeepableValue(RWGetPropertyName(propertyId), value);
}

}  // namespace rw
