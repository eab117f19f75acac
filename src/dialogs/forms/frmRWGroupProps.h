#pragma once

#include <cstdint>
#include <string>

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

// The group-level properties dialog.
class frmRWGroupProps {
public:
    virtual ~frmRWGroupProps() = default;
    // The window's caption.
    virtual void SetCaption(const std::string& caption) = 0;
    // Shows the dialog modally for the level captioned `levelCaption`; `parentPageByStyle` is the
    // page-by style of the next outer level (1 for the outermost). Status 1 when the user confirms
    // (the choices then written back into `choices`), 2 when the user cancels, 3 with `errorInfo`
    // when it fails.
    virtual void LoadForm(const std::string& levelCaption, RWGroupChoices& choices, int32_t parentPageByStyle,
                          ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
