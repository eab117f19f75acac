#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "fields/FieldRecord.h"
#include "fields/FieldXMLAttributes.h"
#include "platform/xml/XMLDOMElement.h"

namespace rw {

// A field element checked whole and its "eC" and "eS" attributes read once, so that the fields
// made from it take what was read instead of reading the element a second time: a payload is
// checked before anything is pasted, and the paste then makes each field from its reading. The
// element's document must outlive the reading.
class FieldXMLReading {
public:
    // Checks `field` as CheckFieldElement does, raising 5 with the same reason, and reads every
    // attribute of its kind.
    explicit FieldXMLReading(const XMLDOMElement& field);

    const XMLDOMElement& Element() const { return element_; }
    int32_t FieldType() const { return read_.FieldType; }
    // The values read (of every attribute, or its default when absent).
    const FieldRecord& Values() const { return read_; }

    // Stores in `row` what ReadFieldXMLAttributes(Element(), what, except, row, dataSource) would
    // store, in the same order, without reading the element again. Raises 5 for a row of another
    // kind than the element's, with nothing stored.
    void ApplyTo(int32_t what, int32_t except, FieldRecord& row,
                 const std::function<void(std::string_view)>& dataSource) const;

private:
    // One attribute's value into `row`, or nothing for an absent one that keeps the member.
    void Copy(const FieldXMLAttribute& attribute, std::size_t place, FieldRecord& row) const;

    XMLDOMElement element_;
    FieldRecord read_;
    FieldXMLPresence present_;
    std::string dataSource_;  // the text of a non-empty "aDS"
};

}  // namespace rw
