#pragma once

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"

// Whether a document and the server it works on hold the same thing: the document saves into its
// definition, and a new document loaded from that definition writes the same XML.
namespace rw::test {

// The XML with every object ID renumbered by first appearance: two documents that hold the same
// things in the same order write the same text, whatever IDs their registries handed out.
inline std::string Renumbered(const std::string& xml) {
    pugi::xml_document parsed;
    if (!parsed.load_string(xml.c_str())) return "not XML: " + xml;
    std::set<std::string> ids;
    for (const auto& node : parsed.select_nodes("//*[@aID]")) ids.insert(node.node().attribute("aID").value());
    struct Walker : pugi::xml_tree_walker {
        const std::set<std::string>* ids = nullptr;
        std::map<std::string, int> seen;
        bool for_each(pugi::xml_node& node) override {
            // Without a number category the number format is saved as no value at all, and reads
            // back as the defaults.
            if (std::string_view(node.attribute("aNC").value()) == "-1") {
                for (const char* name : {"aNCP", "aNCS", "aND", "aNF", "aNN", "aNT"}) node.remove_attribute(name);
            }
            // A panel stack's own back style is always saved as opaque.
            if (std::string_view(node.name()) == "eF" && std::string_view(node.attribute("aF").value()) == "6")
                node.child("eS").remove_attribute("aBS");
            // A layout's design width only grows in memory, from the fields it has held: a load
            // reads it afresh.
            if (std::string_view(node.name()) == "eP" && std::string_view(node.parent().name()) == "eL")
                node.remove_attribute("aW");
            // The body's two flags are the model's own: the definition does not keep them.
            if (std::string_view(node.name()) == "eP" && std::string_view(node.next_sibling().name()) == "eSs") {
                for (const char* name : {"aRCH", "aRDH"}) node.remove_attribute(name);
            }
            for (auto attribute : node.attributes()) {
                if (!ids->count(attribute.value())) continue;
                const auto [at, fresh] = seen.emplace(attribute.value(), static_cast<int>(seen.size()) + 1);
                attribute.set_value(("#" + std::to_string(at->second)).c_str());
            }
            return true;
        }
    } walker;
    walker.ids = &ids;
    parsed.traverse(walker);
    std::ostringstream out;
    parsed.save(out, "", pugi::format_raw);
    return out.str();
}

// Where two texts part, each named, with some of it around.
inline std::string WhereTheyPart(const std::string& one, const char* oneName, const std::string& other,
                                 const char* otherName) {
    std::size_t at = 0;
    while (at < one.size() && at < other.size() && one[at] == other[at]) ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    return std::string(oneName) + "\n  " + one.substr(from, 240) + "\n" + otherName + "\n  " + other.substr(from, 240);
}

inline std::string XmlOfDocument(CRWDocument& document, std::string& why) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    std::shared_ptr<CRWStringConcatenator> buffer;
    document.SaveToXML(buffer, errorInfo, status);
    if (status == RWStatus::Done && buffer) return buffer->GetString();
    why = "the document writes no XML: " + (errorInfo ? errorInfo->Description() : std::string("?"));
    return {};
}

// The XML (IDs renumbered) of a new document loaded from `definition` on `session`, as the server
// holds it now; empty, with `why`, when it does not load.
inline std::string ServerCopy(const std::shared_ptr<IServerSession>& session,
                              const std::shared_ptr<IDocumentDefinition2>& definition, std::string& why) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    const auto fresh = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
    fresh->Load(session, definition, false, errorInfo, status);
    if (status != RWStatus::Done) {
        why = "the definition does not load: " + (errorInfo ? errorInfo->Description() : std::string("?"));
        return {};
    }
    std::string copy = Renumbered(XmlOfDocument(*fresh, why));
    fresh->Terminate();
    return copy;
}

// Saves `document` into `definition` and answers "" when a new document loaded from it on
// `session` writes the document's own XML (IDs renumbered); otherwise what differs, or why the
// two could not be compared.
inline std::string Disagreement(CRWDocument& document, const std::shared_ptr<IServerSession>& session,
                                const std::shared_ptr<IDocumentDefinition2>& definition) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document.Save(errorInfo, status);
    if (status != RWStatus::Done)
        return "the document does not save: " + (errorInfo ? errorInfo->Description() : std::string("?"));
    std::string why;
    const std::string live = Renumbered(XmlOfDocument(document, why));
    if (!why.empty()) return why;
    const std::string again = ServerCopy(session, definition, why);
    if (!why.empty()) return why;
    if (live == again) return {};
    return WhereTheyPart(live, "the document writes", again, "the server's copy");
}

}  // namespace rw::test
