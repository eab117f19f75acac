/*
 * Lets the user edit one piece of HTML text in a box and returns it through the caller's string
 * after OK, with spaces at both ends removed. The form is only hidden on OK, so the text is read
 * straight from the box and no member keeps a copy.
 */
#include "dialogs/forms/frmRWHTMLEditor.h"

#include "core/modRWErrorTrap.h"
#include "platform/forms/CTextBox.h"
#include "platform/forms/ControlDesign.h"

namespace rw {

namespace {

constexpr const char* kForm = "frmRWHTMLEditor";

constexpr ControlDesign kControls[] = {
    {ControlKind::TextBox, "txtHTML", -1, 120, 120, 5430, 5295},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kOK, 2040, 5550, 1110, 325, "OK"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kCancel, 3240, 5550, 1110, 325, "Cancel"},
    {ControlKind::CommandButton, "cmdAction", RWLibraryForm::kHelp, 4440, 5550, 1110, 325, "Help"},
};

constexpr RWLibraryForm::CaptionRow kCaptions[] = {
    {nullptr, -1, 10742},
    {"cmdAction", RWLibraryForm::kOK, 2598},
    {"cmdAction", RWLibraryForm::kCancel, 2511},
    {"cmdAction", RWLibraryForm::kHelp, 2528},
};

constexpr RWLibraryForm::TabRow kTabOrder[] = {
    {"txtHTML", -1},
    {"cmdAction", RWLibraryForm::kOK},
    {"cmdAction", RWLibraryForm::kCancel},
    {"cmdAction", RWLibraryForm::kHelp},
};

// Only spaces go: a line break or a tab at either end may be part of the markup's layout.
std::string WithoutOuterSpaces(const std::string& text) {
    // For two spaces, "a b" and one more space, the first kept position is 2 and the last is 4, so
    // 3 characters are taken and the inner space stays.
    const auto first = text.find_first_not_of(' ');
    // Empty or all-space text ends here; substr would throw if it were given npos as its start.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

frmRWHTMLEditor::frmRWHTMLEditor() : RWLibraryForm(RWLibraryFormTraitsOf(kForm)) {
    SetCaption("HTML");
    SetClientSize(5670, 6000);
}

void frmRWHTMLEditor::Design() {
    DesignControls(*this, kControls);
    Get<CTextBox>("txtHTML").Design(true, CTextBox::Both);
}

void frmRWHTMLEditor::LoadForm(std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status) {
    const auto prepare = [&](ErrorInfoPtr& stepError, RWStatus& stepStatus) {
        SetCaptions();
        SetTabOrder();
        InitializeControls(text, stepError, stepStatus);
    };
    // OK hid the form: the box still holds the user's text.
    const auto readBack = [&](ErrorInfoPtr&, RWStatus& stepStatus) {
        // Trimming happens only on this way back. Cancel leaves the caller's text alone, while OK
        // can change it even if the user typed nothing: " a " comes back as "a".
        text = WithoutOuterSpaces(Get<CTextBox>("txtHTML").Text());
        stepStatus = RWStatus::Done;
    };
    status = static_cast<RWStatus>(RunLoadForm(errorInfo, prepare, readBack));
}

void frmRWHTMLEditor::InitializeControls(const std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kForm, "InitializeControls", errorInfo, status, [&] {
        // The text is shown as given, outer spaces included. If the box is missing, the trap turns
        // that into status 3, which makes the whole run answer 3.
        Get<CTextBox>("txtHTML").SetText(text);
        return RWStatus::Done;
    });
}

void frmRWHTMLEditor::SetCaptions() { ApplyCaptions(kCaptions); }

void frmRWHTMLEditor::SetTabOrder() { ApplyTabOrder(kTabOrder); }

}  // namespace rw
