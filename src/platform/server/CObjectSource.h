#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/CServerObject.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

class CServer;

// The server's repository: every object that is not embedded, by ID (compared exactly).
class CObjectSource : public IObjectSource {
public:
    explicit CObjectSource(std::weak_ptr<CServer> server);

    std::shared_ptr<IServerObject> FindObject(const std::string& id, int32_t type, int32_t flags,
                                              const std::shared_ptr<IFolder>& folder,
                                              int32_t reserved1, int32_t reserved2) override;
    std::shared_ptr<IServerObject> NewObject(int32_t type, int32_t flags,
                                             const std::shared_ptr<IFolder>& folder) override;
    std::shared_ptr<IProjectServices> ProjectServices() override;

    // Keeps the object (a retired one comes back); fails with InvalidArgument when its ID is taken.
    void Add(std::shared_ptr<CServerObject> object);
    // Null when there is none.
    std::shared_ptr<CServerObject> Find(const std::string& id) const;
    // Takes the object out of the repository; holders see it deleted. False when there is none.
    bool Delete(const std::string& id);
    // Takes the object out of the repository as it is, so that it can be put back; null when
    // there is none.
    std::shared_ptr<CServerObject> Withdraw(const std::string& id);
    // Takes the object out of the repository but keeps it findable by FindObject (not by Find),
    // until Add takes it back: the template of a template node that left its definition, which
    // undo or a paste may ask for again. Null when the repository has no such object.
    std::shared_ptr<CServerObject> Retire(const std::string& id);
    // Objects in the order they were added.
    const std::vector<std::shared_ptr<CServerObject>>& Objects() const;

private:
    struct Entry {
        std::shared_ptr<CServerObject> object;
        std::size_t slot;  // where it lies in order_
    };
    // Closes the holes withdrawals left in order_, in one pass however many there are.
    void Compact() const;

    std::weak_ptr<CServer> server_;
    mutable std::vector<std::shared_ptr<CServerObject>> order_;  // null where one was withdrawn
    mutable std::size_t holes_ = 0;
    mutable std::unordered_map<std::string, Entry> byId_;
    std::unordered_map<std::string, std::shared_ptr<CServerObject>> retired_;
};

}  // namespace rw::server
