#include "dialogs/modRWHTMLEditor.h"

#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"

namespace rw {

RWStatus RWShowHTMLEditor(CRWDocument& document, ErrorInfoPtr& errorInfo) {
    return Trapped("modRWHTMLEditor", "RWShowHTMLEditor", errorInfo,
                   [&] { return RWDialogs().ShowHTMLEditor(document, errorInfo); });
}

}  // namespace rw
