#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IObjectSelectionDialog.h"

namespace rw {

// What an object selection was set to offer.
struct ObjectSelectionSettings {
    std::vector<int32_t> subtypes;
    bool booleanOption = false;
    int32_t longOption = 0;
    std::string caption;
    std::vector<int32_t> objectTypes;
    std::string title;
    // Where the last SelectObject started: the object marked and the folder shown.
    std::shared_ptr<IServerObject> startObject;
    std::shared_ptr<IFolder> startFolder;
};

// The object-selection dialog and its image-source dialog, answered by scripts: functions that
// play the user and answer the dialog's result. The image script may change the file dialog's
// FileName; the pick script sees the settings and sets the picked object; both may leave error
// information in the call context; SelectObject plays the same pick script. With no script the
// dialog answers as a cautious headless user: cancelled (2).
class CObjectSelectionDialog : public IObjectSelectionDialog {
public:
    using Script = std::function<int32_t(ICommonDialog& fileDialog, std::shared_ptr<ICallContext>& context)>;
    using PickScript = std::function<int32_t(const ObjectSelectionSettings& settings,
                                             std::shared_ptr<IServerObject>& picked,
                                             std::shared_ptr<ICallContext>& context)>;

    explicit CObjectSelectionDialog(Script script = nullptr, PickScript pick = nullptr);

    std::shared_ptr<IImageSourceDialog> ImageSourceDialog() override;
    std::shared_ptr<IObjectSelection> Selection() override;
    int32_t Run(const std::shared_ptr<IServerSession>& session, std::shared_ptr<IServerObject>& picked,
                const UnknownPtr& browsingContext, std::shared_ptr<ICallContext>& context) override;

private:
    Script script_;
    PickScript pick_;
    std::shared_ptr<ObjectSelectionSettings> settings_ = std::make_shared<ObjectSelectionSettings>();
    std::shared_ptr<IObjectSelection> selection_;  // writes into settings_, picks through pick_
};

}  // namespace rw
