#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDataset;
class CRWDocument;

// The metrics a document derives from one dataset, read from the dataset's definition entry.
// For now it only reads them; adding, editing and removing come with the dataset edits.
class CRWDerivedMetrics : public virtual IUnknown {
public:
    // Keeps the document and the dataset. Status 1.
    void Initialize(CRWDocument& document, CRWDataset& dataset, ErrorInfoPtr& errorInfo,
                    RWStatus& status);
    // The number of the entry's derived metrics; a failure (no entry) is reported and answers 0.
    int32_t Count();
    // The derived metric at a 1-based position; null, the failure reported, outside 1..Count.
    std::shared_ptr<ITemplateUnit> Item(int32_t position);
    // Releases the document and the dataset. Never raises.
    void Terminate();

private:
    CRWDocument* document_ = nullptr;
    CRWDataset* dataset_ = nullptr;  // the dataset owns its derived metrics
};

}  // namespace rw
