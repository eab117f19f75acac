/*
 * Passes the host's count and item requests on to the catalogue, each through HostPlain and Enter.
 */
#include "fields/gridgraph/CRWWidgetsFace.h"

#include "core/modRWErrorTrap.h"
#include "fields/gridgraph/CRWWidget.h"
#include "fields/gridgraph/CRWWidgets.h"

namespace rw {

int32_t CRWWidgetsFace::Count(int32_t list) {
    return HostPlain([&] { return Enter([&](CRWWidgets& widgets) { return widgets.Count(list); }); });
}

std::shared_ptr<IZEPRWWidget> CRWWidgetsFace::Item(int32_t list, int32_t position) {
    return HostPlain([&] {
        // Widget is used because its CRWWidget result converts to the host's interface.
        return Enter([&](CRWWidgets& widgets) -> std::shared_ptr<IZEPRWWidget> { return widgets.Widget(list, position); });
    });
}

}  // namespace rw
