/*
 * Edits the settings of one group level and hands them back in the caller's RWGroupChoices after
 * OK. LoadForm's first step runs in a fixed order: captions come before ResizeControls, which
 * measures them, and the parent's page-by style is stored before InitializeControls, which picks
 * the list entries by it. While the form is open, the page break box switches restart numbering on
 * and off. ReadControls then gathers the controls, which are still there because this form is
 * hidden and not unloaded.
 */
#include "dialogs/forms/frmRWGroupProps.h"

#include <algorithm>
#include <cmath>

#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "platform/forms/CCheckBox.h"
#include "platform/forms/CComboBox.h"
#include "platform/forms/CLabel.h"
#include "platform/forms/CLine.h"
#include "platform/forms/ControlDesign.h"

namespace rw {

namespace {

constexpr const char* kForm = "frmRWGroupProps";
constexpr int32_t kKeepTogether = 1;
constexpr int32_t kParentKeepsPages = 2;  // under it a level can only keep its pages together
constexpr int32_t kHeaderCaption = 7866;
constexpr int32_t kFooterCaption = 7867;
constexpr float kBoxMargin = 360;
constexpr float kListGap = 120;
constexpr float kListMargin = 390;
constexpr float kWindowMargin = 240;
constexpr float kMinimumWidth = 5100;
constexpr float kButtonGap = 90;

constexpr ControlDesign kControls[] = {
    {ControlKind::CheckBox, "chkKeepGroupTogether", -1, 180, 180, 3855, 255, "Keep together"},
    {ControlKind::CheckBox, "chkPageBreakBetweenGroups", -1, 180, 540, 3915, 255, "Page break"},
    {ControlKind::CheckBox, "chkRestartPageNumbering", -1, 360, 900, 3735, 255, "Restart numbering"},
    {ControlKind::Label, "lblPageByMode", -1, 180, 1260, 1245, 195, "Page by"},
    {ControlKind::ComboBox, "cboPageByMode", -1, 1560, 1260, 1740, 315},
    {ControlKind::CheckBox, "chkRenderHorizontally", -1, 180, 1620, 3735, 255, "Horizontally"},
    {ControlKind::Line, "linSeparator", -1, 180, 2040, 5400, 2040},
    {ControlKind::CheckBox, "chkShowHeader", -1, 180, 2220, 3555, 255, "Header"},
    {ControlKind::CheckBox, "chkShowFooter", -1, 180, 2580, 3555, 255, "Footer"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kOK, 1980, 3000, 1110, 325, "OK"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kCancel, 3180, 3000, 1110, 325, "Cancel"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kHelp, 4380, 3000, 1110, 325, "Help"},
    {ControlKind::Label, "lblAutosize", -1, 300, 2880, 1320, 195, "Autosize"},
};

// The header and footer boxes are absent because their captions take in the level's name, which
// SetCaptions adds. The window has no row either, as its caption is the caller's to set.
constexpr RWLibraryForm::CaptionRow kCaptions[] = {
    {"chkKeepGroupTogether", -1, 1418},
    {"chkPageBreakBetweenGroups", -1, 1420},
    {"chkRestartPageNumbering", -1, 1419},
    {"lblPageByMode", -1, 3990},
    {"cmdAction", RWLibraryForm::kOK, 2598},
    {"cmdAction", RWLibraryForm::kCancel, 2511},
    {"cmdAction", RWLibraryForm::kHelp, 2528},
};

// chkRenderHorizontally is left out on purpose: SetTabOrder takes its tab stop away and
// InitializeControls hides it.
constexpr RWLibraryForm::TabRow kTabOrder[] = {
    {"chkKeepGroupTogether", -1}, {"chkPageBreakBetweenGroups", -1}, {"chkRestartPageNumbering", -1},
    {"lblPageByMode", -1},        {"cboPageByMode", -1},             {"chkShowHeader", -1},
    {"chkShowFooter", -1},        {"cmdAction", RWLibraryForm::kOK}, {"cmdAction", RWLibraryForm::kCancel},
    {"cmdAction", RWLibraryForm::kHelp},
};

// The boxes whose widths follow their captions, in the order they are fitted.
constexpr const char* kFittedBoxes[] = {"chkKeepGroupTogether", "chkPageBreakBetweenGroups",
                                        "chkRestartPageNumbering"};

// The page-by entries: text, style value, and whether a parent of that style offers it.
struct PageByEntry {
    int32_t messageId;
    int32_t style;
    bool (*offered)(int32_t parentStyle);
};
// Under a parent of style 1 the list offers 2, 1 and 3; under style 3 it offers 2 and 3; under
// style 2 only 2. The order here is the order in the list.
constexpr PageByEntry kPageByEntries[] = {
    {3987, 2, [](int32_t) { return true; }},
    {3988, 1, [](int32_t parent) { return parent == 1; }},
    {3989, 3, [](int32_t parent) { return parent != kParentKeepsPages; }},
};

// Whole twips, a half to the even neighbour.
float Whole(float value) { return std::nearbyint(value); }

}  // namespace

frmRWGroupProps::frmRWGroupProps() : RWLibraryForm(RWLibraryFormTraitsOf(kForm)) {
    // The qualified call sets the window's design caption directly; SetCaption is virtual in this
    // class, and a constructor would not reach a derived override anyway.
    CForm::SetCaption("Group");
    SetClientSize(5700, 3450);
    Events().OnClick("chkPageBreakBetweenGroups", [this](int16_t) { chkPageBreakBetweenGroups_Click(); });
}

void frmRWGroupProps::Design() {
    DesignControls(*this, kControls);
    // A measuring tool that the user never sees: with auto-size on, its width follows its caption,
    // and TextWidth depends on that.
    auto& autosize = Get<CLabel>("lblAutosize");
    autosize.SetVisible(false);
    autosize.SetAutoSize(true);
}

void frmRWGroupProps::LoadForm(const std::string& levelCaption, RWGroupChoices& choices, int32_t parentPageByStyle,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) {
        SetCaptions(levelCaption);
        SetTabOrder();
        parentPageByStyle_ = parentPageByStyle;
        ResizeControls();
        InitializeControls(choices, stepError, stepStatus);
    };
    // OK hid the form: the controls still hold the user's choices.
    const auto readBack = [&](ErrorInfoPtr&, RWStatus& stepStatus) {
        // ReadControls builds a separate copy, so if reading a control throws, the assignment does
        // not happen and the caller's choices stay whole.
        choices = ReadControls(choices);
        stepStatus = RWStatus::Done;
    };
    status = static_cast<RWStatus>(RunLoadForm(errorInfo, prepare, readBack));
}

