/*
 * Drives the filter expression control from two sides: as the user, through Type, and as its
 * owner, through the editor that Initialize hands out. Typing is refused until Initialize has
 * succeeded. The editor loads a tree's expression into the text and saves the text back into a
 * tree, and its change state is 1 after typing and 0 after a load or a clear. Refused typing
 * raises, whereas the editor and Initialize report failures by status and error information.
 */
#include <gtest/gtest.h>

#include "platform/dialogs/CFilterExpressionControl.h"
#include "platform/server/CExpressionTree.h"
#include "reportwriting/RWError.h"
#include "reportwriting/ZEPRWFactory.h"
#include "reportwriting/server/ServerConstants.h"
#include "support/ErrorOf.h"
#include "support/ReportingRuntime.h"

namespace rw {
namespace {

class FilterExpressionControl : public test::ReportingRuntime {
protected:
    // Each call starts the control over with a new editor and an empty text, so call it before
    // typing anything that has to last.
    std::shared_ptr<IFilterExpressionEditor> SetUpControl() {
        std::shared_ptr<IFilterExpressionEditor> editor;
        control.Initialize(ZEPRWFactory::Create()->NewZEPRWDocument(), nullptr, editor, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return editor;
    }

    CFilterExpressionControl control;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
};

TEST_F(FilterExpressionControl, TheUserTypesOnlyIntoAnEditableControlThatWasSetUp) {
    EXPECT_EQ(test::ErrorOf([&] { control.Type("A = 1"); }), errors::InvalidProcedureCall);
    std::shared_ptr<IFilterExpressionEditor> editor;
    // Without a document there is no set-up: the call reports ObjectRequired and hands out no
    // editor.
    control.Initialize(nullptr, nullptr, editor, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
    EXPECT_EQ(editor, nullptr);

    editor = SetUpControl();
    control.SetEditable(false);
    EXPECT_EQ(test::ErrorOf([&] { control.Type("A = 1"); }), errors::InvalidProcedureCall);
    control.SetEditable(true);
    control.Type("A = 1");
    EXPECT_EQ(editor->ChangeState(), 1);
    EXPECT_EQ(control.Text(), "A = 1");
    EXPECT_NE(SetUpControl(), editor);  // every set-up hands out a new editor
    EXPECT_EQ(control.Text(), "");
}

TEST_F(FilterExpressionControl, TheEditorLoadsAndSavesExpressionsAndKeepsTheTreeOnARefusal) {
    auto editor = SetUpControl();
    auto tree = std::make_shared<server::CExpressionTree>();
    tree->SetText("A = 1");
    editor->LoadExpression(tree, errorInfo, status);
    EXPECT_EQ(control.Text(), "A = 1");
    EXPECT_EQ(editor->ChangeState(), 0);

    // The open bracket is never closed, so the save is refused before the tree is touched. The
    // tree keeps A = 1 and the typed text still counts as changed.
    control.Type("(A = 2");
    editor->SaveExpression(tree, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), server::failures::InvalidArgument);
    EXPECT_EQ(tree->Text(), "A = 1");
    EXPECT_EQ(editor->ChangeState(), 1);

    control.Type("A = 2");
    editor->SaveExpression(tree, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Done);
    EXPECT_EQ(tree->Text(), "A = 2");
    editor->ClearChangeState();
    EXPECT_EQ(editor->ChangeState(), 0);

    // A missing tree is reported through the status as well, not raised.
    editor->SaveExpression(nullptr, errorInfo, status);
    EXPECT_EQ(status, RWStatus::Failed);
    EXPECT_EQ(errorInfo->Number(), errors::ObjectRequired);
}

}  // namespace
}  // namespace rw
