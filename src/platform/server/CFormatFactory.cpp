#include "platform/server/CFormatFactory.h"

#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CFormatFactory::CFormatFactory(std::weak_ptr<CServer> server) : server_(std::move(server)) {}

std::shared_ptr<IServerObject> CFormatFactory::NewObject(int32_t type, const UnknownPtr&) {
    if (type != kTypeFormat) {
        Fail(failures::InvalidArgument, "The format factory makes no objects of type " +
                                            std::to_string(type));
    }
    return NewFormat();
}

std::shared_ptr<CFormatObject> CFormatFactory::NewFormat() {
    auto server = server_.lock();
    if (!server) Fail(failures::ObjectNotFound, "The server is gone");
    return std::make_shared<CFormatObject>(server_, server->NewObjectID());
}

}  // namespace rw::server
