/*
 * Runs a library dialog from preparation to read-back and gives its buttons, keys and errors a
 * common treatment. RunLoadForm prepares the form, shows it modally and then looks at result_,
 * which the event handlers set before they close the form. Handlers go through RunHandler, which
 * passes failures to CheckErrorType; that either shows the error or ends the dialog with it. The
 * traits given at construction decide details such as Escape handling and whether closing hides or
 * unloads.
 */
#include "dialogs/forms/RWLibraryForm.h"

#include "core/RWRuntime.h"
#include "core/modCommonFunctions.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "platform/forms/CFormUser.h"

namespace rw {

namespace {

constexpr int32_t kHelpFileId = 24;
constexpr int32_t kShowTopicCommand = 1;
constexpr int32_t kFatalServerError = 1;  // the kind of ClassifyServerError that closes a dialog
constexpr int16_t kModifiers = CFormUser::ShiftMask | CFormUser::CtrlMask | CFormUser::AltMask;

IErrorHandler& Reporter() { return *RWRequire(RWRuntime::Current()->ErrorHandler(), "error handler"); }

}  // namespace

RWLibraryForm::RWLibraryForm(const RWLibraryFormTraits& traits) : CForm(traits.name), traits_(traits) {
    SetKeyPreview(traits_.keyPreview);
    Events().OnClick("cmdAction", [this](int16_t index) { cmdAction_Click(index); });
    Events().OnKeyDown([this](int16_t& keyCode, int16_t shift) { Form_KeyDown(keyCode, shift); });
}

int32_t RWLibraryForm::RunLoadForm(ErrorInfoPtr& errorInfo, const Step& prepare, const Step& readBack) {
    bool failed = false;
    {
        TraceScope trace(traits_.name, "LoadForm", TraceScope::Lines::LeaveOnly);
        try {
            trace.Enter();
            // The same form can run again, so the result of an earlier run is cleared first.
            result_ = kCancelled;
            // The form must already be owned by a shared pointer; otherwise this raises and the
            // run ends as kFailed.
            const auto self = shared_from_this();
            SetStandarProperties(self, traits_.name, 0);
            if (traits_.registersDialog) Reporter().RegisterDialog(self, true);
            RWStatus status = RWStatus::Failed;
            prepare(errorInfo, status);
            failed = status == RWStatus::Failed;
            if (!failed) {
                ShowModal();
                // CheckErrorType closed the form over a fatal error and left it in errorInfo_, so
                // it is handed to the caller here. A cancelled run skips readBack and is no
                // failure.
                if (result_ == kFailed) {
                    failed = true;
                    errorInfo = errorInfo_;
                } else if (result_ != kCancelled) {
                    status = RWStatus::Failed;
                    readBack(errorInfo, status);
                    failed = status == RWStatus::Failed;
                }
            }
        } catch (...) {
            errorInfo = ReportCurrentError(traits_.name, "LoadForm");
            failed = true;
        }
    }
    if (failed) result_ = kFailed;
    // The stored error is dropped so that it does not outlive this run.
    errorInfo_ = nullptr;
    return result_;
}

void RWLibraryForm::CheckErrorType(const ErrorInfoPtr& errorInfo) {
    TracedReportAndSwallow(traits_.name, "CheckErrorType", 0, [&] {
        // A null error counts as number 0. Errors of any other kind are only displayed, and the
        // form stays open.
        if (ClassifyServerError(errorInfo ? errorInfo->Number() : 0) == kFatalServerError) {
            result_ = kFailed;
            errorInfo_ = errorInfo;
            Hide();
        } else {
            RWDisplayError(errorInfo);
        }
        return 0;
    });
}

void RWLibraryForm::ShowHelp(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(traits_.name, "ShowHelp", errorInfo, status, [&] {
        std::string helpFile;
        auto context = QueryInterface<ICallContext>(errorInfo);
        RWStatus found = RWStatus::Failed;
        Reporter().GetHelpFile(kHelpFileId, helpFile, context, found);
        // The error is rewritten from the context even on success, so it becomes null when it held
        // no call context.
        errorInfo = context ? context->AsErrorInfo() : nullptr;
        if (found == RWStatus::Failed) return RWStatus::Failed;
        if (traits_.helpTopic != 0) ShowHelpTopic(WindowHandle(), helpFile, kShowTopicCommand, traits_.helpTopic);
        return RWStatus::Done;
    });
}

void RWLibraryForm::SetTabIndex(CControl& control, int16_t& index) {
    ReportAndSwallow(traits_.name, "SetTabIndex", 0, [&] {
        if (traits_.tabIndexSetsTabStop) TrapSilently(0, [&] {  // labels and frames have no tab stop
                control.SetTabStop(true);
                return 0;
            });
        control.SetTabIndex(index);
        // The index moves on only after the control has taken it, so a control that raises uses up
        // no number.
        ++index;
        return 0;
    });
}

void RWLibraryForm::cmdAction_Click(int16_t index) {
    RunHandler("cmdAction_Click", true, [&](ErrorInfoPtr& errorInfo) {
        RWStatus status = RWStatus::Failed;
        switch (index) {
            case kOK:
                AcceptChanges(errorInfo, status);
                // A failure dealt with here ends the body normally, so RunHandler does not report
                // it again. Unless it is fatal, the form stays open for another try.
                if (status == RWStatus::Failed) return CheckErrorType(errorInfo);
                // The result must be set before EndRun, since RunLoadForm reads it once the modal
                // display ends.
                result_ = kAccepted;
                return EndRun();
            case kCancel:
                result_ = kCancelled;
                return EndRun();
            case kHelp:
                ShowHelp(errorInfo, status);
                if (status == RWStatus::Failed) CheckErrorType(errorInfo);
                return;
            default:
                if (index > kHelp && index < traits_.buttons) RunCommand(index);
        }
    });
}

void RWLibraryForm::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    RunHandler("Form_KeyDown", true, [&](ErrorInfoPtr& errorInfo) {
        // Escape counts only without Shift, Ctrl or Alt; the mask ignores other bits in shift.
        if (keyCode == CFormUser::KeyEscape && (shift & kModifiers) == 0 && traits_.handlesEscape) {
            result_ = kCancelled;
            Hide();
        } else if (keyCode == CFormUser::KeyF1) {
            // keyCode is passed by reference, so zeroing it tells the caller that the key has been
            // used up.
            keyCode = 0;
            RWStatus status = RWStatus::Failed;
            ShowHelp(errorInfo, status);
            if (status == RWStatus::Failed) CheckErrorType(errorInfo);
        }
    });
}

