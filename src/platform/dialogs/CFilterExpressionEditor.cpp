/*
 * Moves filter text between an expression tree and the line shown, turning a raised RWError into a
 * status and error information.
 */
#include "platform/dialogs/CFilterExpressionEditor.h"

#include "reportwriting/RWError.h"

namespace rw {

namespace {

// Runs `body`: status 1, or 3 with what it raised.
template <class Body>
void Answer(ErrorInfoPtr& errorInfo, RWStatus& status, Body&& body) {
    // Set first so that an exception other than RWError, which passes through, still leaves a
    // failed status.
    status = RWStatus::Failed;
    try {
        body();
        status = RWStatus::Done;
    } catch (const RWError& error) {
        errorInfo = ErrorInfo::From(error);
    }
}

}  // namespace

void CFilterExpressionEditor::LoadExpression(const std::shared_ptr<IExpressionTree>& expression,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Answer(errorInfo, status, [&] {
        std::string text;
        // The text goes to a local first, so a GetText that raises leaves the shown text and the
        // change mark alone; a null tree loads as empty text.
        if (expression) expression->GetText(true, 0, text);
        shown_ = std::move(text);
        changed_ = false;
    });
}

void CFilterExpressionEditor::SaveExpression(const std::shared_ptr<IExpressionTree>& expression,
                                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    Answer(errorInfo, status, [&] {
        if (!expression) throw RWError::MissingObject("filter expression");
        expression->SetText(shown_);
    });
}

void CFilterExpressionEditor::Type(std::string text) {
    shown_ = std::move(text);
    changed_ = true;
}

}  // namespace rw
