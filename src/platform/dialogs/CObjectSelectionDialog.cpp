/*
 * Answers the image-source and object-selection dialogs by running scripts, with a cancelled
 * result when there is none. The selection object writes its options into a settings block it
 * shares with the dialog, so what the caller sets through Selection is what the pick script sees
 * in both SelectObject and Run. SelectObject translates the script's number into a status, while
 * Run returns the number as it is.
 */
#include "platform/dialogs/CObjectSelectionDialog.h"

namespace rw {

namespace {

constexpr int32_t kCancelled = 2;
constexpr int32_t kFailed = 3;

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
    CObjectSelection(std::shared_ptr<ObjectSelectionSettings> settings, CObjectSelectionDialog::PickScript pick)
        : settings_(std::move(settings)), pick_(std::move(pick)) {}

    void AddSubtype(int32_t subtype, bool) override { settings_->subtypes.push_back(subtype); }
    void SetBooleanOption(bool value) override { settings_->booleanOption = value; }
    void SetLongOption(int32_t value) override { settings_->longOption = value; }
    void SetCaption(const std::string& caption) override { settings_->caption = caption; }
    void AddObjectType(int32_t& objectType, bool&, ErrorInfoPtr&, RWStatus& status) override {
        settings_->objectTypes.push_back(objectType);
        status = RWStatus::Done;
    }
    void SetTitle(const std::string& title) override { settings_->title = title; }
    void SelectObject(const std::shared_ptr<IServerSession>&, std::shared_ptr<IServerObject>& object,
                      std::shared_ptr<IFolder>& folder, ErrorInfoPtr& errorInfo, RWStatus& status) override {
        settings_->startObject = object;
        settings_->startFolder = folder;
        // The script works on a copy, so the caller's object changes only on success, whatever a
        // cancelled or failed script put there.
        std::shared_ptr<IServerObject> picked = object;
        std::shared_ptr<ICallContext> context;
        const int32_t result = pick_ ? pick_(*settings_, picked, context) : kCancelled;
        if (result == kCancelled) {
            status = RWStatus::NotApplicable;
        } else if (result == kFailed) {
            // A script may fail without leaving a context; the error information is then null.
            errorInfo = context ? context->AsErrorInfo() : nullptr;
            status = RWStatus::Failed;
        } else {
            // Any result other than 2 or 3 counts as done, so 0 and 1 both hand over the pick.
            object = picked;
            status = RWStatus::Done;
        }
    }

private:
    std::shared_ptr<ObjectSelectionSettings> settings_;
    CObjectSelectionDialog::PickScript pick_;
};

}  // namespace

// The selection copies settings_ and pick_, so both must be declared before selection_ in the
// class: members are initialised in that order.
CObjectSelectionDialog::CObjectSelectionDialog(Script script, PickScript pick)
    : script_(std::move(script)),
      pick_(std::move(pick)),
      selection_(std::make_shared<CObjectSelection>(settings_, pick_)) {}

std::shared_ptr<IImageSourceDialog> CObjectSelectionDialog::ImageSourceDialog() {
    return std::make_shared<CImageSourceDialog>(script_);
}

std::shared_ptr<IObjectSelection> CObjectSelectionDialog::Selection() { return selection_; }

int32_t CObjectSelectionDialog::Run(const std::shared_ptr<IServerSession>&, std::shared_ptr<IServerObject>& picked,
                                    const UnknownPtr&, std::shared_ptr<ICallContext>& context) {
    // Unlike in SelectObject, the script writes straight into the caller's object, whatever result
    // it answers.
    return pick_ ? pick_(*settings_, picked, context) : kCancelled;
}

}  // namespace rw