void RWLibraryForm::AcceptChanges(ErrorInfoPtr&, RWStatus& status) { status = RWStatus::Done; }

void RWLibraryForm::EndRun() {
    if (traits_.unloadsOnClose) {
        Unload();
    } else {
        Hide();
    }
}

void RWLibraryForm::ApplyCaptions(std::span<const CaptionRow> rows) {
    for (const auto& row : rows) {
        // Each row is trapped on its own, so one that fails leaves the other captions to be set. A
        // row without a control names the form itself.
        TrapSilently(0, [&] {
            const std::string text = RWResourceText(row.messageId);
            if (row.control) {
                Control(row.control, row.index).SetCaption(text);
            } else {
                SetCaption(text);
            }
            return 0;
        });
    }
}

void RWLibraryForm::ApplyTabOrder(std::span<const TabRow> rows) {
    int16_t index = 0;
    for (const auto& row : rows) {
        TrapSilently(0, [&] {
            // If finding a control raises, the index is untouched: with rows A, B and C where B
            // raises, A gets 0 and C gets 1.
            SetTabIndex(Control(row.control, row.index), index);
            return 0;
        });
    }
}

void RWLibraryForm::RunHandler(const char* procedure, bool traced, const std::function<void(ErrorInfoPtr&)>& body) {
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    const auto run = [&] {
        body(errorInfo);
        return RWStatus::Done;
    };
    if (traced) {
        RunTraced(traits_.name, procedure, errorInfo, status, run);
    } else {
        status = Trapped(traits_.name, procedure, errorInfo, run);
    }
    // Reached with Failed only when the body raised, because a body that returns counts as Done.
    if (status == RWStatus::Failed) CheckErrorType(errorInfo);
}

UnloadAtEnd::~UnloadAtEnd() {
    // An exception leaving a destructor would end the program, so a failing unload is swallowed.
    TrapSilently(0, [&] {
        form_.Unload();
        return 0;
    });
}

}  // namespace rw
