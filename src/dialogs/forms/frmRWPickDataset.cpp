/*
 * Lets the user browse a document's server session for a report and hands the picked one back.
 * LoadForm runs the dialog in two steps: one sets the texts, connects the browser and lays out the
 * window, the other copies the choice to the caller after OK. While the dialog is up, OK either
 * ends the run on a report or steps into a folder. The form keeps no copy of the selection: the
 * hosted browser holds it, and both the OK handler and the final step ask the browser for it.
 */
#include "dialogs/forms/frmRWPickDataset.h"

#include <algorithm>
#include <cmath>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CFrame.h"
#include "platform/forms/CHostedControl.h"
#include "platform/forms/ControlDesign.h"
#include "reportwriting/IErrorHandler.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

constexpr const char* kForm = "frmRWPickDataset";
constexpr int32_t kReportsFolder = 21;
constexpr int32_t kReportSubtypes[] = {769, 768, 774};
constexpr int32_t kFolderType = 8;
constexpr float kBrowserLeft = 150;
constexpr float kBrowserTop = 180;
constexpr float kBrowserBottomMargin = 180;
constexpr float kBrowserSideMargins = 270;
constexpr float kMinimumBrowserHeight = 2100;
constexpr float kCheckBoxTop = 120;

// Positions inside a frame count from that frame. The three buttons fill fraButtons exactly: the
// last starts at 2400 and is 1110 wide, which gives the frame's width of 3510. Form_Resize later
// overrides the places of the browser, the strip and the button frame, and the top of the check
// box.
constexpr ControlDesign kControls[] = {
    {ControlKind::Hosted, "ctlComponents", -1, 150, 180, 4860, 4860, "", nullptr, -1, clsid::ObjectBrowser.data()},
    {ControlKind::Frame, "fraControls", -1, 150, 5040, 4860, 1155},
    {ControlKind::CheckBox, "chkCopyFormatting", -1, 0, 0, 3255, 255, "Copy formatting", "fraControls"},
    {ControlKind::Frame, "fraButtons", -1, 180, 600, 3510, 555, "", "fraControls"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kOK, 0, 0, 1110, 330, "OK", "fraButtons"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kCancel, 1200, 0, 1110, 330, "Cancel", "fraButtons"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kHelp, 2400, 0, 1110, 330, "Help", "fraButtons"},
};

constexpr RWLibraryForm::CaptionRow kCaptions[] = {
    {nullptr, -1, 10849},
    {"chkCopyFormatting", -1, 10848},
    {"cmdAction", RWLibraryForm::kOK, 2598},
    {"cmdAction", RWLibraryForm::kCancel, 2511},
    {"cmdAction", RWLibraryForm::kHelp, 2528},
};

constexpr RWLibraryForm::TabRow kTabOrder[] = {
    {"ctlComponents", -1},
    {"chkCopyFormatting", -1},
    {"cmdAction", RWLibraryForm::kOK},
    {"cmdAction", RWLibraryForm::kCancel},
    {"cmdAction", RWLibraryForm::kHelp},
};

}  // namespace

frmRWPickDataset::frmRWPickDataset() : RWLibraryForm(RWLibraryFormTraitsOf(kForm)) {
    SetCaption("Dataset");
    SetBorder(FormBorder::Sizable);
    SetClientSize(5130, 6195);
    Events().OnResize([this] { Form_Resize(); });
}

void frmRWPickDataset::Design() {
    DesignControls(*this, kControls);
    Get<CFrame>("fraControls").SetBordered(false);
    Get<CFrame>("fraButtons").SetBordered(false);
}

IObjectBrowser& frmRWPickDataset::Browser() {
    // The reference returned does not own the browser, so it is good only while the hosted control
    // keeps its object.
    const auto browser = QueryInterface<IObjectBrowser>(Get<CHostedControl>("ctlComponents").Object());
    if (!browser) throw RWError(errors::TypeMismatch, "The browser of the dataset picker is of another kind");
    return *browser;
}

