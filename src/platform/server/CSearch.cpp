/*
 * Picks out the objects that fit a list of type numbers and an optional name. Execute takes its
 * candidates from the folder if one is set, otherwise from the whole repository, and asks Finds
 * about each. The criteria outlast a run, so a repeated Execute applies them again.
 */
#include "platform/server/CSearch.h"

#include <algorithm>

#include "platform/com/modTextRules.h"
#include "platform/server/CObjectSource.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

CSearch::CSearch(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeSearch) {}

void CSearch::AddType(int32_t typeOrSubtype) { types_.push_back(typeOrSubtype); }

void CSearch::SetNamePattern(const std::string& name) { name_ = name; }

std::vector<std::shared_ptr<IServerObject>> CSearch::Execute() {
    std::vector<std::shared_ptr<IServerObject>> found;
    if (folder_) {
        for (const auto& filed : folder_->Objects()) {
            const auto object = std::dynamic_pointer_cast<CServerObject>(filed);
            // A folder may still list an object that was deleted.
            if (object && !object->Deleted() && Finds(*object)) found.push_back(filed);
        }
        return found;
    }
    for (const auto& object : Server()->Objects()->Objects()) {
        if (Finds(*object)) found.push_back(object);
    }
    return found;
}

void CSearch::SetFolder(const std::shared_ptr<IFolder>& folder) {
    folder_ = std::dynamic_pointer_cast<CFolder>(folder);
    // A null folder is accepted and widens the search to the whole repository again.
    if (folder && !folder_) Fail(failures::NoInterface, "The folder is not the server's own");
}

bool CSearch::Finds(const CServerObject& object) const {
    // With types 3 and 8 listed, an object fits if its type or its subtype is 3 or 8; an empty
    // list fits every object.
    const bool typeFits = types_.empty() || std::ranges::any_of(types_, [&](int32_t type) {
                              return object.StoredType() == type || object.StoredSubtype() == type;
                          });
    return typeFits && (!name_ || EqualsIgnoringAsciiCase(object.StoredName(), *name_));
}

}  // namespace rw::server
