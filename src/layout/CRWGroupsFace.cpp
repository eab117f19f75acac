#include "layout/CRWGroupsFace.h"

#include "layout/CRWGroup.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWGroups.h"
#include "layout/RWFacesIterator.h"

namespace rw {

namespace {

std::shared_ptr<IZEPRWGroup> FaceOf(const std::shared_ptr<CRWGroup>& level) { return level ? level->Face() : nullptr; }

}  // namespace

bool CRWGroupsFace::CanAdd(const std::string& datasetID, const std::shared_ptr<IServerObject>& object) {
    return Call([&](CRWGroups& groups) {
        bool canAdd = false;
        HostCall([&](auto& errorInfo, auto& status) { groups.CanAdd(datasetID, object, canAdd, errorInfo, status); });
        return canAdd;
    });
}

std::shared_ptr<IZEPRWGroup> CRWGroupsFace::Child() {
    return Call([](CRWGroups& groups) { return FaceOf(groups.GetChild()); });
}

int32_t CRWGroupsFace::Count() {
    return Call([](CRWGroups& groups) { return groups.Count(); });
}

bool CRWGroupsFace::Exists(const std::shared_ptr<IServerObject>& object) {
    return Call([&](CRWGroups& groups) {
        bool exists = false;
        HostCall([&](auto& errorInfo, auto& status) { groups.Exists(object, exists, errorInfo, status); });
        return exists;
    });
}

std::shared_ptr<IZEPIterator> CRWGroupsFace::GetIterator() {
    return Call([](CRWGroups& groups) -> std::shared_ptr<IZEPIterator> {
        std::shared_ptr<CRWGroupsIterator> levels;
        HostCall([&](auto& errorInfo, auto& status) { groups.GetIterator(levels, errorInfo, status); });
        return std::make_shared<RWFacesIterator<CRWGroup>>(levels);
    });
}

std::shared_ptr<IZEPRWGroup> CRWGroupsFace::Item(const std::string& id) {
    return Call([&](CRWGroups& groups) { return FaceOf(groups.Item(id)); });
}

}  // namespace rw
