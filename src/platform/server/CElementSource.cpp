/*
 * Keeps the same forms twice, in a vector for access by position and in a map for lookup by folded
 * object ID. Add fills both, so a form reached by one route can be reached by the other.
 */
#include "platform/server/CElementSource.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<ISortCriterion> CElementSource::Item(const Variant& index) const {
    if (!index.IsString()) return forms_[CheckPosition(index.ToLong(), forms_.size(), "The forms")];
    auto form = Find(index.ToString());
    if (!form) Fail(failures::BadIndex, "The forms hold no " + index.ToString());
    return form;
}

void CElementSource::Add(std::shared_ptr<CAttributeForm> form) {
    const std::string id = form->FormObject()->ID();
    // The map is tried first, so a refused duplicate leaves the vector as it was. IDs that differ
    // only in ASCII case count as the same.
    if (!byId_.emplace(FoldAscii(id), form).second) {
        Fail(failures::InvalidArgument, "The forms already hold " + id);
    }
    forms_.push_back(std::move(form));
}

std::shared_ptr<CAttributeForm> CElementSource::Find(const std::string& objectId) const {
    const auto found = byId_.find(FoldAscii(objectId));
    return found == byId_.end() ? nullptr : found->second;
}

}  // namespace rw::server
