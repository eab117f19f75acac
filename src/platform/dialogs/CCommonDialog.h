#pragma once

#include "platform/forms/CControl.h"
#include "reportwriting/ICommonDialog.h"

namespace rw {

// The common file dialog control of a form: it keeps what its properties were set to.
class CCommonDialog : public CControl, public ICommonDialog {
public:
    CCommonDialog() : CControl("ctlDialog", ControlKind::Other) {}

    std::string FileName() const override { return fileName_; }
    void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
    std::string Filter() const override { return filter_; }
    void SetFilter(const std::string& filter) override { filter_ = filter; }
    int32_t Flags() const override { return flags_; }
    void SetFlags(int32_t flags) override { flags_ = flags; }

private:
    std::string fileName_;
    std::string filter_;
    int32_t flags_ = 0;
};

}  // namespace rw
