#include "dialogs/modRWFormatDlg.h"

#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"

namespace rw {

RWStatus RWShowFormattingDialog(CRWDocument& document, int32_t tabMask, const std::string& caption,
                                ErrorInfoPtr& errorInfo) {
    return Trapped("modRWFormatDlg", "RWShowFormattingDialog", errorInfo, [&] {
        return RWDialogs().ShowFormattingDialog(document, tabMask, caption, errorInfo);
    });
}

}  // namespace rw
