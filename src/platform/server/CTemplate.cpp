#include "platform/server/CTemplate.h"

namespace rw::server {

CTemplate::CTemplate(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeTemplate) {}

}  // namespace rw::server
