#include "dialogs/modRWPropertiesDlg.h"

#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"

namespace rw {

RWStatus RWShowPropertiesDialog(CRWDocument& document, const std::string& caption,
                                RWPropertiesDialogMode mode, ErrorInfoPtr& errorInfo) {
    return Trapped("modRWPropertiesDlg", "RWShowPropertiesDialog", errorInfo, [&] {
        return RWDialogs().ShowPropertiesDialog(document, caption, mode, errorInfo);
    });
}

}  // namespace rw
