#pragma once

#include <memory>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWDocument;

// The record table of one field container. Until the field store fills it in, it holds no
// record, and its load and save leave the server's field nodes alone.
class CRWFieldsData {
public:
    virtual ~CRWFieldsData() = default;
    void Initialize(CRWDocument& document) { document_ = &document; }
    // Creates the container's fields from its definition node. Status 3 with `errorInfo` for a
    // null node.
    virtual void LoadSubsectionFields(const std::shared_ptr<IDefinitionNode>& node,
                                      ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the container's fields back to the definition.
    virtual void SaveSubsectionFields(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the document. Never raises.
    virtual void Terminate(TerminateMode) { document_ = nullptr; }

private:
    CRWDocument* document_ = nullptr;  // the document owns its registry and so the tables
};

}  // namespace rw
