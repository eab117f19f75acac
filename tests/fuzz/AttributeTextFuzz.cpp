// The attribute and escape routines: any text, escaped and written as an attribute, reads back from
// the parser as the text itself (less the control characters XML cannot carry).
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWXML.h"
#include "platform/xml/XMLDOMDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    const std::string text = rw::fuzz::TextOf(data, size);
    rw::RWReplaceEscapeChars(text);

    std::string kept;
    std::string oneByOne;  // each character escaped alone: the whole text must escape the same
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') kept += c;
        oneByOne += rw::RWReplaceWithEscapeChars(std::string(1, c));
    }
    const std::string escaped = rw::RWReplaceWithEscapeChars(text);
    Require(escaped == oneByOne, "a text escapes as its characters do, wherever they stand");
    Require(rw::RWEscapedSize(text) == escaped.size(), "the escaped size is the escaped text's");
    rw::CRWStringConcatenator builder;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Done;
    for (const std::string& piece : {std::string("<e"), rw::RWGetAttrXML("a", rw::Variant(escaped)),
                                     std::string("/>")}) {
        builder.Append(piece, errorInfo, status);
        Require(status == rw::RWStatus::Done, "the builder takes the text");
    }

    rw::CRWStringConcatenator inPlace;
    inPlace.AppendEscapedAttribute("a", text, errorInfo, status);
    Require(status == rw::RWStatus::Done && inPlace.GetString() == rw::RWGetAttrXML("a", rw::Variant(escaped)),
            "the attribute escaped in place is the one built apart");

    rw::XMLDOMDocument document;
    if (!document.LoadXML(builder.GetString())) {
        // Only what is no XML character at all (bytes that are not UTF-8, U+FFFE, U+FFFF) may fail.
        const std::string& reason = document.ParseError().reason;
        Require(reason.find("UTF-8") != std::string::npos || reason.find("range") != std::string::npos,
                "escaped text fails to parse only for characters outside XML");
        return 0;
    }
    rw::Variant value;
    Require(rw::RWGetXMLAttribute(value, document.DocumentElement(), "a"), "the attribute is there");
    Require(value.ToString() == kept, "escaped text reads back as itself");
    return 0;
}
