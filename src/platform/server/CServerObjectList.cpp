/*
 * Looks up listed objects by position or, when the index is a string, by ID without regard to
 * ASCII case.
 */
#include "platform/server/CServerObjectList.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

void CServerObjectList::Add(const std::shared_ptr<IServerObject>& object) {
    if (!object) Fail(failures::InvalidArgument, "No object was given");
    objects_.push_back(object);
}

std::shared_ptr<IServerObject> CServerObjectList::Item(const Variant& index) const {
    if (!index.IsString()) return objects_[CheckPosition(index.ToLong(), objects_.size(), "The list")];
    // Takes in only what was added since the last lookup: with five objects and indexed_ at 3,
    // just the last two are folded and added.
    for (; indexed_ < objects_.size(); ++indexed_) byId_.Add(FoldAscii(objects_[indexed_]->ID()), objects_[indexed_]);
    const auto* found = byId_.Find(FoldAscii(index.ToString()));
    if (!found) Fail(failures::BadIndex, "The list holds no object " + index.ToString());
    return *found;
}

}  // namespace rw::server
