#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/ICommonDialog.h"
#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view ObjectSelectionDialog = "{50F080F9-99DD-11D2-8E21-00C04F8E7133}";
}

// Lets the user pick the source of a picture: a file through the file dialog control it is
// given, or an address.
class IImageSourceDialog : public virtual IUnknown {
public:
    // Shows the dialog over `owner` with `fileDialog` prepared by the caller. Answers 2 when the
    // user cancelled, 3 when the dialog failed (its error information left in `context`), and
    // any other value when the user chose: the choice is then `fileDialog`'s FileName.
    virtual int32_t Show(UnknownPtr& owner, ICommonDialog& fileDialog, int32_t& options,
                         std::shared_ptr<ICallContext>& context) = 0;
};

// The outside object-selection dialog; the library takes only its image-source dialog.
class IObjectSelectionDialog : public virtual IUnknown {
public:
    // Never null; raises when the dialog cannot be made.
    virtual std::shared_ptr<IImageSourceDialog> ImageSourceDialog() = 0;
};

}  // namespace rw
