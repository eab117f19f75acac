#pragma once

#include <memory>
#include <string>

#include "platform/server/CServerObject.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {


// A format object (type 23), embedded in whatever node or field holds it.
class CFormatObject : public CServerObject, public IFormatObject {
public:
    CFormatObject(std::weak_ptr<CServer> server, std::string id);
};

}  // namespace rw::server
