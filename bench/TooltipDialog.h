#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialogs/CPropertiesDialog.h"
#include "reportwriting/ComponentRegistry.h"

namespace rw::bench {

// The properties dialog as the benchmarks' user works it, for its scope: each show gives the
// tooltip item a new text and accepts.
class TooltipDialog {
public:
    static constexpr int32_t kTooltipItem = 124;

    TooltipDialog()
        : dialog_{clsid::PropertiesDialog, [this] {
                      return std::make_shared<CPropertiesDialog>(
                          [this](CPropertiesDialog& shown, int32_t&, std::shared_ptr<ICallContext>&) {
                              shown.Shown(kTooltipItem)->Choose(propertiesitemstate::Value,
                                                                "Tip " + std::to_string(++shows_));
                              return 1;
                          });
                  }} {}

private:
    int64_t shows_ = 0;
    ScopedComponent dialog_;
};

}  // namespace rw::bench
