#pragma once

#include "dialogs/forms/RWLibraryForm.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The detail properties dialog: whether the detail's children render side by side, and whether
// the detail header repeats. It shows the two values and hands them back; it changes nothing in
// the model. OK and Cancel unload it; Escape hides it.
class frmRWDetailProps : public RWLibraryForm {
public:
    frmRWDetailProps();

    // Shows the dialog modally with the two flags: status 1 when the user confirms (the choices
    // then written back into both flags), 2 when the user cancels or closes it (nothing written),
    // 3 with `errorInfo` when it fails.
    virtual void LoadForm(bool& renderChildrenHorizontally, bool& repeatDetailHeader, ErrorInfoPtr& errorInfo,
                          RWStatus& status);

    // The states of the two boxes as OK found them.
    bool RenderChildrenHorizontally() const { return renderChildrenHorizontally_; }
    bool RepeatDetailHeader() const { return repeatDetailHeader_; }

    // Puts the flags into the boxes, the first box's own click in between: status 1, or 3 with
    // `errorInfo` when a box is not there.
    void InitializeControls(bool renderChildrenHorizontally, bool repeatDetailHeader, ErrorInfoPtr& errorInfo,
                            RWStatus& status);
    // While the first box is checked the second is checked and cannot be changed.
    void chkValue_Click(int16_t index);
    void SetCaptions();
    void SetTabOrder();

protected:
    void Design() override;
    void AcceptChanges(ErrorInfoPtr& errorInfo, RWStatus& status) override;

private:
    bool renderChildrenHorizontally_ = false;
    bool repeatDetailHeader_ = false;
};

}  // namespace rw
