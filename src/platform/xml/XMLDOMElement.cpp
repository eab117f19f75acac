/*
 * Answers attribute and tag lookups directly from the pugixml tree, without caching anything.
 * Searches by tag share one iterative walk, which documents use too, and each element found
 * carries a share of the document so that it can outlive the handle it came from.
 */
#include "platform/xml/XMLDOMElement.h"

#include <string>

#include "reportwriting/RWError.h"

namespace rw {

namespace {
// pugixml looks attributes and tags up by NUL-terminated names.
std::string Terminated(std::string_view name) { return std::string(name); }
}  // namespace

// Here empty() tells a null handle, not an empty value: an attribute written as a="" counts as
// present.
bool XMLDOMElement::HasAttribute(std::string_view name) const {
    return !node_.attribute(Terminated(name).c_str()).empty();
}

std::optional<std::string> XMLDOMElement::GetAttribute(std::string_view name) const {
    const pugi::xml_attribute attribute = node_.attribute(Terminated(name).c_str());
    // An absent attribute gives nothing, while one with an empty value gives an empty string.
    if (attribute.empty()) return std::nullopt;
    return std::string(attribute.value());
}

size_t XMLDOMElement::AttributeCount() const {
    size_t count = 0;
    for (auto attribute = node_.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        ++count;
    }
    return count;
}

// Walks from the first attribute on every call, so a loop over positions costs quadratic time;
// ForEachAttribute does the same in one pass. The walk stops at the null attribute, so any
// position past the end raises the error.
pugi::xml_attribute XMLDOMElement::AttributeAt(size_t position) const {
    auto attribute = node_.first_attribute();
    for (size_t i = 0; attribute && i < position; ++i) attribute = attribute.next_attribute();
    if (!attribute) {
        throw RWError(errors::SubscriptOutOfRange,
                      "The element has no attribute at position " + std::to_string(position));
    }
    return attribute;
}

std::string XMLDOMElement::AttributeName(size_t position) const {
    return AttributeAt(position).name();
}

std::string XMLDOMElement::AttributeValue(size_t position) const {
    return AttributeAt(position).value();
}

std::vector<XMLDOMElement> XMLDOMElement::GetElementsByTagName(std::string_view name) const {
    return Descendants(document_, node_, name);
}

XMLDOMElement XMLDOMElement::FirstElementByTagName(std::string_view name) const {
    auto found = Descendants(document_, node_, name, true);
    return found.empty() ? XMLDOMElement() : found.front();
}

std::vector<XMLDOMElement> XMLDOMElement::Descendants(const DocumentPtr& document,
                                                      pugi::xml_node parent,
                                                      std::string_view name, bool firstOnly) {
    std::vector<XMLDOMElement> found;
    // The empty handle has nothing below it.
    if (!parent) return found;
    // Pre-order without recursion, so that deeply nested fragments cannot exhaust the stack.
    pugi::xml_node node = parent.first_child();
    while (node) {
        if (node.type() == pugi::node_element && name == node.name()) {
            found.push_back(XMLDOMElement(document, node));
            if (firstOnly) break;
        }
        // Children come before siblings, which gives document order; a matching element is
        // searched inside as well.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != parent && !node.next_sibling()) node = node.parent();
        // The climb must end at the parent, or the walk would go on into the parent's own
        // siblings. Below r in <r><a><b/></a><c/></r> it visits a and b, climbs back to a, steps
        // to c, then climbs to r and ends.
        if (!node || node == parent) break;
        node = node.next_sibling();
    }
    return found;
}

}  // namespace rw
