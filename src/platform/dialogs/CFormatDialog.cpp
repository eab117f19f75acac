/*
 * Keeps the format targets in a list and runs the script over them when shown. The constructor
 * puts in the selection's unnamed target, so Item can take the front of the list without a check,
 * and added targets follow from position 2.
 */
#include "platform/dialogs/CFormatDialog.h"

#include "reportwriting/RWError.h"

namespace rw {

CFormatDialog::CFormatDialog(Script script) : script_(std::move(script)) {
    targets_.push_back(std::make_shared<CFormatDialogTarget>());
}

int32_t CFormatDialog::Show(std::shared_ptr<ICallContext>& context, int32_t tabMask, UnknownPtr& formatObject) {
    shown_ = true;
    formatObject_ = formatObject;
    return script_ ? script_(*this, tabMask, context) : 2;
}

std::shared_ptr<IFormatDialogTarget> CFormatDialog::AddTarget(const std::string& name) {
    targets_.push_back(std::make_shared<CFormatDialogTarget>(name));
    return targets_.back();
}

std::shared_ptr<CFormatDialogTarget> CFormatDialog::ShownTarget(int32_t position) const {
    if (position < 1 || position > TargetCount()) throw RWError(9, "Subscript out of range");
    // Positions count from 1: with three targets, position 3 reads index 2 and position 4 raises
    // 9.
    return targets_[static_cast<size_t>(position - 1)];
}

std::shared_ptr<CFormatDialogTarget> CFormatDialog::ShownTarget(const std::string& name) const {
    // The first target is the selection's, found only by position.
    for (size_t i = 1; i < targets_.size(); ++i) {
        if (targets_[i]->Name() == name) return targets_[i];
    }
    throw RWError(9, "Subscript out of range");
}

}  // namespace rw
