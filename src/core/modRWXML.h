#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/Variant.h"

// The shared pieces of every model class's XML: the text of one attribute, reading an attribute
// back, and the library's escaping of attribute texts. Element and attribute names belong to the
// classes that write them.

namespace rw {

// ` name="value"`, the leading blank included, with the value's text form (Variant::ToString)
// unescaped: writers escape texts first with RWReplaceWithEscapeChars. A value without a text
// form (Null, an object) is reported and answers "".
std::string RWGetAttrXML(const std::string& name, const Variant& value);

// "" when `defaultValue` is not Empty (nor Missing) and `value` equals it (numbers and Booleans
// by value, texts exactly, a text never equal to a number, Empty equal to 0 and ""); otherwise
// RWGetAttrXML.
// Values that cannot be compared (objects, arrays) are reported and answer "".
std::string RWGetAttrXML2(const std::string& name, const Variant& value,
                          const Variant& defaultValue);

// True with `value` set to the attribute's text, exactly as the parser decoded it, when `element`
// has the attribute; false with `value` Null when it has not. False with `value` untouched, and
// nothing reported, when `element` is empty.
bool RWGetXMLAttribute(Variant& value, const XMLDOMElement& element, const std::string& name);

// True with `value` set to the attribute's decoded text, or to a copy of `defaultValue` when the
// attribute is absent. False with `value` untouched, nothing reported, when `element` is empty.
bool RWGetXMLAttributeDefault(Variant& value, const XMLDOMElement& element,
                              const std::string& name, const Variant& defaultValue);

// The text made safe for a double-quoted attribute: & # ; > < blank " TAB LF CR become character
// references ("&#38;", …, "&#9;", "&#10;", "&#13;"), so that an XML parser gives the text back
// exactly; the other control characters below 32 are dropped, since XML cannot carry them.
// Everything else, characters above 127 included, is kept as it is.
std::string RWReplaceWithEscapeChars(const std::string& text);

// The length RWReplaceWithEscapeChars gives `text`.
std::size_t RWEscapedSize(std::string_view text);

// Appends `text` escaped as RWReplaceWithEscapeChars escapes it to `out`, written in place;
// `escapedSize` is RWEscapedSize(text). It never writes more than `escapedSize` bytes: a smaller
// size cuts the escaped text there.
void RWAppendEscaped(std::string& out, std::string_view text, std::size_t escapedSize);
// The same written at `out`, which has room for `escapedSize` bytes; answers the end of what it wrote.
char* RWWriteEscaped(char* out, std::string_view text, std::size_t escapedSize);

// Decodes "&#38;", "&#35;", "&#59;", "&#62;", "&#60;" and "&#34;" in that order, one pass each,
// then turns every LF into CR LF. For text that did not come through an XML parser: it is no
// exact inverse of RWReplaceWithEscapeChars ("&#32;" stays, "&#38;#62;" becomes ">").
std::string RWReplaceEscapeChars(const std::string& text);

}  // namespace rw
