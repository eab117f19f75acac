#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/CFormatDialogTarget.h"
#include "reportwriting/IFormatDialog.h"

namespace rw {

// The formatting dialog, answered by a script: a function that plays the user on what the library
// filled in (reading it through the dialog's getters and its targets' items), chooses through the
// items' Choose, may leave error information in the call context, and answers the dialog's result.
// With no script the dialog answers as a cautious headless user: cancelled (2).
class CFormatDialog : public IFormatDialog {
public:
    using Script = std::function<int32_t(CFormatDialog& dialog, int32_t tabMask, std::shared_ptr<ICallContext>& context)>;

    explicit CFormatDialog(Script script = nullptr);

    void SetInitialOption(int32_t option) override { initialOption_ = option; }
    std::shared_ptr<IFormatDialogItem> Item(int32_t itemId) override { return targets_.front()->Shown(itemId); }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SetSecondaryOption(bool option) override { secondaryOption_ = option; }
    int32_t Show(std::shared_ptr<ICallContext>& context, int32_t tabMask, UnknownPtr& formatObject) override;
    void SetBackStyleOneAllowed(bool allowed) override { backStyleOneAllowed_ = allowed; }
    std::shared_ptr<IFormatDialogTarget> Target(int32_t position) override { return ShownTarget(position); }
    std::shared_ptr<IFormatDialogTarget> Target(const std::string& name) override { return ShownTarget(name); }
    std::shared_ptr<IFormatDialogTarget> AddTarget(const std::string& name) override;

    // What the script reads. The targets raise 9 as Target does.
    std::shared_ptr<CFormatDialogTarget> ShownTarget(int32_t position) const;
    std::shared_ptr<CFormatDialogTarget> ShownTarget(const std::string& name) const;
    int32_t TargetCount() const { return static_cast<int32_t>(targets_.size()); }
    int32_t InitialOption() const { return initialOption_; }
    const std::string& Caption() const { return caption_; }
    bool SecondaryOption() const { return secondaryOption_; }
    bool BackStyleOneAllowed() const { return backStyleOneAllowed_; }
    // Whether Show was called, and with which format object.
    bool Shown() const { return shown_; }
    const UnknownPtr& FormatObject() const { return formatObject_; }

private:
    Script script_;
    std::vector<std::shared_ptr<CFormatDialogTarget>> targets_;
    int32_t initialOption_ = 0;
    std::string caption_;
    bool secondaryOption_ = true;
    bool backStyleOneAllowed_ = true;
    bool shown_ = false;
    UnknownPtr formatObject_;
};

}  // namespace rw
