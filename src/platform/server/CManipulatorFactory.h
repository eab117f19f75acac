#pragma once

#include <memory>

#include "reportwriting/server/IDocumentManipulator.h"

namespace rw::server {

// Hands out manipulators of the server's own document instances.
class CManipulatorFactory : public IManipulatorFactory {
public:
    std::shared_ptr<IDocumentManipulator4> CreateManipulator(
        const std::shared_ptr<IManipulableInstance>& instance, int32_t mode,
        const std::shared_ptr<IFolder>& folder) override;
};

}  // namespace rw::server
