#pragma once

#include <cstddef>
#include <string_view>

namespace rw {

// Where a text breaks a rule of well-formed XML; no reason when it keeps them all.
struct XMLScanProblem {
    const char* reason = nullptr;
    size_t offset = 0;
};

// One pass over raw UTF-8 text for the rules of well-formed XML that the lenient parser underneath
// lets through: no document type or other declaration; only the five predefined entities and
// character references to XML characters; no "<" in an attribute value and no attribute twice on
// one element; no "]]>" in text; nothing but XML characters, in valid UTF-8; an XML declaration
// only at the very start and only in its own grammar; no "--" inside a comment; no other
// processing instruction named xml. Tag nesting and names are left to the parser, as is any text
// that ends inside markup (the parser refuses it).
class XMLStrictScan {
public:
    static XMLScanProblem Scan(std::string_view text);
};

}  // namespace rw
