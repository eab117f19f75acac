#pragma once

#include <memory>
#include <string>

#include "platform/server/CDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"

namespace rw::server {

// A live document. It works on its definition directly, so what its manipulators commit is what
// the server keeps (and saves).
class CDocumentInstance : public IDocumentInstance, public IManipulableInstance {
public:
    explicit CDocumentInstance(std::shared_ptr<CDocumentDefinition> definition)
        : definition_(std::move(definition)) {}

    std::shared_ptr<IDocumentDefinition> Definition() override { return definition_; }
    std::shared_ptr<IReportInstance> ReportInstance(const std::string& datasetId) override;
    const std::shared_ptr<CDocumentDefinition>& OwnDefinition() const { return definition_; }

private:
    std::shared_ptr<CDocumentDefinition> definition_;
};

}  // namespace rw::server
