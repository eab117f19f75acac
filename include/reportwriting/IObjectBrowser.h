#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class IServerSession;

namespace clsid {
inline constexpr std::string_view ObjectBrowser = "{5E8C2B17-93D4-4F0A-A6B1-2C7D90E4F358}";
}

// The object subtypes an object browser lists.
class ISubtypeFilter : public virtual IUnknown {
public:
    virtual void Clear() = 0;
    virtual void Add(int32_t& subtype) = 0;
};

// An outside control that lists the folders and objects of a server project and lets the user
// select one. Hosted on a form by its class id.
class IObjectBrowser : public virtual IUnknown {
public:
    virtual std::shared_ptr<ISubtypeFilter> SubtypeFilter() = 0;
    // Connects to the session, showing `folder` (or the browser's own choice when null): status
    // 1, or 3 with `errorInfo` when the session cannot be browsed.
    virtual RWStatus Connect(const std::shared_ptr<IServerSession>& session, const std::shared_ptr<IFolder>& folder,
                             ErrorInfoPtr& errorInfo) = 0;
    // The folder shown; null while none is.
    virtual std::shared_ptr<IFolder> CurrentFolder() = 0;
    virtual void SetCurrentFolder(const std::shared_ptr<IFolder>& folder) = 0;
    // Two display settings of the browser's own.
    virtual bool ShowsFolderTree() = 0;
    virtual void SetShowsFolderTree(bool shows) = 0;
    virtual bool MultipleSelection() = 0;
    virtual void SetMultipleSelection(bool multiple) = 0;
    // The object the user selected; null while none is.
    virtual std::shared_ptr<IServerObject> SelectedObject() = 0;
};

}  // namespace rw
