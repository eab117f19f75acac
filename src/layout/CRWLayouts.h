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

// The document's list of layouts, in layout order: the registry children of the list. The members
// with a status answer 3 with `errorInfo` when a step fails. Until the layout tree fills it in,
// the list loads no layout and cannot import, insert or remove one (status 3, error 5); the
// members stay virtual so that tests can stand in for it.
class CRWLayouts : public virtual IRWObject {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Layouts; }

    // Binds the empty list to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // A new iterator over the layouts (CRWLayout) in layout order.
    virtual std::shared_ptr<IZEPIterator> GetIterator();
    // Lets the user pick a server document and imports its layouts before layout `beforeID`
    // (empty: after the last); `layout` ends holding the last one imported. Status 2 when the
    // user cancels.
    virtual void Import(const std::string& beforeID, const UnknownPtr& browsingContext,
                        std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    // Adds `layout`, already registered before layout `beforeID` (empty: last), on the server and
    // loads it.
    virtual void Insert(const std::string& beforeID, const std::shared_ptr<CRWLayout>& layout,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // Builds the layouts from the server definition; the first becomes the current one.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the layout `id`, on the server first; status 3 and nothing changed when the server
    // refuses or no layout has that ID.
    virtual void Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Saves every layout into the server definition; stops at the first that fails.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates every layout with `mode`. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    // Runs `body` on each layout in layout order.
    template <class Body>
    void ForEachLayout(Body&& body);

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its layouts
    std::string id_;
};

}  // namespace rw
