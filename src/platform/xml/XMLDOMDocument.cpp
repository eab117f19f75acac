/*
 * Turns UTF-8 text into a shared pugixml tree in three stages: the strict scan, the parser, then a
 * check of what stands at the top level. A stage that fails leaves its reason and position in the
 * parse error and no document. Lookups hand out handles that share ownership of the tree, so each
 * load builds a new tree instead of changing one that handles may still use.
 */
#include "platform/xml/XMLDOMDocument.h"

#include <algorithm>

#include "platform/xml/XMLStrictScan.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

XMLParseError ErrorAt(std::string_view text, size_t offset, std::string reason) {
    offset = std::min(offset, text.size());
    const auto before = text.substr(0, offset);
    const size_t lineStart = before.rfind('\n');
    XMLParseError error;
    error.reason = std::move(reason);
    error.offset = offset;
    error.line = size_t(std::count(before.begin(), before.end(), '\n')) + 1;
    error.column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return error;
}

// pugixml, read as a fragment, keeps whatever stands at the top level; a document has exactly one
// element there, with nothing but blanks, comments and processing instructions around it.
struct RootProblem {
    pugi::xml_node node;
    const char* reason = nullptr;
};

// Answers the first problem in document order; a null reason means there is none, since the node
// is also null when the root is missing.
RootProblem CheckRoot(const pugi::xml_document& document) {
    bool seen = false;
    for (pugi::xml_node child : document.children()) {
        switch (child.type()) {
            case pugi::node_element:
                if (seen) return {child, "Only one top level element is allowed"};
                seen = true;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                return {child, "Text is not allowed outside the top level element"};
            default:
                break;
        }
    }
    if (!seen) return {pugi::xml_node(), "The document has no top level element"};
    return {};
}

}  // namespace

std::string XMLParseError::Text() const {
    return reason + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool XMLDOMDocument::LoadXML(std::string_view text) {
    // Drops only this object's share of the old tree; handles taken from it hold their own.
    document_.reset();
    parseError_ = {};
    // The parser is lenient by design; what it would let through is refused before it runs.
    if (const XMLScanProblem problem = XMLStrictScan::Scan(text); problem.reason) {
        parseError_ = ErrorAt(text, problem.offset, problem.reason);
        return false;
    }
    auto document = std::make_shared<pugi::xml_document>();
    // The fragment flag makes the parser accept a missing root and top level text, so that
    // CheckRoot can refuse them with its own reasons. The default flags keep no comments,
    // instructions or blank-only text, which is why the first child is the root.
    const pugi::xml_parse_result result = document->load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        parseError_ = ErrorAt(text, size_t(result.offset), result.description());
        return false;
    }
    if (const RootProblem problem = CheckRoot(*document); problem.reason) {
        // An element's offset is that of its name, one past its "<"; text starts where it is.
        const ptrdiff_t at = problem.node ? problem.node.offset_debug() : -1;
        // For "<a/><b/>" the second root's name is at 5, so the error points at 4, its "<", which
        // is column 5. A missing root has no offset and is reported at the end of the text.
        const ptrdiff_t start = problem.node.type() == pugi::node_element ? at - 1 : at;
        parseError_ = ErrorAt(text, start < 0 ? text.size() : size_t(start), problem.reason);
        return false;
    }
    // Only a tree that passed every stage is kept.
    document_ = std::move(document);
    return true;
}

void XMLDOMDocument::Load(std::string_view text) {
    if (!LoadXML(text)) {
        throw RWError(kXMLParseErrorNumber, "The XML text is not well-formed: " + parseError_.Text(),
                      "XMLDOMDocument");
    }
}

XMLDOMNode XMLDOMDocument::FirstChild() const {
    if (!document_) return {};
    return XMLDOMNode(document_, document_->first_child());
}

XMLDOMElement XMLDOMDocument::DocumentElement() const {
    if (!document_) return {};
    return XMLDOMElement(document_, document_->document_element());
}

std::vector<XMLDOMElement> XMLDOMDocument::GetElementsByTagName(std::string_view name) const {
    if (!document_) return {};
    return XMLDOMElement::Descendants(document_, *document_, name);
}

}  // namespace rw
