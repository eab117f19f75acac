#include "platform/dialogs/CObjectSelectionDialog.h"

namespace rw {

namespace {

constexpr int32_t kCancelled = 2;

class CImageSourceDialog : public IImageSourceDialog {
public:
    explicit CImageSourceDialog(CObjectSelectionDialog::Script script) : script_(std::move(script)) {}

    int32_t Show(UnknownPtr&, ICommonDialog& fileDialog, int32_t&,
                 std::shared_ptr<ICallContext>& context) override {
        return script_ ? script_(fileDialog, context) : kCancelled;
    }

private:
    CObjectSelectionDialog::Script script_;
};

}  // namespace

std::shared_ptr<IImageSourceDialog> CObjectSelectionDialog::ImageSourceDialog() {
    return std::make_shared<CImageSourceDialog>(script_);
}

}  // namespace rw
