#pragma once

#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

class IRWReference;
class IRWReferences;
class IRWWidgets;

// What the server lookups and the property-set procedures need of their document: its server
// session and definition, its widget catalogue and reference registry, and two things they ask
// of its object registry and its references. The document answers it; tests answer it with a
// small stand-in.
class IRWServerDocument : public virtual IUnknown {
public:
    // Null before the document is loaded.
    virtual std::shared_ptr<IServerSession> VKBSession() const = 0;
    virtual std::shared_ptr<IDocumentDefinition> VKBDocumentDefinition() const = 0;
    virtual std::shared_ptr<IRWWidgets> Widgets() const = 0;
    virtual std::shared_ptr<IRWReferences> References() const = 0;
    // The server node key (COMKey) of the field registered under the ID; raises when the
    // registry has no field of that ID.
    virtual std::string FieldCOMKey(const std::string& objectID) const = 0;
    // A new secondary-data-provider reference (CRWSDP.Construct1) from the referring field to a
    // target known only by its server node key.
    virtual std::shared_ptr<IRWReference> NewSDP(const std::string& referringID,
                                                 const std::string& targetNodeKey,
                                                 ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
