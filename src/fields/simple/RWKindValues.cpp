/*
 * Turns the attributes of a field's style element into typed property values, driven by a table of
 * rows and filtered by the two masks.
 */
#include "fields/simple/RWKindValues.h"

namespace rw::kindvalues {

namespace {

constexpr int32_t kEverything = -1;
constexpr int32_t kFormatting = 4;

Variant Converted(Conversion conversion, const Variant& text) {
    switch (conversion) {
        case Conversion::Boolean: return Variant(text.ToBool());
        case Conversion::Long: return Variant(text.ToLong());
        case Conversion::Double: return Variant(text.ToDouble());
        case Conversion::Direction: return Variant(std::to_string(text.ToLong()));
        case Conversion::String: break;
    }
    return Variant(text.ToString());
}

}  // namespace

void ConvertStyleRows(const XMLDOMElement& field, std::span<const StyleRow> rows, int32_t what, int32_t except,
                      std::vector<std::pair<int32_t, Variant>>& values) {
    const XMLDOMElement style = field.FirstElementByTagName("eS");
    if (style.IsNull()) return;
    // Formatting rows need bit 4 in the first mask and not in the second, while full rows look
    // only at the first. With -1 and 4, just the full rows are read.
    const bool formatting = (what & kFormatting) != 0 && (except & kFormatting) == 0;
    const bool full = what == kEverything;
    for (const StyleRow& row : rows) {
        if (!(row.formatting ? formatting : full)) continue;
        const auto text = style.GetAttribute(row.attribute);
        // Without a default the property is left alone; an absent aFS, whose default is "10",
        // still yields the number 10.
        if (!text && !row.absent) continue;
        values.emplace_back(row.propertyId, Converted(row.conversion, Variant(text.value_or(row.absent))));
    }
}

}  // namespace rw::kindvalues
