#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/TerminateMode.h"
#include "fields/gridgraph/IRWReferences.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWReferenceCluster;

// The document's registry of cross-field references, in clusters named by their ClusterID.
class CRWReferences : public IRWReferences {
public:
    // Keeps the document and starts with no cluster. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    void Add(const std::shared_ptr<IRWReference>& reference) override;
    std::shared_ptr<IRWReferenceCluster> GetCluster(const std::string& key) override;
    // Gives the references read with a server node key the ID of the object the layouts loaded
    // for that key. A reference whose target was not loaded keeps only its key.
    void FinalizeLoad(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases every cluster and the document. Never raises.
    void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its references
    std::unordered_map<std::string, std::shared_ptr<CRWReferenceCluster>> clusters_;  // by folded key
};

}  // namespace rw