void frmRWGroupProps::SetCaptions(const std::string& levelCaption) {
    ApplyCaptions(kCaptions);
    const std::pair<const char*, int32_t> named[] = {{"chkShowHeader", kHeaderCaption},
                                                     {"chkShowFooter", kFooterCaption}};
    for (const auto& caption : named) {
        // Each box has a trap of its own, so a missing header box does not cost the footer box its
        // caption.
        TrapSilently(0, [&] {
            Control(caption.first).SetCaption(RWFormatResource(caption.second, {Variant(levelCaption)}));
            return 0;
        });
    }
}

void frmRWGroupProps::SetTabOrder() {
    ApplyTabOrder(kTabOrder);
    TrapSilently(0, [&] {
        Control("chkRenderHorizontally").SetTabStop(false);
        return 0;
    });
}

float frmRWGroupProps::TextWidth(const std::string& text) {
    auto& autosize = Get<CLabel>("lblAutosize");
    // The caption must be set before the width is read. The label keeps the last text measured,
    // which does no harm as it is hidden.
    autosize.SetCaption(text);
    return autosize.Width();
}

void frmRWGroupProps::ResizeControls() {
    // A failure part way leaves the sizes already set in place, and LoadForm goes on to fill the
    // controls.
    TracedReportAndSwallow(kForm, "ResizeControls", 0, [&] {
        for (const char* name : kFittedBoxes) {
            auto& box = Control(name);
            box.SetWidth(TextWidth(box.Caption()) + kBoxMargin);
        }
        auto& label = Control("lblPageByMode");
        auto& list = Control("cboPageByMode");
        // With the label at its design place and size this gives 180 + 1245 + 120 = 1545.
        list.SetLeft(label.Left() + label.Width() + kListGap);
        float widest = 0;
        // All the entries are measured from the table, even those this parent does not offer: the
        // list is still empty at this point, and its width so does not depend on the parent.
        for (const auto& entry : kPageByEntries) widest = std::max(widest, Whole(TextWidth(RWResourceText(entry.messageId))));
        list.SetWidth(widest + kListMargin);

        // Finds the rightmost edge among the list and the fitted boxes. The header and footer
        // boxes do not count, so a long level name does not widen the window.
        float right = Whole(list.Left() + list.Width());
        for (const char* name : kFittedBoxes) {
            const auto& box = Control(name);
            if (box.Left() + box.Width() > right) right = Whole(box.Left() + box.Width());
        }
        // A right edge of 4000 would need 4240 and gets the minimum of 5100; one of 5000 gives
        // 5240.
        SetWidth(std::max(right + kWindowMargin, kMinimumWidth));

        float left = Width() - kWindowMargin;
        // Places the buttons from right to left, Help first. In a window 5100 wide with buttons of
        // 1110, Help starts at 3750, Cancel at 2550 and OK at 1350. The index runs down to -1 to
        // end the loop, so it must be signed.
        for (int16_t index = kHelp; index >= kOK; --index) {
            auto& button = Control("cmdAction", index);
            left -= button.Width();
            button.SetLeft(left);
            left -= kButtonGap;
        }
        const auto& help = Control("cmdAction", kHelp);
        // Needs Help's final position, so it follows the loop; the line then ends flush with the
        // buttons.
        Get<CLine>("linSeparator").SetX2(help.Left() + help.Width());
        return 0;
    });
}

