#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/CServerObject.h"

namespace rw::server {

// A repository object that answers for itself as `Face`: a metric (type 4) as a template unit, a
// consolidation (47) and a custom group (1) as sources of template units. Made by make_shared
// only, as every server object is.
template <class Face>
class CTemplateSource : public CServerObject,
                        public Face,
                        public std::enable_shared_from_this<CTemplateSource<Face>> {
public:
    CTemplateSource(std::weak_ptr<CServer> server, std::string id, int32_t type)
        : CServerObject(std::move(server), std::move(id), type) {}

    std::shared_ptr<IServerObject> Object() const override {
        return std::const_pointer_cast<CTemplateSource>(this->shared_from_this());
    }
};

}  // namespace rw::server
