#pragma once

#include <string>

#include "dialogs/forms/RWLibraryForm.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// The editor of an HTML field's text: one large text box. It shows the text and hands back what
// the user typed; it changes nothing in the model. OK and Cancel hide it; the caller unloads it.
class frmRWHTMLEditor : public RWLibraryForm {
public:
    frmRWHTMLEditor();

    // Shows the dialog modally with `text`: status 1 when the user confirms (`text` then holds
    // the edited text without spaces at either end; line breaks and tabs there stay), 2 when the
    // user cancels (`text` untouched), 3 with `errorInfo` when it fails.
    virtual void LoadForm(std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status);

    // Puts the text into the box: status 1, or 3 with `errorInfo` when the box is not there.
    void InitializeControls(const std::string& text, ErrorInfoPtr& errorInfo, RWStatus& status);
    void SetCaptions();
    void SetTabOrder();

protected:
    void Design() override;
};

}  // namespace rw
