#pragma once

#include <memory>

#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw::test {

// Puts in place, for every show, a properties dialog played by `script` (cancelled when there is
// none); `shown` is the dialog of the last show.
struct ScriptedPropertiesDialog {
    CPropertiesDialog::Script script;
    std::shared_ptr<CPropertiesDialog> shown;
    ScopedComponent component{clsid::PropertiesDialog, [this] {
                                  shown = std::make_shared<CPropertiesDialog>(
                                      [this](CPropertiesDialog& d, int32_t& tabs, std::shared_ptr<ICallContext>& c) {
                                          return script ? script(d, tabs, c) : 2;
                                      });
                                  return shown;
                              }};
};

}  // namespace rw::test
