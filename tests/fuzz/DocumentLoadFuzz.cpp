// A document loaded from a store file: once loaded it saves, as XML and into its definition, a
// document loaded from what it saved writes the same XML, and the server then goes through the
// store and back unchanged; a failed load changes nothing but the format objects its reading gave
// to nodes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerStore.h"
#include "reportwriting/IZEPRWDocument.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"

namespace {

using rw::fuzz::Require;
using rw::server::CDocumentDefinition;
using rw::server::CServer;
using rw::server::CServerStore;

void LoadAndSave(CServer& server, const std::shared_ptr<CDocumentDefinition>& definition) {
    auto document = rw::ZEPRWFactory::Create()->NewZEPRWDocument();
    rw::ErrorInfoPtr errorInfo;
    rw::RWStatus status = rw::RWStatus::Failed;
    document->Load(server.NewSession(), definition, false, errorInfo, status);
    if (status != rw::RWStatus::Done) {
        Require(errorInfo != nullptr, "a failed load says why");
        document->Terminate();
        // Reading the bands gives their nodes the format objects they lack, as every load does; a
        // load that fails part-way keeps those, and a second attempt changes nothing further.
        const std::string afterFirst = CServerStore::SaveToText(server);
        auto again = rw::ZEPRWFactory::Create()->NewZEPRWDocument();
        again->Load(server.NewSession(), definition, false, errorInfo, status);
        Require(status != rw::RWStatus::Done, "a failed load fails again");
        again->Terminate();
        Require(CServerStore::SaveToText(server) == afterFirst, "a failed load changes nothing but the nodes' formats");
        return;
    }
    std::string xml;
    try {
        xml = document->SaveToXML();
        document->Save(rw::Variant());
    } catch (const rw::ComError& refused) {
        // A definition may name what the document can read but not write back (a sort on an
        // object of a kind no sort keeps, or on an object the server no longer has): the host is
        // told why, and nothing else is checked.
        Require(refused.what()[0] != '\0', "a refused save says why");
        document->Terminate();
        return;
    }
    document->Terminate();
    auto again = rw::ZEPRWFactory::Create()->NewZEPRWDocument();
    again->Load(server.NewSession(), definition, false, errorInfo, status);
    Require(status == rw::RWStatus::Done, "a document that saved loads again");
    Require(again->SaveToXML() == xml, "a document that saved reads back to the same XML");
    again->Terminate();
    const std::string saved = CServerStore::SaveToText(server);
    Require(CServerStore::SaveToText(*CServerStore::LoadFromText(saved)) == saved,
            "the server a document saved into goes through the store unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<CServer> server;
    try {
        server = CServerStore::LoadFromText(rw::fuzz::TextOf(data, size));
    } catch (const rw::RWError&) {
        return 0;  // the store's own target checks refusals
    }
    // Saving adds objects to the server: the definitions are gathered first.
    std::vector<std::shared_ptr<CDocumentDefinition>> definitions;
    for (const auto& object : server->Objects()->Objects()) {
        if (auto definition = std::dynamic_pointer_cast<CDocumentDefinition>(object)) definitions.push_back(definition);
    }
    for (const auto& definition : definitions) LoadAndSave(*server, definition);
    return 0;
}
