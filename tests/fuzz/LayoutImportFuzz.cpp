// The layouts of each document of a store file imported into a loaded document of the same server:
// a failed import changes nothing (the document's XML, and the server's store text but for its key
// and object counters); a successful one leaves a document that saves, a document loaded from what
// it saved writes the same XML (its own IDs aside), and removing the imported layouts leaves the
// target's layout alone in the list and a document that writes itself.
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/CRWStringConcatenator.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "platform/dialogs/CObjectSelectionDialog.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerBuilder.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"
#include "support/StoreText.h"

namespace {

using rw::fuzz::Require;

// The documents of a store file that are imported, at most.
constexpr std::size_t kMostSources = 3;

std::string XmlOf(rw::CRWDocument& document) {
    std::shared_ptr<rw::CRWStringConcatenator> buffer;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document.SaveToXML(buffer, errorInfo, status);
    return status == rw::RWStatus::Done ? buffer->GetString() : "failed";
}

// A document's own IDs are counted from its making, so two documents of the same definition differ
// in them; the server's keys and IDs are hexadecimal and stay.
std::string WithoutOwnIDs(const std::string& xml) {
    static const std::regex ownIDs(R"(\bR[0-9]+\b)");
    return std::regex_replace(xml, ownIDs, "R");
}

std::shared_ptr<rw::CRWDocument> Loaded(rw::server::CServer& server,
                                        const std::shared_ptr<rw::server::CDocumentDefinition>& definition) {
    auto document = std::dynamic_pointer_cast<rw::CRWDocumentFace>(rw::ZEPRWFactory::Create()->NewZEPRWDocument())
                        ->Document();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document->Load(server.NewSession(), definition, false, errorInfo, status);
    if (status == rw::RWStatus::Done) return document;
    document->Terminate();
    return nullptr;
}

// A failure carries its own cause, not the stand-in of a step that failed without filling one in.
bool SaysWhy(const rw::ErrorInfoPtr& errorInfo) {
    return errorInfo != nullptr && errorInfo->Description().find("left no error information") == std::string::npos;
}

// Removes the layouts the import appended after the target's one layout: every place of the list
// holds a layout until only that one is left, and the document then writes itself.
void RemoveImported(rw::CRWDocument& document) {
    auto& layouts = *document.Layouts();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    while (layouts.Count() > 1) {
        const auto layout = layouts.ItemByIndex(layouts.Count());
        Require(layout != nullptr, "every place of the layout list holds a layout");
        layouts.Remove(layout->ID(), errorInfo, status);
        Require(status == rw::RWStatus::Done, "an imported layout is removed");
    }
    Require(layouts.ItemByIndex(1) != nullptr, "the target's layout is left");
    Require(XmlOf(document) != "failed", "a document whose imported layouts were removed writes itself");
}

void ImportInto(const std::shared_ptr<rw::server::CServer>& server,
                const std::shared_ptr<rw::server::CDocumentDefinition>& source) {
    rw::server::CServerBuilder builder(server);
    const auto target = builder.AddBandedDefinition("Import target");
    target.definition->OwnDatasets()->Add(builder.AddReport("Import target data"), true);
    const auto document = Loaded(*server, target.definition);
    Require(document != nullptr, "the target document loads");
    const std::string xml = XmlOf(*document);
    const std::string stored = rw::test::StoreTextWithoutCounters(*server);
    rw::ScopedComponent picker(rw::clsid::ObjectSelectionDialog, [source] {
        return std::make_shared<rw::CObjectSelectionDialog>(
            nullptr, [source](const rw::ObjectSelectionSettings&, std::shared_ptr<rw::IServerObject>& chosen,
                              std::shared_ptr<rw::ICallContext>&) {
                chosen = source;
                return 1;
            });
    });

    std::shared_ptr<rw::CRWLayout> last;
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document->Layouts()->Import("", nullptr, last, errorInfo, status);
    if (status != rw::RWStatus::Done) {
        Require(SaysWhy(errorInfo), "a failed import says why");
        Require(XmlOf(*document) == xml, "a failed import leaves the document's XML as it was");
        Require(rw::test::StoreTextWithoutCounters(*server) == stored, "a failed import leaves the server as it was");
        document->Terminate();
        return;
    }
    document->Save(errorInfo, status);
    if (status != rw::RWStatus::Done) {
        // As for a loaded document: a definition may name what the document can read but not write
        // back (a sort on an object of a kind no sort keeps); the host is told why.
        Require(SaysWhy(errorInfo), "a refused save says why");
        document->Terminate();
        return;
    }
    const std::string saved = WithoutOwnIDs(XmlOf(*document));
    const auto again = Loaded(*server, target.definition);
    Require(again != nullptr, "a document an import saved loads again");
    Require(WithoutOwnIDs(XmlOf(*again)) == saved, "a document an import saved reads back to the same XML");
    again->Terminate();
    RemoveImported(*document);
    document->Terminate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<rw::server::CServer> server;
    try {
        server = rw::server::CServerStore::LoadFromText(rw::fuzz::TextOf(data, size));
    } catch (const rw::RWError&) {
        return 0;  // the store's own target checks refusals
    }
    // Each import adds a target to the server: the sources are gathered first.
    std::vector<std::shared_ptr<rw::server::CDocumentDefinition>> sources;
    for (const auto& object : server->Objects()->Objects()) {
        if (auto definition = std::dynamic_pointer_cast<rw::server::CDocumentDefinition>(object))
            sources.push_back(definition);
        if (sources.size() == kMostSources) break;
    }
    for (const auto& source : sources) ImportInto(server, source);
    return 0;
}
