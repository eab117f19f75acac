#include "reportwriting/EmbeddedServer.h"

#include "core/modRWErrorTrap.h"
#include "formatting/CRWDocumentCreator.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/CServerStore.h"

namespace rw {

namespace {

// Takes out of the repository every object added after its first `kept`, in the order of addition.
void DeleteAddedSince(server::CObjectSource& objects, std::size_t kept) {
    std::vector<std::string> added;
    for (std::size_t at = kept; at < objects.Objects().size(); ++at) added.push_back(objects.Objects()[at]->ID());
    for (const auto& id : added) objects.Delete(id);
}

}  // namespace

EmbeddedServer::EmbeddedServer(std::shared_ptr<server::CServer> server) : server_(std::move(server)) {}

std::shared_ptr<EmbeddedServer> EmbeddedServer::Create() {
    return HostPlain([] { return std::shared_ptr<EmbeddedServer>(new EmbeddedServer(server::CServer::Create())); });
}

std::shared_ptr<EmbeddedServer> EmbeddedServer::Open(const std::string& path) {
    return HostPlain(
        [&] { return std::shared_ptr<EmbeddedServer>(new EmbeddedServer(server::CServerStore::Load(path))); });
}

std::shared_ptr<IServerSession> EmbeddedServer::NewSession() const {
    return HostPlain([&] { return server_->NewSession(); });
}

// The library's empty document, as its document creator makes one. A creation refused part way
// (no object id left for a format, …) takes out of the server what it made: the store would keep
// a half-built definition.
std::shared_ptr<IDocumentDefinition2> EmbeddedServer::NewDocumentDefinition(const std::string& name) {
    std::shared_ptr<IDocumentDefinition2> definition;
    CRWDocumentCreator creator;
    const std::size_t kept = HostPlain([&] { return server_->Objects()->Objects().size(); });
    try {
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            creator.Initialize(errorInfo, status);
            if (status != RWStatus::Failed) creator.CreateEmptyDocument(server_->NewSession(), definition, errorInfo, status);
            if (status != RWStatus::Failed) creator.PopulateDefaults(definition, errorInfo, status);
        });
    } catch (...) {
        DeleteAddedSince(*server_->Objects(), kept);
        throw;
    }
    HostPlain([&] { std::dynamic_pointer_cast<server::CDocumentDefinition>(definition)->SetName(name); });
    return definition;
}

std::vector<std::shared_ptr<IDocumentDefinition2>> EmbeddedServer::DocumentDefinitions() const {
    return HostPlain([&] {
        std::vector<std::shared_ptr<IDocumentDefinition2>> definitions;
        for (const auto& object : server_->Objects()->Objects()) {
            if (auto definition = std::dynamic_pointer_cast<server::CDocumentDefinition>(object)) {
                definitions.push_back(std::move(definition));
            }
        }
        return definitions;
    });
}

void EmbeddedServer::Save(const std::string& path) const {
    HostPlain([&] { server::CServerStore::Save(*server_, path); });
}

}  // namespace rw
