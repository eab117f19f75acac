// The XML DOM's parse: whatever it accepts, printed and read again, gives the same tree; whatever it
// refuses leaves the document empty with a reason.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "platform/xml/XMLDOMDocument.h"

namespace {

using rw::XMLDOMElement;
using rw::XMLDOMNode;

void AppendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
}

// The tree as text, without recursion (the depth is the input's): elements with their attributes,
// and each other node by its kind, since the DOM answers no text of its own for them.
std::string Print(const XMLDOMNode& root) {
    std::string out;
    std::vector<std::pair<XMLDOMNode, bool>> pending{{root, false}};  // node, closing
    while (!pending.empty()) {
        auto [node, closing] = pending.back();
        pending.pop_back();
        if (!node.IsElement()) {
            // A comment after each text keeps texts that the parser read apart (around a dropped
            // instruction or comment) apart when read again.
            out += node.NodeName() == "#cdata-section" ? "<![CDATA[c]]>" : "t<!---->";
            continue;
        }
        if (closing) {
            out += "</" + node.NodeName() + ">";
            continue;
        }
        const XMLDOMElement element = node.AsElement();
        out += "<" + element.NodeName();
        for (size_t i = 0; i < element.AttributeCount(); ++i) {
            out += " " + element.AttributeName(i) + "=\"";
            AppendEscaped(out, element.AttributeValue(i));
            out += "\"";
        }
        out += ">";
        pending.emplace_back(node, true);
        const auto children = node.ChildNodes();
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.emplace_back(*child, false);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    rw::XMLDOMDocument document;
    if (!document.LoadXML(rw::fuzz::TextOf(data, size))) {
        Require(!document.ParseError().reason.empty(), "a refused text has a reason");
        Require(document.DocumentElement().IsNull(), "a refused text leaves the document empty");
        return 0;
    }
    const std::string printed = Print(document.DocumentElement());
    rw::XMLDOMDocument again;
    Require(again.LoadXML(printed), "an accepted tree, printed, is accepted again");
    Require(Print(again.DocumentElement()) == printed, "an accepted tree, printed and read again, is the same");
    return 0;
}
