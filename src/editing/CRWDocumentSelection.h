#pragma once

#include <memory>

#include "core/TerminateMode.h"
#include "editing/RWSelectionMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;

// The document's selection: which layout is current, and through it what is selected.
class CRWDocumentSelection : public virtual IUnknown {
public:
    // Keeps the document. Status 3 with `errorInfo` filled on failure.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Null while no layout is current.
    virtual std::shared_ptr<CRWLayout> CurrentLayout() = 0;
    // The mode of the current layout's selection. Its failures reach the caller.
    virtual RWSelectionMode Mode() = 0;
    // Shows (flag false) or hides (flag true) every conditional formatting of the document on the
    // server, and follows it in the model only when the server accepted it.
    virtual void ExecuteCmdToggleAllCondFormatting(bool flag) = 0;
    // Releases the current layout and the document. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
