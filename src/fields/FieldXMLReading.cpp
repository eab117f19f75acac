/*
 * Reads a field element into a scratch record at construction, then replays that record into the
 * caller's rows. The constructor also notes which attributes were present and sets the data source
 * text aside. ApplyTo walks the attribute tables under the caller's masks and lets Copy move each
 * member, changing nothing in the reading, so one reading can serve several rows.
 */
#include "fields/FieldXMLReading.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "reportwriting/RWError.h"

namespace rw {

FieldXMLReading::FieldXMLReading(const XMLDOMElement& field) : element_(field) {
    // The kind must be set first, since the attribute reader takes it from the row it fills.
    read_.FieldType = FieldElementKind(field);
    const std::string reason = ReadFieldXMLAttributesOrReason(
        field, -1, 0, read_, [this](std::string_view id) { dataSource_ = id; }, &present_);
    if (!reason.empty()) RefuseFieldElement(reason);
}

void FieldXMLReading::Copy(const FieldXMLAttribute& attribute, std::size_t place, FieldRecord& row) const {
    // An absent attribute that isn't kept falls through: read_ already holds its default, which
    // then overwrites the row's value.
    if (!present_.test(place) && attribute.kept) return;
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) row.*member = read_.*member;
        },
        attribute.member);
}

// The walk of ReadFieldXMLAttributes over the tables: every attribute the masks select, a style
// attribute only for a kind that carries it; the data source handed over, not stored.
void FieldXMLReading::ApplyTo(int32_t what, int32_t except, FieldRecord& row,
                              const std::function<void(std::string_view)>& dataSource) const {
    // Tested before the first Copy, so a refused row is left untouched.
    if (row.FieldType != read_.FieldType) {
        throw RWError(errors::InvalidProcedureCall, "A field element of kind " + std::to_string(read_.FieldType) +
                                                        " read for a field of kind " + std::to_string(row.FieldType));
    }
    const auto common = FieldXMLCommonAttributes();
    for (std::size_t at = 0; at < common.size(); ++at) {
        if (FieldXMLAttributeRead(common[at], what, except)) Copy(common[at], at, row);
    }
    const auto style = FieldXMLStyleAttributes();
    const std::vector<char>* applying = FieldXMLStyleAttributesApplying(row.FieldType);
    for (std::size_t at = 0; at < style.size(); ++at) {
        const FieldXMLAttribute& attribute = style[at];
        if (!FieldXMLAttributeRead(attribute, what, except)) continue;
        if (applying ? !(*applying)[at] : !FieldXMLAttributeApplies(attribute, row.FieldType)) continue;
        if (attribute.encoding != FieldXMLEncoding::DataSourceID) {
            // Presence bits number the "eC" attributes first, so style attribute 0 has its bit at
            // common.size().
            Copy(attribute, common.size() + at, row);
        } else if (!dataSource_.empty() && dataSource) {
            dataSource(dataSource_);
        }
    }
}

}  // namespace rw
