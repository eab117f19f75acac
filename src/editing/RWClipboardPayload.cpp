#include "editing/RWClipboardPayload.h"

#include <cstddef>

#include "reportwriting/RWError.h"

namespace rw {

namespace {

// What copy writes as the content kind of fields; a subsection's payload (16) is never pasted.
constexpr const char* kFieldsContent = "3";

[[noreturn]] void Refuse(const std::string& reason) {
    throw RWError(errors::InvalidProcedureCall, "The clipboard holds no fields to paste: " + reason);
}

// The payload's own document is pruned in place before the field store reads it; elsewhere the
// DOM's handles stay read-only views, so the pruning lives here.
class PayloadNode : public XMLDOMNode {
public:
    explicit PayloadNode(const XMLDOMNode& node) : XMLDOMNode(node) {}
    void RemoveChildren() { node_.remove_children(); }
    std::string Value() const { return node_.value(); }
};

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Walks the tree below `root` without recursion, so that no nesting can exhaust the stack.
void CheckDepth(const XMLDOMNode& root) {
    int depth = 2;
    XMLDOMNode node = root.FirstChild();
    while (!node.IsNull()) {
        if (depth > RWClipboardPayload::kMaxDepth && node.IsElement()) Refuse("its elements nest too deep");
        if (XMLDOMNode child = node.FirstChild(); !child.IsNull()) {
            node = child;
            ++depth;
            continue;
        }
        while (node.NextSibling().IsNull()) {
            node = node.ParentNode();
            if (--depth == 1) return;
        }
        node = node.NextSibling();
    }
}

// The text of a child that is neither an element nor blank text refuses the payload.
XMLDOMElement FieldElementOf(const XMLDOMNode& child) {
    if (!child.IsElement()) {
        if (child.NodeName() == "#text" && IsBlank(PayloadNode(child).Value())) return {};
        Refuse("it holds " + child.NodeName() + " beside its fields");
    }
    if (child.NodeName() != "eF") Refuse("it holds an element \"" + child.NodeName() + "\"");
    return child.AsElement();
}

// References and selector targets name objects by IDs of the document they were copied from.
void DropForeignLinks(const XMLDOMElement& field) {
    for (const char* name : {"eRs", "eSTs"}) {
        for (const XMLDOMElement& links : field.GetElementsByTagName(name)) PayloadNode(links).RemoveChildren();
    }
}

}  // namespace

RWClipboardPayload::RWClipboardPayload(std::string_view text, const std::string& documentID) {
    if (!document_.LoadXML(text)) Refuse("it is no XML (" + document_.ParseError().Text() + ")");
    const XMLDOMElement root = document_.DocumentElement();
    if (root.NodeName() != "eO") Refuse("its root is \"" + root.NodeName() + "\"");
    if (root.GetAttribute("aRW") != kFieldsContent) Refuse("its content is not fields");
    const auto copiedFrom = root.GetAttribute("aDID");
    if (!copiedFrom) Refuse("it names no document");
    sameDocument_ = *copiedFrom == documentID;
    CheckDepth(root);
    for (XMLDOMNode child = root.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        const XMLDOMElement field = FieldElementOf(child);
        if (field.IsNull()) continue;
        readings_.emplace_back(field);
        fields_.push_back(field);
    }
    if (!sameDocument_) {
        for (const XMLDOMElement& field : fields_) DropForeignLinks(field);
    }
}

bool RWClipboardPayload::HoldsAtMostOneField() const {
    return fields_.size() < 2 && (fields_.empty() || fields_.front().FirstElementByTagName("eF").IsNull());
}

std::string RWClipboardPayload::ContainerIDOf(const XMLDOMElement& field) {
    return field.GetAttribute("aPID").value_or("");
}

}  // namespace rw
