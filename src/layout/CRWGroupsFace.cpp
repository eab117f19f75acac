/*
 * Turns the host's calls on a layout's group-by chain into calls on its `CRWGroups` anchor. Each
 * member runs its work through `Call`, which hands the lambda that anchor. Where the model reports
 * through `errorInfo` and `status`, `HostCall` supplies both, while `GetChild`, `Count` and `Item`
 * return their answer directly. Levels leave through `RWFaceOrNull` and the iterator through
 * `RWHostWalk`, so the host holds no `CRWGroup` itself.
 */
#include "layout/CRWGroupsFace.h"

#include "core/RWHostIterator.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWGroups.h"

namespace rw {

bool CRWGroupsFace::CanAdd(const std::string& datasetID, const std::shared_ptr<IServerObject>& object) {
    return Call([&](CRWGroups& groups) {
        bool canAdd = false;
        HostCall([&](auto& errorInfo, auto& status) { groups.CanAdd(datasetID, object, canAdd, errorInfo, status); });
        return canAdd;
    });
}

std::shared_ptr<IZEPRWGroup> CRWGroupsFace::Child() {
    return Call([](CRWGroups& groups) { return RWFaceOrNull(groups.GetChild()); });
}

int32_t CRWGroupsFace::Count() {
    return Call([](CRWGroups& groups) { return groups.Count(); });
}

bool CRWGroupsFace::Exists(const std::shared_ptr<IServerObject>& object) {
    return Call([&](CRWGroups& groups) {
        // The model writes `exists` only when a level matches, so this initial false is the answer
        // for no match.
        bool exists = false;
        HostCall([&](auto& errorInfo, auto& status) { groups.Exists(object, exists, errorInfo, status); });
        return exists;
    });
}

std::shared_ptr<IZEPIterator> CRWGroupsFace::GetIterator() {
    return Call([](CRWGroups& groups) -> std::shared_ptr<IZEPIterator> {
        // The walk covers the level IDs collected during this call; a level added later needs a
        // new iterator.
        std::shared_ptr<CRWGroupsIterator> levels;
        HostCall([&](auto& errorInfo, auto& status) { groups.GetIterator(levels, errorInfo, status); });
        return RWHostWalk(levels);
    });
}

std::shared_ptr<IZEPRWGroup> CRWGroupsFace::Item(const std::string& id) {
    return Call([&](CRWGroups& groups) { return RWFaceOrNull(groups.Item(id)); });
}

std::shared_ptr<IZEPRWGroup> CRWGroupsFace::Add(const std::string& datasetID,
                                               const std::shared_ptr<IServerObject>& object) {
    return Call([&](CRWGroups& groups) {
        std::shared_ptr<CRWGroup> level;
        HostCall([&](auto& errorInfo, auto& status) { groups.AddGroupAsRoot(datasetID, object, level, errorInfo, status); });
        return RWFaceOrNull(level);
    });
}

// In a chain A > B with B as `relativeID`, position 0 gives A > new > B and position 1 gives A > B
// > new.
std::shared_ptr<IZEPRWGroup> CRWGroupsFace::Add2(const std::string& datasetID,
                                                const std::shared_ptr<IServerObject>& object,
                                                const std::string& relativeID, int32_t position) {
    return Call([&](CRWGroups& groups) {
        std::shared_ptr<CRWGroup> level;
        HostCall([&](auto& errorInfo, auto& status) {
            groups.AddGroupAsRelative(datasetID, object, relativeID, position, level, errorInfo, status);
        });
        return RWFaceOrNull(level);
    });
}

void CRWGroupsFace::Move(const std::string& groupID, const std::string& relativeID, int32_t position,
                         const Variant& extra) {
    Call([&](CRWGroups& groups) {
        HostCall([&](auto& errorInfo, auto& status) {
            groups.Move(groupID, relativeID, position, extra, errorInfo, status);
        });
    });
}

void CRWGroupsFace::Remove(const std::string& groupID, const Variant& extra) {
    Call([&](CRWGroups& groups) {
        // This check comes before the model call, so a refusal here leaves the chain and the
        // server untouched.
        RefuseRemovalUnderACall(groups, "Removing a group-by level");
        HostCall([&](auto& errorInfo, auto& status) { groups.Remove(groupID, extra, errorInfo, status); });
    });
}

}  // namespace rw
