#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace rw {

class XMLDOMElement;

// A node of a parsed XML document: a cheap handle that keeps its document alive, so a node taken
// from a document that has since gone out of scope still answers. The empty handle (made by
// default, or answered where there is no such node) has no name and no children.
class XMLDOMNode {
public:
    XMLDOMNode() = default;

    bool IsNull() const { return !node_; }
    bool IsElement() const { return node_.type() == pugi::node_element; }
    // The element's tag; "#text", "#cdata-section" or "#comment" for those nodes; "" when empty.
    std::string NodeName() const;

    // Every child node in document order.
    std::vector<XMLDOMNode> ChildNodes() const;
    XMLDOMNode FirstChild() const { return Wrap(node_.first_child()); }
    XMLDOMNode NextSibling() const { return Wrap(node_.next_sibling()); }
    // The node this one is a child of; empty for the document itself and for the empty handle.
    XMLDOMNode ParentNode() const { return Wrap(node_.parent()); }

    // The node taken as an element. Raises type mismatch (13) for any other node, the empty one
    // included, as assigning it to an element variable did.
    XMLDOMElement AsElement() const;

protected:
    using DocumentPtr = std::shared_ptr<const pugi::xml_document>;

    XMLDOMNode(DocumentPtr document, pugi::xml_node node)
        : document_(std::move(document)), node_(node) {}
    XMLDOMNode Wrap(pugi::xml_node node) const;

    DocumentPtr document_;
    pugi::xml_node node_;

    friend class XMLDOMDocument;
};

}  // namespace rw
