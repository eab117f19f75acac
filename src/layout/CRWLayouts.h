#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/IKeyedObjectTree.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWLayoutsFace;
class CRWSection;
class CRWStringConcatenator;
class XMLDOMElement;

// The document's list of layouts, in layout order: the registry children of the list. The members
// with a status answer 3 with `errorInfo` when a step fails. Adding, inserting, moving, removing
// and importing log no undo record. The members stay virtual so that tests can stand in for it.
class CRWLayouts : public virtual IRWObject, public RWLifetime {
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
    // Lets the user pick a server document (in `browsingContext`; null: the error reporter's)
    // and imports its layouts, with the datasets they use, before layout `beforeID` (empty: after
    // the last); `layout` ends holding the last one imported. Status 2, nothing changed, when the
    // user cancels; status 3, nothing sent, for a `beforeID` no layout has or a pick that is no
    // document or has no layouts. A failure once the server imported takes the import back: the
    // model, the server's definition and the undo log are as they were (the server's key and
    // object counters stay past what it issued). Costs time linear in what was imported.
    virtual void Import(const std::string& beforeID, const UnknownPtr& browsingContext,
                        std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                        RWStatus& status);
    // Adds `layout`, already registered before layout `beforeID` (empty: last), on the server and
    // loads it. Status 3, nothing sent, for a `beforeID` no layout has; a failure once the server
    // made the layout's node takes the node off the server again. Notifies and logs nothing.
    virtual void Insert(const std::string& beforeID, const std::shared_ptr<CRWLayout>& layout,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // Loads `layout` from the layout node the server has just made, binds the document's first
    // layout to its own node unless `conversionDone`, and resets `layout`.
    virtual void InsertLayout(const std::shared_ptr<IDefinitionNode>& node, bool conversionDone,
                              const std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                              RWStatus& status);
    // Binds the layout still bound to the content root (the form of a document read as one
    // layout) to the layout node the server made of its bands: the one below the root that holds
    // its report header. Its page sections are read again from that node, which first takes the
    // shown and expanded flags of the document's page sections. A document with no layout bound
    // to the root is left as it is. `layout` and `node` (the new layout) are not needed.
    virtual void ConvertNonGenericDocument(const std::shared_ptr<CRWLayout>& layout,
                                           const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo,
                                           RWStatus& status);
    // Tells the server that layout `id` now stands at `position` (1-based), then the host.
    // Status 3 for an unknown ID or a refusal.
    virtual void Move(const std::string& id, int32_t position, ErrorInfoPtr& errorInfo, RWStatus& status);
    // ---- The host's edits ----
    // A new layout before layout `beforeID` (empty: last), added on the server and loaded. Status
    // 3 for a `beforeID` no layout has or any failure; nothing stays then, in the model or on
    // the server.
    virtual void AddLayout(const std::string& beforeID, std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                           RWStatus& status);
    // Moves layout `id` just before (relation Before) or just after (After) layout `targetID`,
    // then tells the server its final position and the host. Status 3, nothing changed, for an ID
    // or target no layout has, another relation or a refusal of the server; a layout moved beside
    // itself stays and nothing is sent.
    virtual void MoveLayout(const std::string& id, const std::string& targetID, TreeRelation relation,
                            ErrorInfoPtr& errorInfo, RWStatus& status);
    // Moves layout `id` one place to the front (Before) or the back (After); the first layout does
    // not move to the front, nor the last to the back, and then nothing is sent.
    virtual void MoveByOne(const std::string& id, TreeRelation relation, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Builds the layouts from the server definition (one per layout node when the content tree
    // holds layout nodes, else one from the three trees), resets each and makes the first the
    // current one. Status 3, with no layout made current, when the trees cannot be read.
    virtual void Load(ErrorInfoPtr& errorInfo, RWStatus& status);
    // Removes the layout `id`, on the server first; status 3 and nothing changed when the server
    // refuses, no layout has that ID or it is the last layout. Every selection lets go of the
    // layout's fields and strips it held (CRWLayoutSelection.DropRemovedObjects), and the layout
    // then at its place (else the last) becomes current, in the undo group "Remove layout"; the
    // selections that changed are told after that.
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
    // A new layout registered just before layout `beforeID` (empty: last); null with `errorInfo`
    // when that fails.
    std::shared_ptr<CRWLayout> NewLayoutBefore(const std::string& beforeID, ErrorInfoPtr& errorInfo);
    // The layout `id`; raises 5 when no layout has it.
    std::shared_ptr<CRWLayout> RequireLayout(const std::string& id);
    // Tears `layout` down and takes it out of the registry. Never raises.
    void Discard(const std::shared_ptr<CRWLayout>& layout);
    // Each layout's selection lets go of what a removed layout held, telling no one; one that
    // fails is reported and passed over. Answers how many selections changed.
    int32_t ForgetRemovedSelections();
    // One selection notification per selection that changed.
    void TellSelectionsChanged(int32_t changed);
    // Sends the move of `layout` to `position` to the server.
    RWStatus SendMove(CRWLayout& layout, int32_t position, ErrorInfoPtr& errorInfo);
    // Binds `section` (a page section of `existing`) to the page band node `band`, whose flags
    // become those of `shared`, the document's page section of the same kind.
    RWStatus BindPageSection(const std::shared_ptr<IDefinitionNode>& band, CRWSection& shared, CRWSection& section,
                             ErrorInfoPtr& errorInfo);
    // The layout bound to the content root, other than `except`; null when there is none.
    std::shared_ptr<CRWLayout> LayoutBoundTo(const std::string& rootKey, const CRWLayout* except);
    // The child of the content root (of key `rootKey`) that holds the first of `layout`'s bands
    // in drawing order found in the content tree: its report header when it has one. Raises 5
    // when none does.
    std::shared_ptr<IDefinitionNode> LayoutNodeOf(CRWLayout& layout, const std::string& rootKey,
                                                  ErrorInfoPtr& errorInfo);
    // Whether the content root holds layout nodes only (the server's form once a layout was added
    // or imported) rather than the bands of the one layout.
    static bool HoldsLayoutNodes(const IDefinitionNode& contentRoot);
    // The same, given the root's children as the clean-up before the first edit leaves them.
    static bool HoldsLayoutNodes(const std::vector<std::shared_ptr<IDefinitionNode>>& rootChildren);

    // ---- Import's steps (CRWLayoutsImport.cpp) ----
    // What an import found before it and changed since, so that a failure takes all of it back.
    struct ImportRecord;
    // The picker's choice of a server document: status 2 when the user cancels.
    RWStatus PickDocument(UnknownPtr browsingContext, std::shared_ptr<IServerObject>& picked,
                          ErrorInfoPtr& errorInfo);
    // The picked object as a document definition with layouts to import; raises 5 otherwise.
    static std::shared_ptr<IDocumentDefinition> ImportSource(const std::shared_ptr<IServerObject>& picked);
    // What the definition and the model hold before the server imports.
    void RecordBeforeImport(ImportRecord& record);
    // The layout nodes and dataset entries the server's import added.
    void RecordImported(ImportRecord& record);
    // A dataset for each entry the document lacks, told to no one yet.
    RWStatus ImportDatasets(ImportRecord& record, ErrorInfoPtr& errorInfo);
    // A layout for each layout node the import added, before layout `beforeID` (empty: last).
    RWStatus ImportLayouts(const std::string& beforeID, ImportRecord& record, ErrorInfoPtr& errorInfo);
    // The layout read as one from the whole content tree goes to the layout node the server made of
    // its bands.
    RWStatus ConvertForImport(ImportRecord& record, ErrorInfoPtr& errorInfo);
    // Once nothing can fail any more: the first datasets become the old layouts' default, the undo
    // log is cleared for the datasets, and the host hears of what was added.
    RWStatus FinishImport(ImportRecord& record, ErrorInfoPtr& errorInfo);
    // Takes back what the import changed in the model, newest first. Never raises: a step that
    // fails is reported and the others go on.
    void TakeBackImport(ImportRecord& record);

    CRWDocument* document_ = nullptr;  // the document owns its registry and so its layouts
    std::string id_;
    std::weak_ptr<CRWLayoutsFace> face_;
};

}  // namespace rw
