#pragma once

#include <cstdint>
#include <string>

#include "dialogs/forms/RWLibraryForm.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// What the group-level properties dialog edits: the level's five settings and whether its header
// and footer show.
struct RWGroupChoices {
    int32_t keepGroupTogether = 0;
    bool pageBreakBetweenGroups = false;
    int32_t pageByStyle = 0;
    bool renderChildrenHorizontally = false;
    bool restartPageNumbering = false;
    bool showFooter = false;
    bool showHeader = false;

    bool operator==(const RWGroupChoices&) const = default;
};

// The group-level properties dialog. It shows one level's settings and hands back what the user
// chose; it changes nothing in the model. OK and Cancel hide it; the caller unloads it.
class frmRWGroupProps : public RWLibraryForm {
public:
    frmRWGroupProps();

    // The window's caption; the caller sets it before LoadForm.
    virtual void SetCaption(const std::string& caption) { CForm::SetCaption(caption); }
    // Shows the dialog modally for the level captioned `levelCaption`; `parentPageByStyle` is the
    // page-by style of the next outer level (1 for the outermost). Status 1 when the user confirms
    // (the choices then written back into `choices`: keep-together as 1 or 0, the page-by style
    // of the chosen entry, or the one given when no entry offers it, and render-horizontally
    // untouched), 2 when the user cancels (nothing written), 3 with `errorInfo` when it fails.
    virtual void LoadForm(const std::string& levelCaption, RWGroupChoices& choices, int32_t parentPageByStyle,
                          ErrorInfoPtr& errorInfo, RWStatus& status);

    int32_t ParentPageByStyle() const { return parentPageByStyle_; }

    // Captions from the messages; the header and footer boxes name the level. A control or text
    // that is not there keeps its design text.
    void SetCaptions(const std::string& levelCaption);
    void SetTabOrder();
    // Widens the boxes and the list to their texts (measured through lblAutosize) and the window
    // to hold them, never below 5100; the buttons stay flush right, 90 apart. A failure is
    // reported and ends it.
    void ResizeControls();
    // Puts the choices into the controls and offers the page-by entries the parent's style
    // allows: status 1, or 3 with `errorInfo` when a control is not there.
    void InitializeControls(const RWGroupChoices& choices, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Restart numbering can be changed only while a page break is chosen; its tick stays.
    void chkPageBreakBetweenGroups_Click();

protected:
    void Design() override;

private:
    // The choices as the controls hold them; what the form does not show comes from `given`.
    RWGroupChoices ReadControls(const RWGroupChoices& given);
    // The width lblAutosize takes for `text`.
    float TextWidth(const std::string& text);

    int32_t parentPageByStyle_ = 1;
};

}  // namespace rw
