/*
 * Keeps objects in the order they were added and hands them out by position, counted from 1.
 */
#include "platform/server/CServerObjectCollection.h"

#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

CServerObjectCollection::CServerObjectCollection(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeObjectCollection) {}

void CServerObjectCollection::Add(const std::shared_ptr<IServerObject>& object, int32_t) {
    // Refused here, so that Item never has a null object to return.
    if (!object) Fail(failures::InvalidArgument, "No object was given for the collection");
    objects_.push_back(object);
}

std::shared_ptr<IServerObject> CServerObjectCollection::Item(int32_t position) {
    // With three objects, positions 1 to 3 are valid, while 0 and 4 fail with BadIndex.
    if (position < 1 || position > Count()) Fail(failures::BadIndex, "The collection has no item " + std::to_string(position));
    return objects_[static_cast<std::size_t>(position - 1)];
}

}  // namespace rw::server
