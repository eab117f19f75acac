#include "dialogs/CRWDefaultDialogs.h"

#include "dialogs/forms/frmRWDetailProps.h"
#include "reportwriting/RWError.h"

namespace rw {

namespace {

[[noreturn]] void NotMadeYet(const char* dialog) { throw RWError::MissingObject(dialog); }

}  // namespace

std::shared_ptr<frmRWDetailProps> CRWDefaultDialogs::NewDetailProps() { return std::make_shared<frmRWDetailProps>(); }

std::shared_ptr<frmRWPickDataset> CRWDefaultDialogs::NewPickDataset() { NotMadeYet("dataset picker"); }
std::shared_ptr<frmRWTemplateFilter> CRWDefaultDialogs::NewTemplateFilter() { NotMadeYet("view filter dialog"); }
std::shared_ptr<frmRWGroupProps> CRWDefaultDialogs::NewGroupProps() { NotMadeYet("group properties dialog"); }
std::shared_ptr<frmRWHyperlinkEditor> CRWDefaultDialogs::NewHyperlinkEditor() { NotMadeYet("hyperlink editor"); }

RWStatus CRWDefaultDialogs::ShowCondFormattingDialog(CRWDocument&, ErrorInfoPtr&) {
    NotMadeYet("conditional formatting dialog");
}

RWStatus CRWDefaultDialogs::ShowHTMLEditor(CRWDocument&, ErrorInfoPtr&) { NotMadeYet("HTML editor"); }

}  // namespace rw
