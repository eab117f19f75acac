/*
 * Sets up a format object as a server object of the format type, flagged as embedded from
 * construction on.
 */
#include "platform/server/CFormatObject.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

CFormatObject::CFormatObject(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeFormat) {
    SetExtendedFlags(kEmbedded);
}

}  // namespace rw::server
