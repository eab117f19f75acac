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

// The document's selection: which layout is current, and through it what is selected. The
// members stay virtual so that tests can stand in for the editing commands still to come.
class CRWDocumentSelection : public virtual IUnknown {
public:
    // Keeps the document. Status 3 with `errorInfo` filled on failure.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Null while no layout is current.
    virtual std::shared_ptr<CRWLayout> CurrentLayout() { return currentLayout_; }
    // Makes `layout` the current one: a select-layout record (old ID, new ID) while the undo log
    // records, then OnSelectLayout. Null, or the current layout's ID, changes nothing. Never
    // raises: a failure is reported and the new layout stays current.
    virtual void SetCurrentLayout(const std::shared_ptr<CRWLayout>& layout);
    // Leaves no layout current, once the document has none left; logs and sends nothing.
    virtual void ClearCurrentLayout() { currentLayout_.reset(); }
    // The mode of the current layout's selection. Raises 91 while no layout is current.
    virtual RWSelectionMode Mode();
    // Shows (flag false) or hides (flag true) every conditional formatting of the document on the
    // server. Raises the server's error when it refuses.
    virtual void ExecuteCmdToggleAllCondFormatting(bool flag);
    // Releases the current layout and the document. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its selection
    std::shared_ptr<CRWLayout> currentLayout_;
};

}  // namespace rw
