#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view CommonDialog = "{5B2E8D14-7A63-4C0F-9E31-A48F26C7D950}";
}

// The common file dialog control as the library prepares it for an outside dialog: the proposed
// file name, the filter text ("name|pattern|name|pattern…") and the flags (4 hides the read-only
// check box). Whoever shows it leaves the chosen file name in FileName.
class ICommonDialog : public virtual IUnknown {
public:
    virtual std::string FileName() const = 0;
    virtual void SetFileName(const std::string& fileName) = 0;
    virtual std::string Filter() const = 0;
    virtual void SetFilter(const std::string& filter) = 0;
    virtual int32_t Flags() const = 0;
    virtual void SetFlags(int32_t flags) = 0;
};

}  // namespace rw
