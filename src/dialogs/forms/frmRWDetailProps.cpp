/*
 * Shows two linked check boxes and carries their states between the caller's two flags and the
 * user. LoadForm gives RunLoadForm a step that fills the boxes and one that writes the flags after
 * OK. Between them AcceptChanges copies the boxes into two members, the only place the choices
 * survive once the form is unloaded. The first box's click handler governs the second box, both
 * while the form is being filled and while the user works in it.
 */
#include "dialogs/forms/frmRWDetailProps.h"

#include "core/modRWErrorTrap.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/ControlDesign.h"

namespace rw {

namespace {

// Must equal a name in the traits table: the constructor looks the form up by it and throws when
// there is no such row.
constexpr const char* kForm = "frmRWDetailProps";
constexpr int16_t kRenderHorizontally = 0;
constexpr int16_t kRepeatHeader = 1;

// The second box starts at 360, set in by 180 from the first, on which it depends.
constexpr ControlDesign kControls[] = {
    {ControlKind::CheckBox, "chkValue", kRenderHorizontally, 180, 180, 4575, 255, "Render horizontally"},
    {ControlKind::CheckBox, "chkValue", kRepeatHeader, 360, 480, 4575, 255, "Repeat header"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kOK, 2400, 840, 1110, 325, "OK"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kCancel, 3600, 840, 1110, 325, "Cancel"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kHelp, 4800, 840, 1110, 325, "Help"},
};

constexpr RWLibraryForm::CaptionRow kCaptions[] = {
    {nullptr, -1, 7751},
    {"chkValue", kRenderHorizontally, 7752},
    {"chkValue", kRepeatHeader, 7753},
    {"cmdAction", RWLibraryForm::kOK, 2598},
    {"cmdAction", RWLibraryForm::kCancel, 2511},
    {"cmdAction", RWLibraryForm::kHelp, 2528},
};

constexpr RWLibraryForm::TabRow kTabOrder[] = {
    {"chkValue", kRenderHorizontally},
    {"chkValue", kRepeatHeader},
    {"cmdAction", RWLibraryForm::kOK},
    {"cmdAction", RWLibraryForm::kCancel},
    {"cmdAction", RWLibraryForm::kHelp},
};

}  // namespace

frmRWDetailProps::frmRWDetailProps() : RWLibraryForm(RWLibraryFormTraitsOf(kForm)) {
    SetCaption("Detail");
    SetClientSize(6030, 1290);
    // Wired in the constructor, so the handler is in place before InitializeControls sets the
    // first box and counts on its click.
    Events().OnClick("chkValue", [this](int16_t index) { chkValue_Click(index); });
}

void frmRWDetailProps::Design() { DesignControls(*this, kControls); }

void frmRWDetailProps::LoadForm(bool& renderChildrenHorizontally, bool& repeatDetailHeader, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) {
        SetCaptions();
        SetTabOrder();
        InitializeControls(renderChildrenHorizontally, repeatDetailHeader, stepError, stepStatus);
    };
    // OK copied the boxes into the members before the form unloaded itself.
    const auto readBack = [&](ErrorInfoPtr&, RWStatus& stepStatus) {
        // The flags are written only in this step, which runs only after OK; a cancelled or failed
        // run leaves them as the caller passed them.
        renderChildrenHorizontally = renderChildrenHorizontally_;
        repeatDetailHeader = repeatDetailHeader_;
        stepStatus = RWStatus::Done;
    };
    // The run's result number is taken over as the status, so kAccepted, kCancelled and kFailed
    // must stay equal to the RWStatus values 1, 2 and 3.
    status = static_cast<RWStatus>(RunLoadForm(errorInfo, prepare, readBack));
}

void frmRWDetailProps::SetCaptions() { ApplyCaptions(kCaptions); }

void frmRWDetailProps::SetTabOrder() { ApplyTabOrder(kTabOrder); }

void frmRWDetailProps::InitializeControls(bool renderChildrenHorizontally, bool repeatDetailHeader,
                                          ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "InitializeControls", errorInfo, status, [&] {
        // A change of the first box runs its click, which settles the second box before step 2.
        Get<CCheckBox>("chkValue", kRenderHorizontally).SetValue(CCheckBox::ValueOf(renderChildrenHorizontally));
        // Comes second so that the caller's flag has the last word over the tick the click set:
        // with true and false the second box ends unticked, yet disabled.
        Get<CCheckBox>("chkValue", kRepeatHeader).SetValue(CCheckBox::ValueOf(repeatDetailHeader));
        return RWStatus::Done;
    });
}

void frmRWDetailProps::chkValue_Click(int16_t index) {
    RunHandler("chkValue_Click", false, [&](ErrorInfoPtr&) {
        // Both boxes share this handler. A click of the second one, or a change made to it below,
        // has nothing to settle and ends here.
        if (index != kRenderHorizontally) return;
        auto& repeat = Get<CCheckBox>("chkValue", kRepeatHeader);
        if (Get<CCheckBox>("chkValue", kRenderHorizontally).IsChecked()) {
            repeat.SetEnabled(false);
            repeat.SetValue(CCheckBox::Checked);
        } else {
            // Only the lock is lifted. A tick set while the first box was checked stays: ticking
            // and then unticking the first box leaves the second one ticked and open to change.
            repeat.SetEnabled(true);
        }
    });
}

// Runs on OK while the boxes still exist; the members filled here are what readBack and the two
// getters answer from afterwards.
void frmRWDetailProps::AcceptChanges(ErrorInfoPtr&, RWStatus& status) {
    renderChildrenHorizontally_ = Get<CCheckBox>("chkValue", kRenderHorizontally).IsChecked();
    repeatDetailHeader_ = Get<CCheckBox>("chkValue", kRepeatHeader).IsChecked();
    status = RWStatus::Done;
}

}  // namespace rw
