#pragma once

#include <memory>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWSubsection;
class IRWFields;

// A subsection, panel or panel stack: what holds fields. A field's place in its subsection is its
// own Left and Top plus those of every container up to the subsection.
class IRWFieldContainer : public virtual IUnknown {
public:
    // The key of the node that holds the container's fields in the server definition, made when
    // a subsection or panel has none yet; a panel stack answers empty.
    virtual std::string COMFieldGroupKey() = 0;
    // The key of the container's own node; a panel stack answers empty.
    virtual std::string COMKey() = 0;
    // The fields the container holds directly (the panels of a panel stack). The subsection's own
    // typed accessor already bears the short name, hence this one's.
    virtual std::shared_ptr<IRWFields> FieldCollection() = 0;
    // The container's field-group node; with `create` a missing one is added first. Without one
    // and without `create`, status 1 and `node` untouched. Status 3 with `errorInfo` when a lookup
    // fails; a panel stack has none and answers 0.
    virtual RWStatus GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                          ErrorInfoPtr& errorInfo) = 0;
    // Forgets the key of the field-group node kept from COMFieldGroupKey, once that node left the
    // server (a failed creation that made it took it away again). Nothing for a container that
    // keeps none.
    virtual void ForgetFieldGroup() {}
    // The key of the field-group node the container keeps, as it stands: nothing is made or looked
    // up. Empty for a container that keeps none (yet).
    virtual std::string KeptFieldGroupKey() { return {}; }
    virtual double Height() = 0;
    virtual std::string ID() = 0;
    // 0.0 for subsections and panels, whose fields are placed from their corner; a panel stack's
    // own position.
    virtual double Left() = 0;
    // The subsection that holds the container; a subsection answers itself.
    virtual std::shared_ptr<CRWSubsection> Subsection() = 0;
    virtual double Top() = 0;
    virtual double Width() = 0;
};

}  // namespace rw
