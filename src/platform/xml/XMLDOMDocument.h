#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XMLDOMElement.h"

namespace rw {

// Where and why a text did not parse. Line and column count from 1; the column counts bytes.
struct XMLParseError {
    std::string reason;  // empty after a successful load
    size_t offset = 0;
    size_t line = 0;
    size_t column = 0;

    std::string Text() const;  // "<reason> at line L, column C"
};

// The run-time error number of a text that is not well-formed XML.
inline constexpr int32_t kXMLParseErrorNumber = int32_t(0x8004E001 - 0x100000000LL);

// An XML document parsed from text (UTF-8). Holds no document until a load succeeds; nodes taken
// from it stay valid after it is reloaded or destroyed.
class XMLDOMDocument {
public:
    XMLDOMDocument() = default;

    // Parses `text`. False when it is not well-formed XML (one root element, nothing but blanks,
    // comments and processing instructions around it; no document type declaration, undefined
    // entity or character outside XML; see XMLStrictScan); ParseError() then tells where and
    // why, and the document is empty.
    bool LoadXML(std::string_view text);
    // The same, raising kXMLParseErrorNumber with the position in its description on failure.
    void Load(std::string_view text);
    const XMLParseError& ParseError() const { return parseError_; }

    // The document's first child node (the root element once a text loaded); empty before.
    XMLDOMNode FirstChild() const;
    // The root element; empty before a text loaded.
    XMLDOMElement DocumentElement() const;
    // Every element named `name` in the document, at any depth, in document order.
    std::vector<XMLDOMElement> GetElementsByTagName(std::string_view name) const;

private:
    std::shared_ptr<pugi::xml_document> document_;
    XMLParseError parseError_;
};

}  // namespace rw
