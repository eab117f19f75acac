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

class CObjectSelection : public IObjectSelection {
public:
    explicit CObjectSelection(std::shared_ptr<ObjectSelectionSettings> settings) : settings_(std::move(settings)) {}

    void AddSubtype(int32_t subtype, bool) override { settings_->subtypes.push_back(subtype); }
    void SetBooleanOption(bool value) override { settings_->booleanOption = value; }
    void SetLongOption(int32_t value) override { settings_->longOption = value; }
    void SetCaption(const std::string& caption) override { settings_->caption = caption; }

private:
    std::shared_ptr<ObjectSelectionSettings> settings_;
};

}  // namespace

CObjectSelectionDialog::CObjectSelectionDialog(Script script, PickScript pick)
    : script_(std::move(script)),
      pick_(std::move(pick)),
      selection_(std::make_shared<CObjectSelection>(settings_)) {}

std::shared_ptr<IImageSourceDialog> CObjectSelectionDialog::ImageSourceDialog() {
    return std::make_shared<CImageSourceDialog>(script_);
}

std::shared_ptr<IObjectSelection> CObjectSelectionDialog::Selection() { return selection_; }

int32_t CObjectSelectionDialog::Run(const std::shared_ptr<IServerSession>&, std::shared_ptr<IServerObject>& picked,
                                    const UnknownPtr&, std::shared_ptr<ICallContext>& context) {
    return pick_ ? pick_(*settings_, picked, context) : kCancelled;
}

}  // namespace rw
