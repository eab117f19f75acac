/*
 * Gives access to any kind of node through handles that pair a pugixml node with a share of its
 * document. Every step to a neighbouring node goes through Wrap, which passes that share on.
 */
#include "platform/xml/XMLDOMNode.h"

#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/RWError.h"

namespace rw {

std::string XMLDOMNode::NodeName() const {
    switch (node_.type()) {
        case pugi::node_element: return node_.name();
        case pugi::node_pcdata: return "#text";
        case pugi::node_cdata: return "#cdata-section";
        case pugi::node_comment: return "#comment";
        case pugi::node_document: return "#document";
        // Also reached by the empty handle, whose name is "".
        default: return node_.name();
    }
}

std::vector<XMLDOMNode> XMLDOMNode::ChildNodes() const {
    std::vector<XMLDOMNode> children;
    for (pugi::xml_node child : node_.children()) children.push_back(Wrap(child));
    return children;
}

XMLDOMElement XMLDOMNode::AsElement() const {
    if (!IsElement()) {
        throw RWError(errors::TypeMismatch, "The XML node '" + NodeName() + "' is not an element");
    }
    return XMLDOMElement(document_, node_);
}

XMLDOMNode XMLDOMNode::Wrap(pugi::xml_node node) const {
    // A null node becomes the empty handle without a share, so it does not keep the document
    // alive.
    return node ? XMLDOMNode(document_, node) : XMLDOMNode();
}

}  // namespace rw
