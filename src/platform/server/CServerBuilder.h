#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/server/CAttribute.h"
#include "platform/server/CDocumentDefinition.h"
#include "platform/server/CNodeBuilder.h"
#include "platform/server/CReport.h"
#include "platform/server/CServer.h"

namespace rw::server {

// A definition laid out as a report is: a page header (tree 2) and page footer (tree 3), and in
// the content (tree 1) a report header, the group-by levels, the body with its detail header,
// detail and detail footer, and a report footer. Each band holds one subsection; the builders
// below stand at those subsections.
struct BandedDefinition {
    std::shared_ptr<CDocumentDefinition> definition;
    CNodeBuilder content;
    CNodeBuilder body;
    std::vector<CNodeBuilder> levels;  // outermost first
    CNodeBuilder pageHeader;
    CNodeBuilder reportHeader;
    CNodeBuilder detailHeader;
    CNodeBuilder detail;
    CNodeBuilder detailFooter;
    CNodeBuilder reportFooter;
    CNodeBuilder pageFooter;
};

// Fills an in-memory server in a few lines, for tests and the demo host. Objects get fresh IDs
// unless the caller names one (an ID already taken fails with InvalidArgument).
class CServerBuilder {
public:
    CServerBuilder();
    explicit CServerBuilder(std::shared_ptr<CServer> server);

    const std::shared_ptr<CServer>& Server() const { return server_; }
    std::shared_ptr<IServerSession> NewSession() const { return server_->NewSession(); }

    std::shared_ptr<CServerObject> AddObject(int32_t type, const std::string& name,
                                             const std::string& id = {});
    std::shared_ptr<CReport> AddReport(const std::string& name, const std::string& id = {});
    std::shared_ptr<CAttribute> AddAttribute(const std::string& name, const std::string& id = {});
    // A form of no attribute yet (a sub-form of a compound form): its object (type 21) joins the
    // repository. A simple form has a base-form number, a compound form sub-forms.
    std::shared_ptr<CAttributeForm> NewForm(const std::string& name, std::optional<int32_t> baseForm,
                                            std::vector<std::shared_ptr<CAttributeForm>> subForms = {});
    // A new form listed among the attribute's forms (or its outside forms).
    std::shared_ptr<CAttributeForm> AddForm(CAttribute& attribute, const std::string& name,
                                            std::optional<int32_t> baseForm,
                                            std::vector<std::shared_ptr<CAttributeForm>> subForms = {},
                                            bool outside = false);
    // A definition whose trees hold their bare roots.
    std::shared_ptr<CDocumentDefinition> AddDefinition(const std::string& name,
                                                       const std::string& id = {});
    // A definition with every band, grouped by one level per entry of `levels` (the objects
    // each level groups by).
    BandedDefinition AddBandedDefinition(
        const std::string& name,
        const std::vector<std::vector<std::shared_ptr<IServerObject>>>& levels = {});
    // Builds at the root of a tree of the definition.
    CNodeBuilder Tree(const std::shared_ptr<CDocumentDefinition>& definition, int32_t tree) const;
    // Sets the default of a property of a project set, adding the property when it is missing.
    void SetProjectDefault(int32_t setNumber, const std::string& property, const Variant& value);

private:
    std::shared_ptr<CServer> server_;
};

}  // namespace rw::server
