#pragma once

#include <memory>
#include <vector>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDataset;
class CRWDocument;
class CRWStringConcatenator;

// The document's datasets in list order. The members with a status answer 3 with `errorInfo`
// when a step fails.
class CRWDatasets : public virtual IUnknown {
public:
    // Keeps the document; the list starts empty.
    void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the datasets the document's server definition lists; each takes the document's next
    // ID. Raises nothing: a missing definition is status 3 (91).
    void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The datasets already live on the server through the manipulations that added them; what
    // else a dataset keeps is written by the dataset itself.
    void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // A snapshot iterator over the datasets (CRWDataset) in list order.
    void GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status);
    int32_t Count() const { return static_cast<int32_t>(datasets_.size()); }
    // Every dataset's element, in list order, straight into `buffer`; the first that fails ends
    // the walk.
    void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates every dataset and releases the list and the document. Never raises.
    void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its datasets
    std::vector<std::shared_ptr<CRWDataset>> datasets_;
};

}  // namespace rw
