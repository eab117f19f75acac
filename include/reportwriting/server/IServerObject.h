#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IPropertySets.h"

namespace rw {

class IFormatFactory;
class IObjectSource;

// A folder of the server's repository. The library only ever passes none.
class IFolder : public virtual IUnknown {};

// Any object of the server's metadata. Once an object has been deleted on the server, every
// member but ID fails with ObjectNotFound.
class IServerObject : public virtual IUnknown {
public:
    virtual std::string ID() const = 0;
    virtual std::string Name() const = 0;
    virtual int32_t Type() const = 0;
    virtual int32_t Subtype() const = 0;
    virtual int32_t Flags() const = 0;
    virtual int32_t ExtendedFlags() const = 0;
    // Answers IPropertySets and IPropertyDefaults.
    virtual std::shared_ptr<IPropertySets> PropertySets() = 0;
    virtual std::shared_ptr<IFormatFactory> FormatFactory() = 0;
    virtual std::shared_ptr<IObjectSource> ObjectSource() = 0;
};

// A format object (type 23): a server object whose property sets hold formatting.
class IFormatObject : public virtual IServerObject {};

// One unit of a grid/graph template: the repository object it stands for.
class ITemplateUnit : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Object() const = 0;
};

// A consolidation (type 47) as a source of template units: the repository object it stands for.
class ITemplateSourceMetric : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Object() const = 0;
};

// A custom group (type 1) as a source of template units: the repository object it stands for.
class ITemplateSourceCustom : public virtual IUnknown {
public:
    virtual std::shared_ptr<IServerObject> Object() const = 0;
};

// Makes format objects and template units.
class IFormatFactory : public virtual IUnknown {
public:
    // A template unit of the repository object whose ID the text gives; fails with
    // ObjectNotFound when there is none.
    virtual std::shared_ptr<ITemplateUnit> CreateUnit(const Variant& objectId) = 0;
    // A new embedded object of the type: a format object (23) or a metric to define by a
    // formula (4); fails with InvalidArgument for any other type.
    virtual std::shared_ptr<IServerObject> NewObject(int32_t type, const UnknownPtr& parent) = 0;
};

// The project's own property sets, by number.
class IProjectServices : public virtual IUnknown {
public:
    // Fails with BadIndex for a number the project has no set under.
    virtual std::shared_ptr<IPropertySet> PropertySet(int32_t number) = 0;
};

// Finds and makes the objects of the server's repository.
class IObjectSource : public virtual IUnknown {
public:
    // The object of that ID and type; fails with ObjectNotFound when there is none.
    virtual std::shared_ptr<IServerObject> FindObject(const std::string& id, int32_t type,
                                                      int32_t flags,
                                                      const std::shared_ptr<IFolder>& folder,
                                                      int32_t reserved1, int32_t reserved2) = 0;
    // A new object of the type with a fresh ID; format objects (23) are embedded, every other
    // object is kept in the repository.
    virtual std::shared_ptr<IServerObject> NewObject(int32_t type, int32_t flags,
                                                     const std::shared_ptr<IFolder>& folder) = 0;
    virtual std::shared_ptr<IProjectServices> ProjectServices() = 0;
};

// An ordered list of server objects that the library fills and hands to the server.
class IServerObjectList : public virtual IUnknown {
public:
    // Fails with InvalidArgument for a missing object.
    virtual void Add(const std::shared_ptr<IServerObject>& object) = 0;
    virtual int32_t Count() const = 0;
    // A number is a 1-based position, a text an object ID; fails with BadIndex when there is no
    // such item.
    virtual std::shared_ptr<IServerObject> Item(const Variant& index) const = 0;
};

}  // namespace rw
