#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XMLDOMNode.h"

namespace rw {

// An element of a parsed XML document. Attribute values come back as the parser decoded them:
// character references resolved, and raw line breaks and tabs turned into blanks as the XML
// standard's attribute-value normalisation asks.
class XMLDOMElement : public XMLDOMNode {
public:
    XMLDOMElement() = default;

    bool HasAttribute(std::string_view name) const;
    // The value, or nothing when the element has no such attribute. Names match exactly.
    std::optional<std::string> GetAttribute(std::string_view name) const;

    // Attributes by position, 0 to AttributeCount() - 1, in the order written. A position outside
    // that range raises subscript out of range (9).
    size_t AttributeCount() const;
    std::string AttributeName(size_t position) const;
    std::string AttributeValue(size_t position) const;

    // Every element named `name` below this one, at any depth, in document order.
    std::vector<XMLDOMElement> GetElementsByTagName(std::string_view name) const;
    // The first of them, without walking past it; the empty handle when there is none.
    XMLDOMElement FirstElementByTagName(std::string_view name) const;
    // Calls `visit(name, value)` for each attribute in the order written, in one pass. The views
    // stay valid while the document lives.
    template <class Visit>
    void ForEachAttribute(Visit&& visit) const {
        for (auto attribute = node_.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            visit(std::string_view(attribute.name()), std::string_view(attribute.value()));
        }
    }

private:
    XMLDOMElement(DocumentPtr document, pugi::xml_node node)
        : XMLDOMNode(std::move(document), node) {}
    pugi::xml_attribute AttributeAt(size_t position) const;
    // Every element named `name` below `parent` in document order; documents search the same way.
    static std::vector<XMLDOMElement> Descendants(const DocumentPtr& document,
                                                  pugi::xml_node parent, std::string_view name,
                                                  bool firstOnly = false);

    friend class XMLDOMNode;
    friend class XMLDOMDocument;
};

}  // namespace rw
