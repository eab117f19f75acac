/*
 * Guards a server object against use after its deletion, which only sets a flag and leaves the
 * fields in place. The interface's getters here call CheckAlive before they answer, and those that
 * need the server go through Server, which also checks that it still exists.
 */
#include "platform/server/CServerObject.h"

#include "platform/server/CFormatFactory.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"
#include "platform/server/ServerPropertySchema.h"

namespace rw::server {

CServerObject::CServerObject(std::weak_ptr<CServer> server, std::string id, int32_t type)
    : server_(std::move(server)),
      id_(std::move(id)),
      type_(type) {}

const std::shared_ptr<CPropertySets>& CServerObject::Sets() {
    // Does not check for deletion; PropertySets does so for outside callers before it comes here.
    if (!sets_) sets_ = std::make_shared<CPropertySets>(HolderOfType(type_));
    return sets_;
}

std::shared_ptr<IFolder> CServerObject::ParentFolder() const {
    CheckAlive();
    // Null when no folder was set or the folder is gone.
    return parentFolder_.lock();
}

std::string CServerObject::Name() const {
    CheckAlive();
    return name_;
}

int32_t CServerObject::Type() const {
    CheckAlive();
    return type_;
}

int32_t CServerObject::Subtype() const {
    CheckAlive();
    return subtype_;
}

int32_t CServerObject::Flags() const {
    CheckAlive();
    return flags_;
}

int32_t CServerObject::ExtendedFlags() const {
    CheckAlive();
    return extendedFlags_;
}

std::shared_ptr<IPropertySets> CServerObject::PropertySets() {
    CheckAlive();
    return Sets();
}

std::shared_ptr<IFormatFactory> CServerObject::FormatFactory() { return Server()->Formats(); }

std::shared_ptr<IObjectSource> CServerObject::ObjectSource() { return Server()->Objects(); }

std::shared_ptr<CServer> CServerObject::Server() const {
    CheckAlive();
    // The caller's shared pointer keeps the server alive while it is being used; the object itself
    // never does.
    auto server = server_.lock();
    if (!server) Fail(failures::ObjectNotFound, "The server of object " + id_ + " is gone");
    return server;
}

void CServerObject::CheckAlive() const {
    if (deleted_) Fail(failures::ObjectNotFound, "The object " + id_ + " was deleted");
}

}  // namespace rw::server
