#pragma once

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"
#include "support/WrittenAtSave.h"

// Whether a document and the server it works on hold the same thing: a new document loaded from the
// definition writes the same XML, before the document saves into it (less what only a save
// writes, see WrittenAtSave.h) and after.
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

// What a comparison looks at of a document: its XML, and each layout's default dataset, which the
// XML does not carry.
struct Held {
    std::string xml;
    std::vector<std::string> defaultDatasets;
};

inline Held HeldBy(CRWDocument& document, std::string& why) {
    Held held{XmlOfDocument(document, why), {}};
    for (int32_t index = 1; document.Layouts() && index <= document.Layouts()->Count(); ++index)
        held.defaultDatasets.push_back(document.Layouts()->ItemByIndex(index)->DefaultDatasetID());
    return held;
}

// What a new document loaded from `definition` on `session` holds, as the server holds it now;
// empty, with `why`, when it does not load.
inline Held ServerHeld(const std::shared_ptr<IServerSession>& session,
                       const std::shared_ptr<IDocumentDefinition2>& definition, std::string& why) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    const auto fresh = std::dynamic_pointer_cast<CRWDocumentFace>(ZEPRWFactory::Create()->NewZEPRWDocument())->Document();
    fresh->Load(session, definition, false, errorInfo, status);
    if (status != RWStatus::Done) {
        why = "the definition does not load: " + (errorInfo ? errorInfo->Description() : std::string("?"));
        return {};
    }
    Held copy = HeldBy(*fresh, why);
    fresh->Terminate();
    return copy;
}

// The XML (IDs renumbered) of a new document loaded from `definition` on `session`, as the server
// holds it now; empty, with `why`, when it does not load.
inline std::string ServerCopy(const std::shared_ptr<IServerSession>& session,
                              const std::shared_ptr<IDocumentDefinition2>& definition, std::string& why) {
    const std::string copy = ServerHeld(session, definition, why).xml;
    return why.empty() ? Renumbered(copy) : copy;
}

// Where the layouts' default datasets of `one` and `other` part; "" when they do not. A layout
// without one in `one` is passed over: it reads the definition's on load (docs/layouts.md).
inline std::string DefaultDatasetsPart(const Held& one, const Held& other) {
    for (std::size_t at = 0; at < one.defaultDatasets.size() && at < other.defaultDatasets.size(); ++at) {
        if (one.defaultDatasets[at].empty() || one.defaultDatasets[at] == other.defaultDatasets[at]) continue;
        return "the default dataset of layout " + std::to_string(at + 1) + ": the document's " +
               one.defaultDatasets[at] + ", the server's copy's " + other.defaultDatasets[at];
    }
    return {};
}

// "" when `document` holds what a new document loaded from `definition` on `session` holds, IDs
// renumbered and both XML texts `kept` of what the comparison looks at; otherwise what differs, or
// why the two could not be compared.
inline std::string AgainstServerCopy(CRWDocument& document, const std::shared_ptr<IServerSession>& session,
                                     const std::shared_ptr<IDocumentDefinition2>& definition,
                                     std::string (*kept)(const std::string&)) {
    std::string why;
    const Held live = HeldBy(document, why);
    if (!why.empty()) return why;
    const Held again = ServerHeld(session, definition, why);
    if (!why.empty()) return why;
    const std::string one = Renumbered(kept(live.xml)), other = Renumbered(kept(again.xml));
    if (one != other) return WhereTheyPart(one, "the document writes", other, "the server's copy");
    return DefaultDatasetsPart(live, again);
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
    return AgainstServerCopy(document, session, definition, [](const std::string& xml) { return xml; });
}

// As Disagreement without the save, which writes the model over the server: "" when the server
// holds what every edit sent as it ended, which is what a host that reloads without saving (told
// that the two sides may differ) gets. Only what a save alone writes is left out.
inline std::string UnsavedDisagreement(CRWDocument& document, const std::shared_ptr<IServerSession>& session,
                                       const std::shared_ptr<IDocumentDefinition2>& definition) {
    return AgainstServerCopy(document, session, definition, WithoutWrittenAtSave);
}

// The first of UnsavedDisagreement and Disagreement that finds the two sides apart, or "".
inline std::string AnyDisagreement(CRWDocument& document, const std::shared_ptr<IServerSession>& session,
                                   const std::shared_ptr<IDocumentDefinition2>& definition) {
    if (std::string unsaved = UnsavedDisagreement(document, session, definition); !unsaved.empty())
        return "without a save: " + unsaved;
    return Disagreement(document, session, definition);
}

}  // namespace rw::test
