#pragma once

#include <string>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IPictureDisp.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

namespace clsid {
// The library's picture-loading control, creatable by its class id.
inline constexpr std::string_view zorRWAsyncRead = "{315930AD-7983-4E79-AFC0-D0D8D8E53E5A}";
}

// The picture-loading control: loads or downloads one picture.
class IzorRWAsyncRead : public virtual IUnknown {
public:
    // Loads the picture `source` names (a file name, or an address starting "http://", "www.",
    // "https://", "ftp://" or "file://", compared case-sensitively). Done with the picture and its
    // natural height and width in inches; NotApplicable with no picture and sizes 0 for an empty
    // source (nothing reported) and for one that fails (reported, `errorInfo` filled with the
    // cause). The host's thread is back within the time limit of the settings.
    virtual RWStatus LoadPicture(PictureDispPtr& picture, double& height, double& width,
                                 const std::string& source, ErrorInfoPtr& errorInfo) = 0;
};

}  // namespace rw