void frmRWGroupProps::InitializeControls(const RWGroupChoices& choices, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "InitializeControls", errorInfo, status, [&] {
        // Only the value 1 shows as a tick. Another value, such as 2, shows unticked and comes
        // back as 0 after OK.
        Get<CCheckBox>("chkKeepGroupTogether").SetValue(CCheckBox::ValueOf(choices.keepGroupTogether == kKeepTogether));
        auto& pageBreak = Get<CCheckBox>("chkPageBreakBetweenGroups");
        pageBreak.SetValue(CCheckBox::ValueOf(choices.pageBreakBetweenGroups));
        auto& restart = Get<CCheckBox>("chkRestartPageNumbering");
        restart.SetValue(CCheckBox::ValueOf(choices.restartPageNumbering));
        // Set directly, so that the opening state does not hang on whether setting the page break
        // box ran its click.
        restart.SetEnabled(pageBreak.IsChecked());

        auto& list = Get<CComboBox>("cboPageByMode");
        list.Clear();
        for (const auto& entry : kPageByEntries)
            if (entry.offered(parentPageByStyle_)) list.AddItem(RWResourceText(entry.messageId), entry.style);
        // The entry is found by its style and not by position, which shifts with the parent: style
        // 3 is at position 2 under a parent of style 1, but at 1 under a parent of style 3.
        for (int32_t position = 0; position < list.ListCount(); ++position) {
            if (list.ItemData(position) != choices.pageByStyle) continue;
            list.SetListIndex(position);
            break;
        }
        // There is a single entry in this case, so the user has nothing to choose.
        if (parentPageByStyle_ == kParentKeepsPages) list.SetEnabled(false);

        Control("chkRenderHorizontally").SetVisible(false);
        Get<CCheckBox>("chkShowHeader").SetValue(CCheckBox::ValueOf(choices.showHeader));
        Get<CCheckBox>("chkShowFooter").SetValue(CCheckBox::ValueOf(choices.showFooter));
        return RWStatus::Done;
    });
}

void frmRWGroupProps::chkPageBreakBetweenGroups_Click() {
    TrapSilently(0, [&] {
        Control("chkRestartPageNumbering").SetEnabled(Get<CCheckBox>("chkPageBreakBetweenGroups").IsChecked());
        return 0;
    });
}

RWGroupChoices frmRWGroupProps::ReadControls(const RWGroupChoices& given) {
    // Starting from the given choices carries renderChildrenHorizontally through, since its box is
    // hidden and not read.
    RWGroupChoices chosen = given;
    chosen.keepGroupTogether = Get<CCheckBox>("chkKeepGroupTogether").IsChecked() ? kKeepTogether : 0;
    chosen.pageBreakBetweenGroups = Get<CCheckBox>("chkPageBreakBetweenGroups").IsChecked();
    // The tick is read even when the box is disabled, so restart numbering can come back true
    // while the page break is false.
    chosen.restartPageNumbering = Get<CCheckBox>("chkRestartPageNumbering").IsChecked();
    chosen.showFooter = Get<CCheckBox>("chkShowFooter").IsChecked();
    chosen.showHeader = Get<CCheckBox>("chkShowHeader").IsChecked();
    // A style no entry offers (3 under a parent of style 2) leaves nothing selected: it stays.
    const auto& list = Get<CComboBox>("cboPageByMode");
    if (list.ListIndex() >= 0) chosen.pageByStyle = list.ItemData(list.ListIndex());
    return chosen;
}

}  // namespace rw
