#pragma once

#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;

// The document's list of layouts, in layout order. The members with a status answer 3 with
// `errorInfo` when a step fails.
class CRWLayouts : public virtual IRWObject {
public:
    // Binds the empty list to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status) = 0;
    // A new iterator over the layouts (CRWLayout) in layout order.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Lets the user pick a server document and imports its layouts before layout `beforeID`
    // (empty: after the last); `layout` ends holding the last one imported. Status 2 when the
    // user cancels.
    virtual void Import(const std::string& beforeID, const UnknownPtr& browsingContext,
                        std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                        RWStatus& status) = 0;
    // Adds `layout`, already registered before layout `beforeID` (empty: last), on the server and
    // loads it.
    virtual void Insert(const std::string& beforeID, const std::shared_ptr<CRWLayout>& layout,
                        ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Builds the layouts from the server definition; the first becomes the current one.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Removes the layout `id`, on the server first; status 3 and nothing changed when the server
    // refuses or no layout has that ID.
    virtual void Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Saves every layout into the server definition; stops at the first that fails.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Terminates every layout with `mode`. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
