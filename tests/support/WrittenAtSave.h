#pragma once

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

// What the document writes to the server only when it is saved (docs/document-manipulator.md,
// "What a reload without a save loses"), taken out of a document's XML, so that a document and
// one loaded from the server without a save can be compared on what every edit sends as it ends.
// The "eP" rows also take out the properties no save writes, kept in memory only (the document's
// table of contents, watermark and the like, a layout's tab colour and style): a comparison after
// a save sees those, so a test that compares so leaves them alone.
namespace rw::test {

// Attributes a save alone writes: those of an element `name` whose parent is `parent`, all but
// the `sent` ones, which their edit sends.
struct WrittenAtSave {
    const char* name;
    const char* parent;
    std::set<std::string_view> sent;
};
inline const WrittenAtSave kWrittenAtSave[] = {
    // A field's own values, formatting, name, text and z-order: its node's format and value; a
    // grid/graph's dataset is sent as it changes.
    {"eC", "eF", {}},
    {"eS", "eF", {"aDS"}},
    {"eF", "eFs", {"aID", "aF", "aPID"}},
    // A strip's formatting: its node's format.
    {"eP", "eSu", {}},
    // A section's flags, a level's settings but its page-by style, a layout's page setup and
    // name, the document's properties: formats of their nodes and of the definition (and, in a
    // layout's and the document's, what is kept in memory only).
    {"eP", "eSe", {}},
    {"eP", "eG", {"aPS"}},
    {"eP", "eL", {}},
    {"eP", "eD", {}},
    // The panel a stack shows: the stack node names it.
    {"eP", "ePs", {}},
    // A level's sort (direction, criterion, position); its grouping object is sent as the level
    // is added.
    {"eS", "eGU", {"aID", "aOID", "aOT"}},
};

namespace written_at_save {

inline bool Is(const pugi::xml_node& node, std::string_view name) { return std::string_view(node.name()) == name; }

inline void RemoveAttributes(pugi::xml_node node) {
    for (const WrittenAtSave& row : kWrittenAtSave) {
        if (!Is(node, row.name) || !Is(node.parent(), row.parent)) continue;
        for (auto attribute = node.first_attribute(); attribute;) {
            const auto next = attribute.next_attribute();
            if (!row.sent.count(attribute.name())) node.remove_attribute(attribute);
            attribute = next;
        }
    }
}

// A selector's control is taken off the server again as the selector is made, and written back
// with its targets at save: a selector never saved is not on the server. Selectors and the
// references from them go.
inline void RemoveSelectors(pugi::xml_document& xml) {
    std::set<std::string> selectors;
    for (const auto& found : xml.select_nodes("//eF[@aF='7']")) {
        selectors.insert(found.node().attribute("aID").value());
        found.node().parent().remove_child(found.node());
    }
    for (const auto& found : xml.select_nodes("//eR[@aRefProp='135']")) {
        const pugi::xml_node reference = found.node();
        if (!selectors.count(reference.attribute("aRefSrc").value())) continue;
        pugi::xml_node references = reference.parent();
        references.remove_child(reference);
        if (!references.first_child()) references.parent().remove_child(references);
    }
}

// Sort keys are written into the definition's sort lists at save and send nothing as they change:
// the detail sorts go.
inline void RemoveDetailSorts(pugi::xml_document& xml) {
    for (const auto& found : xml.select_nodes("//eSs/eS")) found.node().parent().remove_child(found.node());
}

inline std::string Text(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// The text of `node` with every ID left out: what orders the fields of a container.
inline std::string WithoutIDs(const pugi::xml_node& node, const std::set<std::string>& ids) {
    pugi::xml_document copy;
    copy.append_copy(node);
    for (const auto& found : copy.select_nodes("//@*")) {
        pugi::xml_attribute attribute = found.attribute();
        if (ids.count(attribute.value())) attribute.set_value("");
    }
    return Text(copy);
}

// The fields of each container in an order of their own: their z-order is written at save. The
// containers inside a field are sorted before it, the last in the text first. The IDs the
// document's objects take differ from load to load; a dataset's is its report's.
inline void SortFields(pugi::xml_document& xml) {
    std::set<std::string> ids;
    for (const auto& found : xml.select_nodes("//*[@aID][not(self::eDS)]"))
        ids.insert(found.node().attribute("aID").value());
    const auto containers = xml.select_nodes("//eFs");
    for (auto container = containers.end(); container != containers.begin();) {
        pugi::xml_node fields = (--container)->node();
        std::vector<std::pair<std::string, pugi::xml_node>> sorted;
        for (auto field : fields.children("eF")) sorted.emplace_back(WithoutIDs(field, ids), field);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& one, const auto& other) { return one.first < other.first; });
        for (const auto& field : sorted) fields.append_move(field.second);
    }
}

}  // namespace written_at_save

// `xml` without what a save alone writes, its IDs as they were.
inline std::string WithoutWrittenAtSave(const std::string& xml) {
    using namespace written_at_save;
    pugi::xml_document parsed;
    if (!parsed.load_string(xml.c_str())) return "not XML: " + xml;
    RemoveSelectors(parsed);
    RemoveDetailSorts(parsed);
    for (const auto& found : parsed.select_nodes("//*")) RemoveAttributes(found.node());
    SortFields(parsed);
    return Text(parsed);
}

}  // namespace rw::test
