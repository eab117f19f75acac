/*
 * Stores the server's objects under their IDs and remembers the order they were added in. Each
 * entry in byId_ knows its slot in order_, so Withdraw can empty that slot without shifting the
 * rest; Objects closes the gaps before anyone sees the list. Delete and Retire both go through
 * Withdraw and differ in what follows: one marks the object deleted, the other keeps it in
 * retired_.
 */
#include "platform/server/CObjectSource.h"

#include <algorithm>

#include "platform/server/CProjectServices.h"
#include "platform/server/CServer.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

CObjectSource::CObjectSource(std::weak_ptr<CServer> server) : server_(std::move(server)) {}

std::shared_ptr<IServerObject> CObjectSource::FindObject(const std::string& id, int32_t type,
                                                         int32_t, const std::shared_ptr<IFolder>&,
                                                         int32_t, int32_t) {
    auto object = Find(id);
    if (!object) {
        // Retired objects are consulted only when no live object has the ID, and must still match
        // the requested type.
        const auto retired = retired_.find(id);
        if (retired != retired_.end()) object = retired->second;
    }
    if (!object || object->Type() != type) {
        Fail(failures::ObjectNotFound,
             "No object " + id + " of type " + std::to_string(type) + " on the server");
    }
    return object;
}

std::shared_ptr<IServerObject> CObjectSource::NewObject(int32_t type, int32_t flags,
                                                        const std::shared_ptr<IFolder>&) {
    auto server = server_.lock();
    if (!server) Fail(failures::ObjectNotFound, "The server is gone");
    auto object = server->MakeObject(type, server->NewObjectID());
    object->SetFlags(flags);
    // Format objects are embedded, searches and collections transient: none joins the repository.
    if (type != kTypeFormat && type != kTypeSearch && type != kTypeObjectCollection) Add(object);
    return object;
}

std::shared_ptr<IProjectServices> CObjectSource::ProjectServices() {
    auto server = server_.lock();
    if (!server) Fail(failures::ObjectNotFound, "The server is gone");
    return server->Project();
}

void CObjectSource::Add(std::shared_ptr<CServerObject> object) {
    // The ID is copied first because the object is moved into order_ at the end.
    const std::string id = object->ID();
    if (!byId_.emplace(id, Entry{object, order_.size()}).second) {
        Fail(failures::InvalidArgument, "The server already has an object " + id);
    }
    // This comes after the duplicate check, so a refused Add leaves the retired object findable.
    retired_.erase(id);
    order_.push_back(std::move(object));
}

std::shared_ptr<CServerObject> CObjectSource::Find(const std::string& id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second.object;
}

bool CObjectSource::Delete(const std::string& id) {
    auto object = Withdraw(id);
    if (object) object->MarkDeleted();
    return object != nullptr;
}

std::shared_ptr<CServerObject> CObjectSource::Withdraw(const std::string& id) {
    const auto found = byId_.find(id);
    if (found == byId_.end()) return nullptr;
    auto object = std::move(found->second.object);
    order_[found->second.slot] = nullptr;
    ++holes_;
    byId_.erase(found);
    return object;
}

std::shared_ptr<CServerObject> CObjectSource::Retire(const std::string& id) {
    auto object = Withdraw(id);
    if (object) retired_[id] = object;
    return object;
}

// The reference is to the live list: a later Add may reallocate it and a Withdraw nulls an entry,
// so copy it before changing the repository while iterating.
const std::vector<std::shared_ptr<CServerObject>>& CObjectSource::Objects() const {
    Compact();
    return order_;
}

void CObjectSource::Compact() const {
    if (holes_ == 0) return;
    std::erase(order_, nullptr);
    holes_ = 0;
    // Slots must be renumbered after the erase. With A, B, C at 0, 1, 2 and B withdrawn, C moves
    // to slot 1.
    for (std::size_t slot = 0; slot < order_.size(); ++slot) byId_.at(order_[slot]->ID()).slot = slot;
}

}  // namespace rw::server
