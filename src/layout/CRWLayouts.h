#pragma once

#include <cstdint>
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
class CRWLayoutsFace;
class CRWStringConcatenator;
class XMLDOMElement;

// The document's list of layouts, in layout order: the registry children of the list. The members
// with a status answer 3 with `errorInfo` when a step fails. Until the layout edits are built the
// list cannot import, insert or remove a layout (status 3, error 5); the members stay virtual so
// that tests can stand in for it.
class CRWLayouts : public virtual IRWObject {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Layouts; }

    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the list has left the registry.
    std::shared_ptr<CRWLayoutsFace> Face();

    // Binds the empty list to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // The number of layouts; 0 before Construct.
    virtual int32_t Count();
    // Null when no layout has that ID.
    virtual std::shared_ptr<CRWLayout> ItemByID(const std::string& id);
    // Null outside 1..Count.
    virtual std::shared_ptr<CRWLayout> ItemByIndex(int32_t index);
    // A new iterator over the layouts (CRWLayout) in layout order.
    virtual std::shared_ptr<IZEPIterator> GetIterator();
    // A new layout of the element's "aID", registered before the layout at the element's "aIx"
    // (last when none stands there). Nothing else is read and the server is not told.
    virtual void AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWLayout>& layout,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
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
    // Builds the layouts from the server definition (one per layout node when the content tree
    // holds layout nodes, else one from the three trees), resets each and makes the first the
    // current one. Status 3, with no layout made current, when the trees cannot be read.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the layout `id`, on the server first; status 3 and nothing changed when the server
    // refuses or no layout has that ID.
    virtual void Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Saves every layout into the server definition; stops at the first that fails.
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends "eLs" with the group levels and sections among the list's children (the layouts
    // write nothing into it).
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates every layout with `mode`. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    // Runs `body` on each layout in layout order.
    template <class Body>
    void ForEachLayout(Body&& body);

    // A new layout registered last under the list.
    std::shared_ptr<CRWLayout> NewLayout(ErrorInfoPtr& errorInfo);

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its layouts
    std::string id_;
    std::weak_ptr<CRWLayoutsFace> face_;
};

}  // namespace rw
