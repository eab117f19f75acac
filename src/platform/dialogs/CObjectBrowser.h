#pragma once

#include <memory>
#include <vector>

#include "platform/dialogs/CSubtypeFilter.h"
#include "reportwriting/IObjectBrowser.h"

namespace rw {

// The object browser as a stand-in: it lists nothing itself. A host or a test decides whether a
// session connects (`refuse` makes Connect answer 3 with that error) and plays the user's
// selection with Select; the browser keeps what it was asked (the session, every folder shown).
class CObjectBrowser : public IObjectBrowser {
public:
    std::shared_ptr<ISubtypeFilter> SubtypeFilter() override { return filter_; }
    RWStatus Connect(const std::shared_ptr<IServerSession>& session, const std::shared_ptr<IFolder>& folder,
                     ErrorInfoPtr& errorInfo) override;
    std::shared_ptr<IFolder> CurrentFolder() override { return currentFolder_; }
    void SetCurrentFolder(const std::shared_ptr<IFolder>& folder) override;
    bool ShowsFolderTree() override { return showsFolderTree_; }
    void SetShowsFolderTree(bool shows) override { showsFolderTree_ = shows; }
    bool MultipleSelection() override { return multipleSelection_; }
    void SetMultipleSelection(bool multiple) override { multipleSelection_ = multiple; }
    std::shared_ptr<IServerObject> SelectedObject() override { return selected_; }

    // The user selects `object` (null: clears the selection).
    void Select(std::shared_ptr<IServerObject> object) { selected_ = std::move(object); }
    const std::vector<int32_t>& Subtypes() const { return filter_->Subtypes(); }
    const std::shared_ptr<IServerSession>& Session() const { return session_; }
    bool Connected() const { return connected_; }
    // Every folder shown, in order: the one Connect was given and each one assigned after it.
    const std::vector<std::shared_ptr<IFolder>>& FoldersShown() const { return foldersShown_; }

    ErrorInfoPtr refuse;

private:
    std::shared_ptr<CSubtypeFilter> filter_ = std::make_shared<CSubtypeFilter>();
    std::shared_ptr<IServerSession> session_;
    std::shared_ptr<IFolder> currentFolder_;
    std::vector<std::shared_ptr<IFolder>> foldersShown_;
    std::shared_ptr<IServerObject> selected_;
    bool connected_ = false;
    bool showsFolderTree_ = true;
    bool multipleSelection_ = true;
};

}  // namespace rw
