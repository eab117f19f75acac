#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "dialogs/forms/RWLibraryFormTraits.h"
#include "platform/forms/CForm.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The frame every dialog form of the library is built on: the outcome of the modal run, the
// error that closed it, LoadForm's course, the buttons OK, Cancel and Help (cmdAction 0-2), the
// keys Escape and F1, help, captions by message id and the tab order. A form is made with
// std::make_shared (it hands itself to the error reporter), run once and let go by its caller.
class RWLibraryForm : public CForm {
public:
    static constexpr int32_t kAccepted = 1;
    static constexpr int32_t kCancelled = 2;
    static constexpr int32_t kFailed = 3;
    static constexpr int16_t kOK = 0;
    static constexpr int16_t kCancel = 1;
    static constexpr int16_t kHelp = 2;

    // A row of a form's caption table and of its tab-order table.
    struct CaptionRow {
        const char* control;  // null: the window itself
        int16_t index;
        int32_t messageId;
    };
    struct TabRow {
        const char* control;
        int16_t index;
    };

    // 2 until OK (1) or a failure (3) decides otherwise.
    int32_t Result() const { return result_; }
    // The error that made CheckErrorType close the form; none otherwise, and none again once
    // LoadForm has ended.
    const ErrorInfoPtr& ErrorInfo() const { return errorInfo_; }
    const RWLibraryFormTraits& Traits() const { return traits_; }

    // A fatal server error (kind 1) ends the run with result 3 and is kept for LoadForm; any
    // other error is shown to the user and the form stays open. A failure of its own is reported.
    void CheckErrorType(const ErrorInfoPtr& errorInfo);
    // Looks the library's help file up (id 24) and opens the form's topic, if it has one. Status
    // 3 with the reporter's error when there is no help file; the error information becomes what
    // the lookup handed back.
    void ShowHelp(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Gives `control` the tab index `index` (and, in most forms, a tab stop, where its kind has
    // one) and counts `index` on. A failure is reported; the index then stays.
    void SetTabIndex(CControl& control, int16_t& index);

    // The buttons: OK runs the form's acceptance steps, then closes with 1; Cancel closes with 2;
    // Help opens help; further indexes are the form's own commands. A failure goes, reported, to
    // CheckErrorType.
    virtual void cmdAction_Click(int16_t index);
    // Escape without Shift, Ctrl or Alt cancels and hides the form (where the form handles it);
    // F1 with any modifiers is consumed (code 0) and opens help.
    virtual void Form_KeyDown(int16_t& keyCode, int16_t shift);

protected:
    using Step = std::function<void(ErrorInfoPtr& errorInfo, RWStatus& status)>;

    explicit RWLibraryForm(const RWLibraryFormTraits& traits);

    // LoadForm's course: result 2; the standard set-up; the announcement to the error reporter;
    // `prepare` (the form's captions, tab order, controls); the modal run; then, after OK,
    // `readBack` into the caller's arguments. A step that answers 3, a run CheckErrorType closed
    // or a trapped error gives result 3 with that error in `errorInfo`; a cancelled run gives 2
    // and leaves `errorInfo` alone. Answers the result.
    int32_t RunLoadForm(ErrorInfoPtr& errorInfo, const Step& prepare, const Step& readBack);
    // What OK does before it closes the form; status 3 keeps the form open (CheckErrorType).
    virtual void AcceptChanges(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The form's buttons past Help.
    virtual void RunCommand(int16_t) {}
    // Ends the modal run as the form's OK and Cancel do: by unloading or by hiding it.
    void EndRun();
    void SetResult(int32_t result) { result_ = result; }

    // Each row's message text becomes that control's caption; a control or a text that is not
    // there is passed over and keeps its design text.
    void ApplyCaptions(std::span<const CaptionRow> rows);
    // SetTabIndex for each row's control in order, from 0; a control that is not there is passed over.
    void ApplyTabOrder(std::span<const TabRow> rows);
    // Runs an event handler's body with an error information of its own: a trapped error is
    // reported and, like the error of a step that failed, goes to CheckErrorType.
    void RunHandler(const char* procedure, bool traced, const std::function<void(ErrorInfoPtr&)>& body);

private:
    RWLibraryFormTraits traits_;
    int32_t result_ = kCancelled;
    ErrorInfoPtr errorInfo_;
};

// Unloads a library form when the scope ends, however it ends: the form's caller lets it go so
// whatever came of the run. An unload that fails is ignored.
class UnloadAtEnd {
public:
    explicit UnloadAtEnd(CForm& form) : form_(form) {}
    ~UnloadAtEnd();
    UnloadAtEnd(const UnloadAtEnd&) = delete;
    UnloadAtEnd& operator=(const UnloadAtEnd&) = delete;

private:
    CForm& form_;
};

}  // namespace rw
