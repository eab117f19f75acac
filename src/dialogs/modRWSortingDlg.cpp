#include "dialogs/modRWSortingDlg.h"

#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"

namespace rw {

RWStatus RWShowSortingDialog(CRWDocument& document, CRWLayout& layout, const std::string& caption,
                             ErrorInfoPtr& errorInfo) {
    return Trapped("modRWSortingDlg", "RWShowSortingDialog", errorInfo, [&] {
        return RWDialogs().ShowSortingDialog(document, layout, caption, errorInfo);
    });
}

}  // namespace rw
