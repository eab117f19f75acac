/*
 * Hands a copy of the selected HTML field's text to an editor form and writes it back only when
 * the form returns Done with a different text. The selection is resolved first, so an unsuitable
 * one is reported before a form is created.
 */
#include "dialogs/modRWHTMLEditor.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"
#include "dialogs/forms/frmRWHTMLEditor.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWSelectedFields.h"
#include "fields/IRWField.h"
#include "fields/simple/CRWFieldHTML.h"
#include "layout/CRWLayout.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWHTMLEditor";
constexpr const char* kProcedure = "RWShowHTMLEditor";

// The one selected field of the current layout when it is an HTML field; null otherwise.
std::shared_ptr<CRWFieldHTML> SelectedHTMLField(CRWDocument& document) {
    const auto& selection = RWRequire(document.Selection(), "selection");
    // Tested before the required lookups below, so another selection mode answers null without
    // needing a current layout.
    if (selection->Mode() != RWSelectionMode::Fields) return nullptr;
    const auto layoutSelection =
        RWRequire(RWRequire(selection->CurrentLayout(), "current layout")->Selection(), "layout selection");
    const auto selected = layoutSelection->SelectedFields();
    if (!selected || selected->Count() != 1) return nullptr;
    const auto field = layoutSelection->SelectedField();
    if (!field || field->FieldType() != RWFieldType::HTML) return nullptr;
    return QueryInterface<CRWFieldHTML>(field);
}

}  // namespace

RWStatus RWShowHTMLEditor(CRWDocument& document, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, kProcedure, errorInfo, [&] {
        const auto field = SelectedHTMLField(document);
        if (!field) {
            // Nothing was thrown on this path, so the error information has to be filled
            // explicitly.
            errorInfo = ReportWithoutError(kModule, kProcedure);
            return RWStatus::Failed;
        }
        std::string text = field->HTMLText();
        const auto form = RWRequire(RWDialogs().NewHTMLEditor(), "HTML editor");
        // Created before the form is loaded, so its destructor runs on each return below and on an
        // exception.
        const UnloadAtEnd unloaded(*form);
        RWStatus result = RWStatus::Failed;
        form->LoadForm(text, errorInfo, result);
        if (result != RWStatus::Done) return result;
        // An accepted but unedited text returns here, before the setter is reached.
        if (text == field->HTMLText()) return RWStatus::NotApplicable;
        field->SetHTMLText(text);
        return RWStatus::Done;
    });
}

}  // namespace rw
