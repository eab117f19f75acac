#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/CPropertySets.h"
#include "reportwriting/server/IFiledObject.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

class CServer;

// A server object: identity, property sets, and the server it belongs to. Deleting it on the
// server leaves holders with an object whose members (except ID) fail with ObjectNotFound.
class CServerObject : public virtual IServerObject, public IFiledObject {
public:
    CServerObject(std::weak_ptr<CServer> server, std::string id, int32_t type);

    std::string ID() const override { return id_; }
    std::string Name() const override;
    int32_t Type() const override;
    int32_t Subtype() const override;
    int32_t Flags() const override;
    int32_t ExtendedFlags() const override;
    std::shared_ptr<IPropertySets> PropertySets() override;
    std::shared_ptr<IFormatFactory> FormatFactory() override;
    std::shared_ptr<IObjectSource> ObjectSource() override;
    std::shared_ptr<IFolder> ParentFolder() const override;

    void SetName(std::string name) { name_ = std::move(name); }
    void SetSubtype(int32_t subtype) { subtype_ = subtype; }
    void SetFlags(int32_t flags) { flags_ = flags; }
    void SetExtendedFlags(int32_t flags) { extendedFlags_ = flags; }
    void SetParentFolder(std::shared_ptr<IFolder> folder) { parentFolder_ = std::move(folder); }
    void MarkDeleted() { deleted_ = true; }
    bool Deleted() const { return deleted_; }
    // Identity as stored, readable also after the object was deleted.
    const std::string& StoredID() const { return id_; }
    int32_t StoredType() const { return type_; }
    const std::string& StoredName() const { return name_; }
    int32_t StoredSubtype() const { return subtype_; }
    int32_t StoredFlags() const { return flags_; }
    int32_t StoredExtendedFlags() const { return extendedFlags_; }
    // The sets, for the server's own builder and store; made when first asked for, so a reader
    // that must not make them (a save, a copy) asks for ExistingSets instead.
    const std::shared_ptr<CPropertySets>& Sets();
    // The sets made so far; null when nothing asked for them, for readers that would only find
    // them empty (a save, a copy) and should not make them.
    const CPropertySets* ExistingSets() const { return sets_.get(); }

protected:
    // Fails when the object was deleted or its server is gone.
    std::shared_ptr<CServer> Server() const;
    void CheckAlive() const;

private:
    std::weak_ptr<CServer> server_;
    // Weak: the folder holds its objects.
    std::weak_ptr<IFolder> parentFolder_;
    std::string id_;
    int32_t type_;
    std::string name_;
    int32_t subtype_ = 0;
    int32_t flags_ = 0;
    int32_t extendedFlags_ = 0;
    bool deleted_ = false;
    // Most objects of a definition (its nodes' formats) are never given a value: a block fewer
    // to make, reach and let go with each.
    std::shared_ptr<CPropertySets> sets_;
};

}  // namespace rw::server
