#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CGroupByInformation.h"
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
    std::shared_ptr<IGroupByInformation> GroupByInformation() override;
    // The values the rows hold at the group-by level of that node key, in order; a level given
    // none has no elements. Levels already handed out see the change.
    void SetGroupByElements(const std::string& levelKey, std::vector<std::string> elementKeys);

private:
    std::shared_ptr<CDocumentDefinition> definition_;
    std::shared_ptr<GroupByValues> groupByValues_ = std::make_shared<GroupByValues>();
};

}  // namespace rw::server
