#pragma once

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

// What a store file holds, read apart from the store's own code: each element, attribute and
// text counted, so that what a file held can be looked for in what the server saved of it.
namespace rw::test {

// The elements below `top`, in document order.
inline std::vector<pugi::xml_node> ElementsBelow(pugi::xml_node top) {
    std::vector<pugi::xml_node> elements;
    for (auto node = top.first_child(); node;) {
        if (node.type() == pugi::node_element) elements.push_back(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent() == top ? pugi::xml_node() : node.parent();
        if (node) node = node.next_sibling();
    }
    return elements;
}

// Each element's name ("<name>"), attribute ("name attribute=value") and text ("name text …"),
// counted; the counters left out, which a load moves past every key and id the file holds.
inline std::map<std::string, int> StoreContents(const std::string& text) {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    std::map<std::string, int> contents;
    for (const auto element : ElementsBelow(document)) {
        const std::string name = element.name();
        ++contents["<" + name + ">"];
        for (auto attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const std::string attributeName = attribute.name();
            if (attributeName != "lastKey" && attributeName != "lastObject") {
                ++contents[name + " " + attributeName + "=" + attribute.value()];
            }
        }
        for (auto child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                ++contents[name + " text " + child.value()];
            }
        }
    }
    return contents;
}

// The first thing `before` holds more often than `after` ("" when none): what a save lost.
inline std::string LostFrom(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
    for (const auto& [item, count] : before) {
        const auto found = after.find(item);
        if (found == after.end() || found->second < count) return item;
    }
    return {};
}

}  // namespace rw::test
