#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/Variant.h"

// What the kinds with a font (text, HTML) share in reading their own values: the conversion of a
// value to a let's type, and the attributes of "eS" as data.
namespace rw::kindvalues {

// A value as the type its let takes; raises 13 (or 6) when it does not convert.
template <class T>
T As(const Variant& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.ToBool();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return value.ToLong();
    } else if constexpr (std::is_same_v<T, double>) {
        return value.ToDouble();
    } else {
        return value.ToString();
    }
}

// How an attribute of "eS" becomes its property's value; a direction is read as a number and set
// as its decimal text.
enum class Conversion { Boolean, Long, Double, String, Direction };

// One attribute of "eS": its property, its group (formatting or full) and the text an absent
// attribute stands for (null: the let is not called).
struct StyleRow {
    const char* attribute;
    int32_t propertyId;
    Conversion conversion;
    bool formatting;
    const char* absent;
};

// The font, colour and alignment, in reading order.
inline constexpr StyleRow kFontRows[] = {
    {"aFB", 34, Conversion::Boolean, true, "False"}, {"aFCh", 35, Conversion::Long, true, "0"},
    {"aFI", 36, Conversion::Boolean, true, "False"}, {"aFN", 37, Conversion::String, true, nullptr},
    {"aFS", 38, Conversion::Long, true, "10"},       {"aFSt", 39, Conversion::Boolean, true, "False"},
    {"aFU", 40, Conversion::Boolean, true, "False"}, {"aFCo", 42, Conversion::Long, true, "0"},
    {"aHA", 61, Conversion::Long, true, "0"},
};

// Appends, for each row of a group the masks select, its property and converted value; nothing
// when the field element has no "eS". Raises 13 (or 6) at the first value that does not convert.
void ConvertStyleRows(const XMLDOMElement& field, std::span<const StyleRow> rows, int32_t what, int32_t except,
                      std::vector<std::pair<int32_t, Variant>>& values);

}  // namespace rw::kindvalues
