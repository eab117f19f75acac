/*
 * Turns a definition source into a document instance through a single call; the report, flags and
 * folder arguments belong to the interface, and the implementation reads only the definition.
 */
#pragma once

#include <memory>

#include "reportwriting/server/IServerSession.h"

namespace rw::server {

// Makes document instances from the server's own definitions.
class CInstanceService : public IInstanceService {
public:
    std::shared_ptr<IDocumentInstance> CreateInstance(const std::shared_ptr<IDefinitionSource>& definition,
                                                      const std::shared_ptr<IServerObject>& report,
                                                      int32_t flags,
                                                      const std::shared_ptr<IFolder>& folder) override;
};

}  // namespace rw::server
