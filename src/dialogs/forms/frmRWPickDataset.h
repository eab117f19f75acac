#pragma once

#include <memory>

#include "dialogs/forms/RWLibraryForm.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IObjectBrowser.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;

// The dataset picker: an object browser over the document's server session, where the user opens
// folders and picks a report, and a box for copying the report's formatting. A sizable window;
// OK and Cancel hide it and the caller unloads it.
class frmRWPickDataset : public RWLibraryForm {
public:
    frmRWPickDataset();

    // Shows the dialog modally over the document's session: status 1 with the picked report in
    // `picked` and whether to copy its formatting, 2 when the user cancels (nothing written), 3
    // with `errorInfo` when it fails (also when the browser cannot connect, before it shows).
    virtual void LoadForm(CRWDocument& document, std::shared_ptr<IServerObject>& picked, bool& takeFormatting,
                          ErrorInfoPtr& errorInfo, RWStatus& status);

    // Filters the browser to reports, connects it to the document's session and shows the
    // session's report folder (none when the session has none): status 1, or 3 with the
    // browser's error when it cannot connect.
    void InitializeControls(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    void SetCaptions();
    void SetTabOrder();
    // Lays the browser and the strip below it out for the window's inner size: the browser at
    // least 2100 high and as wide as the buttons, the buttons flush right.
    void Form_Resize();
    // OK takes a selected report and opens a selected folder; anything else keeps the dialog open.
    void cmdAction_Click(int16_t index) override;

    // The hosted browser; 13 when the control holds something else.
    IObjectBrowser& Browser();

protected:
    void Design() override;
};

}  // namespace rw
