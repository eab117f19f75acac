/*
 * Sets up the control by handing out a fresh editor and keeping a reference to it, so text typed
 * here is what the caller later saves through that editor.
 */
#include "platform/dialogs/CFilterExpressionControl.h"

#include "reportwriting/RWError.h"

namespace rw {

void CFilterExpressionControl::Initialize(const std::shared_ptr<IZEPRWDocument>& document,
                                          const std::shared_ptr<IZEPRWDataset>& dataset,
                                          std::shared_ptr<IFilterExpressionEditor>& editor, ErrorInfoPtr& errorInfo,
                                          RWStatus& status) {
    // Failure is assumed first; the early return for a null document leaves the editor and dataset
    // of the last set-up in place.
    status = RWStatus::Failed;
    if (!document) {
        errorInfo = ErrorInfo::From(RWError::MissingObject("document of the filter"));
        return;
    }
    dataset_ = dataset;
    editor_ = std::make_shared<CFilterExpressionEditor>();
    editor = editor_;
    status = RWStatus::Done;
}

void CFilterExpressionControl::Type(std::string text) {
    if (!settings_.editable || !editor_) {
        throw RWError(errors::InvalidProcedureCall, "The filter expression cannot be typed into");
    }
    editor_->Type(std::move(text));
}

std::string CFilterExpressionControl::Text() const { return editor_ ? editor_->Text() : std::string(); }

}  // namespace rw
