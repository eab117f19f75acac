#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ScopedRuntimeSlot.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class frmRWDetailProps;
class frmRWGroupProps;
class frmRWHTMLEditor;
class frmRWHyperlinkEditor;
class frmRWPickDataset;
class frmRWTemplateFilter;

// What shows the library's dialogs and the outside ones it fills. The document and the dialog
// modules reach every dialog through the one installed for the thread, so a host or a test puts
// its own forms behind them.
class IRWDialogs {
public:
    virtual ~IRWDialogs() = default;
    virtual std::shared_ptr<frmRWPickDataset> NewPickDataset() = 0;
    virtual std::shared_ptr<frmRWTemplateFilter> NewTemplateFilter() = 0;
    // The outside conditional-formatting dialog for the whole document.
    virtual RWStatus ShowCondFormattingDialog(CRWDocument& document, ErrorInfoPtr& errorInfo) = 0;
    virtual std::shared_ptr<frmRWDetailProps> NewDetailProps() = 0;
    virtual std::shared_ptr<frmRWGroupProps> NewGroupProps() = 0;
    virtual std::shared_ptr<frmRWHyperlinkEditor> NewHyperlinkEditor() = 0;
    virtual std::shared_ptr<frmRWHTMLEditor> NewHTMLEditor() = 0;
};

// The dialogs of this thread: the ones installed, else the library's own (CRWDefaultDialogs).
IRWDialogs& RWDialogs();

// Makes `dialogs` the dialogs of this thread for the lifetime of the scope, and puts the previous
// ones back after it.
class ScopedDialogs : public ScopedRuntimeSlot<IRWDialogs> {
public:
    explicit ScopedDialogs(std::shared_ptr<IRWDialogs> dialogs);
};

}  // namespace rw
