#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A search of the server's repository, made as an object of type 39 (kTypeSearch) through the
// object source. Criteria add up: an object is found when its type or subtype is one of the types
// added (any object when none was) and, once a name is set, when it has that name.
class ISearch : public virtual IUnknown {
public:
    // Looks for objects whose type or subtype is `typeOrSubtype`.
    virtual void AddType(int32_t typeOrSubtype) = 0;
    // Looks only for objects of that name, compared without regard to ASCII case.
    virtual void SetNamePattern(const std::string& name) = 0;
    // The objects found now, in the order the repository keeps them; fails with ObjectNotFound
    // when the server is gone.
    virtual std::vector<std::shared_ptr<IServerObject>> Execute() = 0;
    // Looks only in the folder (null: the whole repository).
    virtual void SetFolder(const std::shared_ptr<IFolder>& folder) = 0;
    // An option of the search, kept for the server; the library passes 71 for the autostyle
    // source of kind 6.
    virtual void SetOption(int32_t option) = 0;
};

// The server's well-known folders, by number; null for a number the project has no folder of.
class ISystemFolders : public virtual IUnknown {
public:
    virtual std::shared_ptr<IFolder> SystemFolder(int32_t folderId) = 0;
};

// Where a session's grid autostyles come from: a kind the server names (6 asks the autostyle
// searches for option 71).
class IAutostyleSource : public virtual IUnknown {
public:
    virtual int32_t Kind() = 0;
};

// A collection of server objects (type 40) that the library fills, in order.
class IServerObjectCollection : public virtual IUnknown {
public:
    // Fails with InvalidArgument for a missing object; the reserved number is 0.
    virtual void Add(const std::shared_ptr<IServerObject>& object, int32_t reserved) = 0;
    virtual int32_t Count() = 0;
    // 1-based; fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<IServerObject> Item(int32_t position) = 0;
};

}  // namespace rw
