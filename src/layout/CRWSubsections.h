#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IKeyedObjectTree.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IDefinitionNode.h"

namespace rw {

class CRWSubsectionsFace;
class CRWDocument;
class CRWLayout;
class CRWSection;
class CRWStringConcatenator;
class CRWSubsection;

// The strips of one section, top to bottom: the collection's children in the object registry.
// Every structural edit reaches the server first, then the model, the undo log and the observers.
// The members with a status answer 3 with `errorInfo` on failure; a failed edit leaves the model,
// the server, the undo log and the observers as they were. The members stay virtual so that tests
// can stand in for the collection.
class CRWSubsections : public virtual IRWObject, public RWLifetime {
public:
    std::string ID() override { return id_; }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Subsections; }
    // The one face the host holds, the same object while the host keeps it. Raises 91 before
    // Construct or once the object has left the registry.
    std::shared_ptr<CRWSubsectionsFace> Face();

    // Binds the collection to `document`; an empty `id` takes the document's next ID.
    virtual void Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status);

    // ---- Lookups ----
    virtual int32_t Count();
    // Null when no strip of the collection has that ID.
    virtual std::shared_ptr<CRWSubsection> ItemByID(const std::string& id);
    // The strip at 1-based `index`; null outside 1 to Count.
    virtual std::shared_ptr<CRWSubsection> ItemByIndex(int32_t index);
    // A new iterator over the strips (CRWSubsection), top to bottom.
    virtual std::shared_ptr<IZEPIterator> GetIterator();
    // The owning layout; for the document's own page sections, the current layout.
    virtual std::shared_ptr<CRWLayout> Layout();
    virtual std::shared_ptr<CRWSection> Section();

    // ---- Edits ----
    // A new strip right after (before) the strip `referenceID`, formatted like the selected strip,
    // else like the reference strip. A reference that is no strip of this collection: status 3.
    virtual void AddAfter(const std::string& referenceID, std::shared_ptr<CRWSubsection>& subsection,
                          ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual void AddBefore(const std::string& referenceID, std::shared_ptr<CRWSubsection>& subsection,
                           ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new last strip, formatted like the selected strip, else like the last strip, else with
    // the format defaults.
    virtual void Add(std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Re-creates a strip from its "eSu" element at the position it names, with its IDs; nothing
    // logged. A malformed element or one whose IDs are taken: status 3, nothing registered.
    virtual void AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWSubsection>& subsection,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the strip `id`, on the server first, as one undo step. An unknown ID: status 3.
    virtual void Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes from the server every child of the section's node that no strip is bound to: the
    // strip a new group-by node comes with, which a level re-inserted from its record may not
    // hold. Nothing logged or notified. Status 3 for a node that is gone or a refusal, the nodes
    // removed before it staying removed (the caller's batch mark takes them back).
    virtual void RemoveFreeNodes(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Names the strips after the section: the section's name for a single strip, else the name,
    // a blank and the number (before the all-layouts suffix of a shared page section).
    virtual void RenameSubsections(ErrorInfoPtr& errorInfo, RWStatus& status);

    // ---- Persistence ----
    // One strip per child of the section node, in node order.
    virtual void Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Every "eSu" below the "eSus" element, through AddFromXML; the layout is reset once, after
    // the last strip.
    virtual void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    virtual void Save(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eSus" element.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Terminates every strip with `mode` (contents only: front to back, the collection stays);
    // otherwise back to front, then the collection leaves the registry. Never raises.
    virtual void Terminate(TerminateMode mode);

private:
    enum class AddMode { NewStrip = 0, FromXML = 4 };
    // A new strip placed next to the strip `referenceID` and filled.
    void AddNear(const char* procedure, const std::string& referenceID, TreeRelation relation, std::shared_ptr<CRWSubsection>& subsection,
                 ErrorInfoPtr& errorInfo, RWStatus& status);
    std::shared_ptr<CRWSubsection> NewSubsection(const std::string& id, ErrorInfoPtr& errorInfo);
    // Binds the registered strip to a server node, fills it, and tells the layout, the observers
    // and the undo log. A failure takes the strip out of the registry and removes a node made for
    // it on the server.
    RWStatus AddSubsection(const std::shared_ptr<CRWSubsection>& subsection, AddMode mode, int32_t position,
                           const std::shared_ptr<CRWSubsection>& model, const XMLDOMElement& element,
                           ErrorInfoPtr& errorInfo);
    // Binds the strip to a free child of the section node, or to a new one at `position` (-1 the
    // end). `made` tells whether a node was added.
    RWStatus AddSubsectionViaManipulation(CRWSubsection& subsection, int32_t position, bool& made,
                                          ErrorInfoPtr& errorInfo);
    // The copy of a new strip: the selected strip's formatting, else `model`'s, else the format
    // defaults.
    void FillNewStrip(CRWSubsection& subsection, const std::shared_ptr<CRWSubsection>& model);
    std::shared_ptr<CRWSubsection> SelectedStrip();
    // The keys of the nodes the strips are bound to.
    std::unordered_set<std::string> BoundKeys();
    // Rebuilds the lists of every layout that shows the strips: all of them for the document's
    // own page sections, whose strips each layout lists.
    void ResetLayouts();

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its collections
    std::weak_ptr<CRWSection> section_;
    std::weak_ptr<CRWSubsectionsFace> face_;
    bool resetDeferred_ = false;  // while a read of many strips resets the layouts once at its end
    std::string id_;
};

}  // namespace rw
