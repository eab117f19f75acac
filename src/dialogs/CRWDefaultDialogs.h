#pragma once

#include "dialogs/RWDialogs.h"

namespace rw {

// The dialogs a thread starts with: the library's own forms, run by the thread's form presenter.
// A dialog the library does not make yet answers 91.
class CRWDefaultDialogs : public IRWDialogs {
public:
    std::shared_ptr<frmRWPickDataset> NewPickDataset() override;
    std::shared_ptr<frmRWTemplateFilter> NewTemplateFilter() override;
    RWStatus ShowCondFormattingDialog(CRWDocument& document, ErrorInfoPtr& errorInfo) override;
    std::shared_ptr<frmRWDetailProps> NewDetailProps() override;
    std::shared_ptr<frmRWGroupProps> NewGroupProps() override;
    std::shared_ptr<frmRWHyperlinkEditor> NewHyperlinkEditor() override;
    std::shared_ptr<frmRWHTMLEditor> NewHTMLEditor() override;
};

}  // namespace rw
