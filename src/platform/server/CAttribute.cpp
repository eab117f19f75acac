/*
 * Gives out an attribute and its two form lists, after a CheckAlive that must pass first. The
 * lists are shared with the caller, not copied.
 */
#include "platform/server/CAttribute.h"

#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

CAttribute::CAttribute(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeAttribute) {}

std::shared_ptr<IServerObject> CAttribute::Info() {
    CheckAlive();
    return shared_from_this();
}

std::shared_ptr<IElementSource> CAttribute::Forms() {
    CheckAlive();
    return forms_;
}

std::shared_ptr<IElementSource> CAttribute::XDAForms() {
    CheckAlive();
    return xdaForms_;
}

}  // namespace rw::server
