#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fields/FieldXMLReading.h"
#include "platform/xml/XMLDOMDocument.h"
#include "platform/xml/XMLDOMElement.h"

namespace rw {

// A payload of copied fields, parsed and checked whole before a paste changes anything: the
// "eO" root with "aRW" 3 and an "aDID", nothing in it but "eF" elements (blank text aside), each
// a whole field, no element deeper than 64 levels. The check reads each field element whole, and
// the paste makes the field from that reading. The fields of a payload from another document
// lose their references and selector targets: IDs are counted per document, so those would
// name unrelated objects here.
class RWClipboardPayload {
public:
    static constexpr int kMaxDepth = 64;

    // Raises 5 with the reason for a payload that is not such; `documentID` is the server ID of
    // the pasting document's definition.
    RWClipboardPayload(std::string_view text, const std::string& documentID);

    bool SameDocument() const { return sameDocument_; }
    // The "eF" elements in payload order.
    const std::vector<XMLDOMElement>& Fields() const { return fields_; }
    // The same elements as the check read them, for the fields made from them.
    const std::vector<FieldXMLReading>& Readings() const { return readings_; }

    // Whether the payload holds no more than one "eF" element at any depth (a panel stack's panels
    // are elements of their own).
    bool HoldsAtMostOneField() const;

    // The container ID the element names; empty when it names none.
    static std::string ContainerIDOf(const XMLDOMElement& field);

private:
    XMLDOMDocument document_;
    std::vector<XMLDOMElement> fields_;
    std::vector<FieldXMLReading> readings_;
    bool sameDocument_ = false;
};

}  // namespace rw
