/*
 * Forwards to the installed dialogs' hyperlink editor inside an error trap, which supplies the
 * module and procedure names.
 */
#include "dialogs/modRWHyperlink.h"

#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"

namespace rw {

RWStatus ShowHyperlinkEditor(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo) {
    return Trapped("modRWHyperlink", "ShowHyperlinkEditor", errorInfo,
                   [&] { return RWDialogs().ShowHyperlinkEditor(document, layout, errorInfo); });
}

}  // namespace rw
