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
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') kept += c;
    }
    rw::CRWStringConcatenator builder;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Done;
    for (const std::string& piece : {std::string("<e"), rw::RWGetAttrXML("a", rw::Variant(rw::RWReplaceWithEscapeChars(text))),
                                     std::string("/>")}) {
        builder.Append(piece, errorInfo, status);
        Require(status == rw::RWStatus::Done, "the builder takes the text");
    }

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
