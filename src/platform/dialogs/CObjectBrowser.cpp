/*
 * Connects the browser to a session, or refuses with the preset error before any state changes.
 */
#include "platform/dialogs/CObjectBrowser.h"

namespace rw {

RWStatus CObjectBrowser::Connect(const std::shared_ptr<IServerSession>& session, const std::shared_ptr<IFolder>& folder,
                                 ErrorInfoPtr& errorInfo) {
    if (refuse) {
        errorInfo = refuse;
        return RWStatus::Failed;
    }
    session_ = session;
    connected_ = true;
    // Goes through the setter so that the starting folder is recorded too, even a null one.
    SetCurrentFolder(folder);
    return RWStatus::Done;
}

void CObjectBrowser::SetCurrentFolder(const std::shared_ptr<IFolder>& folder) {
    currentFolder_ = folder;
    foldersShown_.push_back(folder);
}

}  // namespace rw
