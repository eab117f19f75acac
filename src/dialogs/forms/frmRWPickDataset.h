#pragma once

#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;

// The dataset-picking dialog.
class frmRWPickDataset {
public:
    virtual ~frmRWPickDataset() = default;
    // Shows the dialog modally: status 1 with the picked dataset's server object in `picked` and
    // whether to take over its report's formatting, 2 when the user cancels, 3 with `errorInfo`
    // when it fails.
    virtual void LoadForm(CRWDocument& document, std::shared_ptr<IServerObject>& picked,
                          bool& takeFormatting, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
