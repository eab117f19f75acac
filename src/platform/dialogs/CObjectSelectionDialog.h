#pragma once

#include <functional>
#include <memory>

#include "reportwriting/IObjectSelectionDialog.h"

namespace rw {

// The object-selection dialog and its image-source dialog, answered by a script: a function that
// plays the user (it may change the file dialog's FileName and leave error information in the
// call context) and answers the dialog's result. With no script the dialog answers as a cautious
// headless user: cancelled (2).
class CObjectSelectionDialog : public IObjectSelectionDialog {
public:
    using Script = std::function<int32_t(ICommonDialog& fileDialog, std::shared_ptr<ICallContext>& context)>;

    explicit CObjectSelectionDialog(Script script = nullptr) : script_(std::move(script)) {}

    std::shared_ptr<IImageSourceDialog> ImageSourceDialog() override;

private:
    Script script_;
};

}  // namespace rw
