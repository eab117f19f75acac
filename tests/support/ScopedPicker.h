#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/dialogs/CObjectSelectionDialog.h"
#include "reportwriting/ClassIds.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw::test {

// The object selection dialog while the registration lasts: each run picks what `pick` answers at
// that time, as a user who picked it would.
inline ScopedComponent ScopedPicker(std::function<std::shared_ptr<IServerObject>()> pick) {
    return ScopedComponent(clsid::ObjectSelectionDialog, [pick = std::move(pick)] {
        return std::make_shared<CObjectSelectionDialog>(
            nullptr, [pick](const ObjectSelectionSettings&, std::shared_ptr<IServerObject>& chosen,
                            std::shared_ptr<ICallContext>&) {
                chosen = pick();
                return 1;
            });
    });
}

}  // namespace rw::test