void frmRWPickDataset::LoadForm(CRWDocument& document, std::shared_ptr<IServerObject>& picked, bool& takeFormatting,
                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) {
        SetCaptions();
        SetTabOrder();
        InitializeControls(document, stepError, stepStatus);
        // The window is laid out for its size as it appears, before any resize of the user's.
        if (stepStatus != RWStatus::Failed) Form_Resize();
    };
    // OK hid the form: the browser still holds the picked report.
    const auto readBack = [&](ErrorInfoPtr&, RWStatus& stepStatus) {
        picked = Browser().SelectedObject();
        takeFormatting = Get<CCheckBox>("chkCopyFormatting").IsChecked();
        stepStatus = RWStatus::Done;
    };
    // The run's result and RWStatus share their numbers (1 done, 2 cancelled, 3 failed), which is
    // what makes this cast valid.
    status = static_cast<RWStatus>(RunLoadForm(errorInfo, prepare, readBack));
}

void frmRWPickDataset::InitializeControls(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "InitializeControls", errorInfo, status, [&] {
        Control("fraButtons").SetBackColor(syscolor::ButtonFace);
        auto& browser = Browser();
        const auto filter = RWRequire(browser.SubtypeFilter(), "subtype filter");
        // Clearing first makes the listed subtypes the whole filter, whatever the browser held
        // before.
        filter->Clear();
        for (int32_t subtype : kReportSubtypes) filter->Add(subtype);
        const auto session = document.VKBSession();
        if (browser.Connect(session, nullptr, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // A session without a reports folder leaves the browser where Connect put it, on no folder.
        std::shared_ptr<IFolder> folder;
        // The lookup gets its own error and status so that a missing folder neither fails the
        // dialog nor leaves an error in the caller's errorInfo.
        ErrorInfoPtr lookup;
        RWStatus found = RWStatus::Failed;
        RWRequire(RWRuntime::Current()->ErrorHandler(), "error handler")
            ->GetSystemFolder(session, kReportsFolder, folder, lookup, nullptr, found);
        browser.SetCurrentFolder(folder);
        browser.SetShowsFolderTree(false);
        browser.SetMultipleSelection(false);
        return RWStatus::Done;
    });
}

void frmRWPickDataset::SetCaptions() { ApplyCaptions(kCaptions); }

void frmRWPickDataset::SetTabOrder() { ApplyTabOrder(kTabOrder); }

void frmRWPickDataset::cmdAction_Click(int16_t index) {
    // Cancel and Help keep the behaviour of the base form; only OK depends on what is selected.
    if (index != kOK) return RWLibraryForm::cmdAction_Click(index);
    RunHandler("cmdAction_Click", true, [&](ErrorInfoPtr&) {
        auto& browser = Browser();
        const auto selected = browser.SelectedObject();
        if (!selected) return;
        switch (selected->Type()) {
            case server::kTypeReport:
                // The result is set before the run ends, so that LoadForm sees an accepted dialog
                // and reads the choice back.
                SetResult(kAccepted);
                return EndRun();
            case kFolderType: {
                const auto folder = QueryInterface<IFolder>(selected);
                if (!folder) throw RWError(errors::TypeMismatch, "The selected folder cannot be opened");
                // No result is set here, so the dialog stays open on the folder's contents and OK
                // can be pressed again.
                return browser.SetCurrentFolder(folder);
            }
            default: return;
        }
    });
}

// At the initial inner size of 5130 by 6195 the strip is 600 + 555 = 1155 high, the browser gets
// 6195 - 180 - 1155 = 4860 in height and 5130 - 270 = 4860 in width, and the buttons start at 4860
// - 3510 = 1350. Below an inner height of 3435 the browser stays 2100 high and the strip runs past
// the lower edge.
void frmRWPickDataset::Form_Resize() {
    TracedReportAndSwallow(kForm, "Form_Resize", 0, [&] {
        auto& strip = Control("fraControls");
        auto& buttons = Control("fraButtons");
        // The strip's height has to be settled first, because the browser's height is what the
        // strip leaves over.
        strip.SetHeight(buttons.Top() + buttons.Height());
        const float height =
            std::max(std::nearbyint(ScaleHeight() - kBrowserBottomMargin - strip.Height()), kMinimumBrowserHeight);
        const float width =
            std::max(std::nearbyint(ScaleWidth() - kBrowserSideMargins), std::nearbyint(buttons.Width()));
        auto& browser = Control("ctlComponents");
        browser.Move(kBrowserLeft, kBrowserTop, width, height);
        // The strip hangs on the browser's new position, so the browser must have been moved
        // before this line.
        strip.Move(browser.Left(), browser.Top() + browser.Height(), width, strip.Height());
        Control("chkCopyFormatting").SetTop(kCheckBoxTop);
        buttons.SetLeft(strip.Width() - buttons.Width());
        return 0;
    });
}

}  // namespace rw
