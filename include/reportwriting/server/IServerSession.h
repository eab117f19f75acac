#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IGroupByInformation.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class IReportInstance;

// A live document made from a definition; manipulators change its definition.
class IDocumentInstance : public virtual IUnknown {
public:
    virtual std::shared_ptr<IDocumentDefinition> Definition() = 0;
    // The report instance of the dataset whose report has that ID (exact); fails with
    // ObjectNotFound when the definition has no such dataset.
    virtual std::shared_ptr<IReportInstance> ReportInstance(const std::string& datasetId) = 0;
    // The outermost group-by level of the document's rows; null when nothing is grouped.
    virtual std::shared_ptr<IGroupByInformation> GroupByInformation() = 0;
};

// The same instance as a manipulator factory takes it.
class IManipulableInstance : public virtual IUnknown {};

class IInstanceService : public virtual IUnknown {
public:
    // An instance of the definition; fails with NoInterface for a definition that is not the
    // server's own.
    virtual std::shared_ptr<IDocumentInstance> CreateInstance(
        const std::shared_ptr<IDefinitionSource>& definition,
        const std::shared_ptr<IServerObject>& report, int32_t flags,
        const std::shared_ptr<IFolder>& folder) = 0;
};

// A report made from a data source; its working set tells which attribute forms it uses and
// answers IWorkingSet too.
class IReportInstance : public virtual IUnknown {
public:
    virtual std::shared_ptr<IAttributeForms> Workingset() = 0;
};

// The objects of a report instance's working set, each under the alias the report shows.
class IWorkingSet : public virtual IUnknown {
public:
    // The objects in working-set order; the library passes 0 and no folder.
    virtual std::shared_ptr<IServerObjectList> ObjectList(int32_t flags,
                                                          const std::shared_ptr<IFolder>& folder) = 0;
    // Fails with BadIndex for an object the working set does not hold.
    virtual std::string Alias(const std::shared_ptr<IServerObject>& object) = 0;
};

class IReportDefinition : public virtual IUnknown {
public:
    // Fails with InvalidArgument when the data source is not a report of the server.
    virtual std::shared_ptr<IReportInstance> NewInstance(
        const std::shared_ptr<IServerObject>& dataSource, const UnknownPtr& reserved,
        int32_t flags, const std::shared_ptr<IFolder>& folder) = 0;
};

// A user's session on the analytics server.
class IServerSession : public virtual IUnknown {
public:
    // 32 answers IInstanceService, 43 IManipulatorFactory; fails with InvalidArgument for any
    // other kind.
    virtual UnknownPtr GetService(int32_t kind) = 0;
    virtual std::shared_ptr<IObjectSource> ObjectSource() = 0;
    virtual std::shared_ptr<IReportDefinition> ReportDefinitionService() = 0;
};

}  // namespace rw
