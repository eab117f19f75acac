/*
 * Creates the library's own forms on request. Each call makes a new form and keeps no pointer to
 * it, so two requests never share state and the caller's pointer decides how long the form lives.
 */
#include "dialogs/CRWDefaultDialogs.h"

#include "dialogs/forms/frmRWDetailProps.h"
#include "dialogs/forms/frmRWGroupProps.h"
#include "dialogs/forms/frmRWHTMLEditor.h"
#include "dialogs/forms/frmRWPickDataset.h"
#include "dialogs/forms/frmRWTemplateFilter.h"
#include "hyperlinks/frmRWHyperlinkEditor.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

// Being marked noreturn lets a function with a return type end in this call without a return
// statement.
[[noreturn]] void NotMadeYet(const char* dialog) { throw RWError::MissingObject(dialog); }

}  // namespace

std::shared_ptr<frmRWDetailProps> CRWDefaultDialogs::NewDetailProps() { return std::make_shared<frmRWDetailProps>(); }
std::shared_ptr<frmRWGroupProps> CRWDefaultDialogs::NewGroupProps() { return std::make_shared<frmRWGroupProps>(); }
std::shared_ptr<frmRWHTMLEditor> CRWDefaultDialogs::NewHTMLEditor() { return std::make_shared<frmRWHTMLEditor>(); }
std::shared_ptr<frmRWPickDataset> CRWDefaultDialogs::NewPickDataset() { return std::make_shared<frmRWPickDataset>(); }
std::shared_ptr<frmRWTemplateFilter> CRWDefaultDialogs::NewTemplateFilter() {
    return std::make_shared<frmRWTemplateFilter>();
}
std::shared_ptr<frmRWHyperlinkEditor> CRWDefaultDialogs::NewHyperlinkEditor() {
    return std::make_shared<frmRWHyperlinkEditor>();
}

RWStatus CRWDefaultDialogs::ShowCondFormattingDialog(CRWDocument&, ErrorInfoPtr&) {
    NotMadeYet("conditional formatting dialog");
}

}  // namespace rw
