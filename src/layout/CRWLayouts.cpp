/*
 * Keeps a document's layouts in step with the server's content tree while they are loaded, added,
 * moved, removed and saved. The layouts are children of this list's ID in the document's storage,
 * so counts and lookups read the storage and nothing is cached here. An add makes the model layout
 * first, then asks the server for a node and reads it; a removal asks the server first and drops
 * the model layout afterwards. Construct supplies the document pointer and the ID that these steps
 * work on, and Terminate takes the pointer away again.
 */
#include "layout/CRWLayouts.h"

#include <algorithm>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "core/RWRuntime.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayoutsFace.h"
#include "layout/CRWSection.h"
#include "layout/RWBandLookups.h"
#include "layout/CRWSubsections.h"
#include "core/RWModelFace.h"
#include "properties/modRWPropSets.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"
#include "tracking/UndoGroup.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayouts";

constexpr const char* kRemoveCaption = "Remove layout";

}  // namespace

// Once a layout was added or imported, the server keeps each layout as a container right below the
// content root; before that the root holds the bands of the one layout.
bool CRWLayouts::HoldsLayoutNodes(const IDefinitionNode& contentRoot) {
    // Cleans the children first, as Load does, so that both judge the root by the same list.
    return HoldsLayoutNodes(CRWDocument::CleanedChildren(contentRoot));
}

bool CRWLayouts::HoldsLayoutNodes(const std::vector<std::shared_ptr<IDefinitionNode>>& rootChildren) {
    // The empty root needs its own test, because all_of is true for an empty range. One child that
    // is not a container settles the answer: two containers and a report header give false.
    return !rootChildren.empty() && std::ranges::all_of(rootChildren, [](const auto& child) {
        const auto face = QueryInterface<ISectionNode>(child->Definition());
        return face && face->SectionType() == server::kSectionContainer;
    });
}

void CRWLayouts::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // The storage files the layouts under this ID, so an ID given by the caller is kept and
        // only an empty one is replaced by a fresh one.
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWLayoutsFace> CRWLayouts::Face() { return RWFaceOf<CRWLayoutsFace, CRWLayouts>(face_, document_, id_); }

// ---- Lookups ----

int32_t CRWLayouts::Count() {
    // Answers 0 without a document or storage, so counting after Terminate does not raise.
    return document_ && document_->Storage() ? document_->Storage()->GetChildCount(id_) : 0;
}

std::shared_ptr<CRWLayout> CRWLayouts::ItemByID(const std::string& id) {
    if (!document_ || !document_->Storage() || id.empty()) return nullptr;
    // The search is limited to the children of this list, so the ID of an object elsewhere in the
    // document is not found here.
    return QueryInterface<CRWLayout>(document_->Storage()->GetChildByID(id_, id));
}

// Positions count from 1: Load takes the first layout with ItemByIndex(1), and Remove uses Count()
// as the position of the last.
std::shared_ptr<CRWLayout> CRWLayouts::ItemByIndex(int32_t index) {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWLayout>(document_->Storage()->GetChildByIndex(id_, index));
}

std::shared_ptr<IZEPIterator> CRWLayouts::GetIterator() {
    // The lookups above answer null without a document, but this raises. Code that may run after
    // Terminate has to test document_ before it iterates, as Terminate itself does.
    if (!document_) throw RWError::MissingObject("document");
    return RWRequire(document_->Storage(), "object registry")->GetChildren(id_);
}

// A child that is not a layout ends the walk with an error. The body has no way to stop the walk,
// so Load and Save keep a status outside it and skip the remaining layouts once that status is
// Failed.
template <class Body>
void CRWLayouts::ForEachLayout(Body&& body) {
    const auto layouts = GetIterator();
    while (layouts->MoveNext()) body(*RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout"));
}

// ---- Loading ----

std::shared_ptr<CRWLayout> CRWLayouts::NewLayout(ErrorInfoPtr& errorInfo) {
    return RWNewChild<CRWLayout>(RWBoundDocument(document_), id_, std::string(), errorInfo);
}

void CRWLayouts::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
        const auto content = RWRequire(definition->GetTree(server::kTreeContent), "content tree");
        const auto pageHeader = RWRequire(definition->GetTree(server::kTreePageHeader), "page header tree");
        const auto pageFooter = RWRequire(definition->GetTree(server::kTreePageFooter), "page footer tree");
        // Read as the clean-up before the first edit leaves the root: a layout node wrapped by a
        // control group-by section takes its place then.
        const auto rootChildren = CRWDocument::CleanedChildren(*content);
        // Two containers below the root give two layouts, each read from its own node. Any other
        // shape, an empty root included, gives a single layout that is read from the content tree
        // and both page trees.
        if (HoldsLayoutNodes(rootChildren)) {
            // One layout per node; the document's own page sections come from their trees.
            for (const auto& node : rootChildren) {
                const auto layout = NewLayout(errorInfo);
                if (!layout || RWCallFailed(errorInfo, *layout, &CRWLayout::Load, node)) return RWStatus::Failed;
            }
            // The page sections belong to the document, but reading them is a member of the
            // layout, so the first layout does it for all. There is a first one, because
            // HoldsLayoutNodes is false for an empty root.
            auto& first = *RWRequire(ItemByIndex(1), "layout");
            if (RWCallFailed(errorInfo, first, &CRWLayout::LoadDocumentPageSection, pageHeader,
                             RWRequire(document.PageHeader(), "page header")) ||
                RWCallFailed(errorInfo, first, &CRWLayout::LoadDocumentPageSection, pageFooter,
                             RWRequire(document.PageFooter(), "page footer")))
                return RWStatus::Failed;
        } else {
            const auto layout = NewLayout(errorInfo);
            if (!layout ||
                RWCallFailed(errorInfo, *layout, &CRWLayout::LoadNoGenericNodes, content, pageHeader, pageFooter))
                return RWStatus::Failed;
        }
        // The resets wait until every layout and the document's page sections are read, because a
        // layout's flat lists may show those shared sections. After a failure the remaining
        // layouts are skipped, which keeps the first error.
        RWStatus reset = RWStatus::Done;
        ForEachLayout([&](CRWLayout& layout) {
            if (reset != RWStatus::Failed) layout.Reset(errorInfo, reset);
        });
        if (reset == RWStatus::Failed) return RWStatus::Failed;
        // Done last, so that the selection is given a layout that is fully read and reset.
        RWRequire(document.Selection(), "selection")->SetCurrentLayout(ItemByIndex(1));
        return RWStatus::Done;
    });
}

// Makes one layout with the ID and position named by the element and files it in the storage. Its
// contents are not read here, and the server is not told.
void CRWLayouts::AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                            RWStatus& status) {
    RunTraced(kClass, "AddFromXML", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        Variant id, index;
        RWGetXMLAttribute(id, element, "aID");
        RWGetXMLAttributeDefault(index, element, "aIx", Variant(int32_t{0}));
        const int32_t position = index.ToLong();  // a malformed position fails before anything is made
        auto made = std::make_shared<CRWLayout>();
        // A missing ID attribute is passed on as an empty string. The layout is not in the storage
        // yet, so a failure here leaves nothing to take out.
        if (RWCallFailed(errorInfo, *made, &CRWLayout::Construct, document, id.IsNull() ? std::string() : id.ToString()))
            return RWStatus::Failed;
        auto& storage = *RWRequire(document.Storage(), "object registry");
        // Inserting before the layout that now holds the position gives the new one that position:
        // with three layouts and position 2, it goes before the second and becomes the second
        // itself. When no layout is found there, it is added under this list without a neighbour.
        const auto before = ItemByIndex(position);
        const bool placed =
            before ? !RWCallFailed(errorInfo, storage, &CRWStorage::Insert1, std::shared_ptr<IRWObject>(made),
                                   before->ID(), TreeRelation::Before)
                   : !RWCallFailed(errorInfo, storage, &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), id_);
        if (!placed) return RWStatus::Failed;
        // Set only once the layout is in the storage, so a failure leaves the caller's pointer as
        // it was.
        layout = made;
        return RWStatus::Done;
    });
}

// ---- Edits ----

std::shared_ptr<CRWLayout> CRWLayouts::RequireLayout(const std::string& id) {
    // For edits, where an unknown ID is an error: it raises with the ID in the message, while
    // ItemByID answers null.
    auto layout = ItemByID(id);
    if (!layout) throw RWError(errors::InvalidProcedureCall, "The document has no layout '" + id + "'");
    return layout;
}

// Files a new layout in the model only; Insert later asks the server for its node. Null stands for
// a failure, with the details left in `errorInfo`.
std::shared_ptr<CRWLayout> CRWLayouts::NewLayoutBefore(const std::string& beforeID, ErrorInfoPtr& errorInfo) {
    if (beforeID.empty()) return NewLayout(errorInfo);
    auto& document = RWBoundDocument(document_);
    auto made = std::make_shared<CRWLayout>();
    if (RWCallFailed(errorInfo, *made, &CRWLayout::Construct, document, std::string()) ||
        RWCallFailed(errorInfo, *RWRequire(document.Storage(), "object registry"), &CRWStorage::Insert1,
                     std::shared_ptr<IRWObject>(made), beforeID, TreeRelation::Before))
        return nullptr;
    return made;
}

void CRWLayouts::Discard(const std::shared_ptr<CRWLayout>& layout) {
    if (!layout || !document_ || !document_->Storage()) return;
    // The ID is copied before Terminate, since the removal still needs it afterwards. The status
    // of the removal is ignored, so when AddLayout discards after a failed insert, the caller
    // still sees the error of the insert.
    const std::string id = layout->ID();
    layout->Terminate(TerminateMode::Layout);
    RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id);
}

// A selection may hold fields or a strip of another layout (a paste selects its copies where it
// runs): once that layout is gone, each layout's selection lets go of them. Only the selections are
// walked, never the fields of the layout removed.
int32_t CRWLayouts::ForgetRemovedSelections() {
    // Counts the selections that answered Done, which is the number of notifications
    // TellSelectionsChanged sends later. `dropped` starts as Failed, so a layout without a
    // selection is not counted. The error information is local to each layout: a failing selection
    // neither stops the walk nor reaches the caller.
    int32_t changed = 0;
    ForEachLayout([&](CRWLayout& layout) {
        const auto selection = layout.Selection();
        ErrorInfoPtr errorInfo;
        RWStatus dropped = RWStatus::Failed;
        if (selection) selection->DropRemovedObjects(errorInfo, dropped);
        if (dropped == RWStatus::Done) ++changed;
    });
    return changed;
}

// Sent only once the removed layout is no longer current: an observer reads the selection of the
// current layout, and the removed one has none.
void CRWLayouts::TellSelectionsChanged(int32_t changed) {
    auto& observers = *RWRequire(RWBoundDocument(document_).Observers(), "observers");
    // One notification goes out per changed selection: 2 changed send two, 0 send none. An
    // observer that fails does not stop the rest.
    for (int32_t told = 0; told < changed; ++told)
        RWCallIgnoringStatus(observers, &CRWDocumentObservers::OnChangeSelection);
}

void CRWLayouts::AddLayout(const std::string& beforeID, std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "AddLayout", errorInfo, status, [&] {
        // Tested before anything is made, so an unknown ID leaves the model untouched.
        if (!beforeID.empty()) RequireLayout(beforeID);
        const auto made = NewLayoutBefore(beforeID, errorInfo);
        if (!made) return RWStatus::Failed;
        // The model already holds the new layout when the server is asked. If the server refuses
        // or its node cannot be read, the layout is taken out again, so that none stays behind
        // without a node.
        if (RWCallFailed(errorInfo, *this, &CRWLayouts::Insert, beforeID, made)) {
            Discard(made);
            return RWStatus::Failed;
        }
        layout = made;
        return RWStatus::Done;
    });
}

void CRWLayouts::Insert(const std::string& beforeID, const std::shared_ptr<CRWLayout>& layout,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Insert", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        RWRequire(layout, "layout");
        // The new layout already stands before `beforeID`: the position counts it.
        int32_t position = 0;
        // Adding before the second of two layouts leaves three in the storage, with the old second
        // now third, so 3 is sent. An empty `beforeID` sends 0.
        if (!beforeID.empty()) position = RWRequire(document.Storage(), "object registry")->GetChildIndex(id_, RequireLayout(beforeID)->ID());
        const auto manipulator = RWRequire(document.DocumentManipulator(false), "document manipulator");
        // A step of the host call: a node the model will not know goes again with it. An add logs
        // nothing: the undo log does not take it.
        EditBatch batch(&document);
        RecordingPaused unlogged(RWRequire(document.UndoStack(), "undo log"));
        std::shared_ptr<IDefinitionNode> node;
        RWStatus inserted = RWStatus::Failed;
        manipulator->ManipAddLayout(position, node, errorInfo, inserted);
        // Runs only when the server has made the node, and overwrites `inserted` with the outcome
        // of the reading. The flag tells whether the document already kept its layouts as nodes;
        // if not, its existing layout has to be converted too.
        if (inserted == RWStatus::Done) InsertLayout(node, document.HasGenericNodes(), layout, errorInfo, inserted);
        // End is given the combined outcome of both steps, and its own answer decides whether the
        // add succeeded, so it must run on the failure path as well.
        if (batch.End(errorInfo, inserted) == RWStatus::Failed) return RWStatus::Failed;
        document.SetIsDirty(true);  // nothing is sent that would mark it
        return RWStatus::Done;
    });
}

void CRWLayouts::InsertLayout(const std::shared_ptr<IDefinitionNode>& node, bool conversionDone,
                              const std::shared_ptr<CRWLayout>& layout, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "InsertLayout", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        auto& made = *RWRequire(layout, "layout");
        // Reading a layout sets its bands' flags through their setters: none of that is an edit
        // of its own to log or tell.
        NotificationLock quiet(RWRequire(document.Observers(), "observers"), NotificationLock::Summary::None);
        RecordingPaused paused(RWRequire(document.UndoStack(), "undo log"));
        // The new layout is read first, then an older single layout is converted, and the flat
        // lists of the new one are rebuilt last, from the bands just read. A failure in one step
        // skips the later ones.
        if (RWCallFailed(errorInfo, made, &CRWLayout::Load, node)) return RWStatus::Failed;
        if (!conversionDone && RWCallFailed(errorInfo, *this, &CRWLayouts::ConvertNonGenericDocument, layout, node))
            return RWStatus::Failed;
        return RWCallFailed(errorInfo, made, &CRWLayout::Reset) ? RWStatus::Failed : RWStatus::Done;
    });
}

// Finds the layout that carries the content root's own key, which marks one read from the whole
// tree and not from a node of its own. The layout just added is passed over by its address. Null
// means that there is no such layout.
std::shared_ptr<CRWLayout> CRWLayouts::LayoutBoundTo(const std::string& rootKey, const CRWLayout* except) {
    std::shared_ptr<CRWLayout> bound;
    const auto layouts = GetIterator();
    while (!bound && layouts->MoveNext()) {
        auto layout = RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout");
        if (layout.get() != except && layout->COMKey() == rootKey) bound = std::move(layout);
    }
    return bound;
}

std::shared_ptr<IDefinitionNode> CRWLayouts::LayoutNodeOf(CRWLayout& layout, const std::string& rootKey,
                                                         ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    const auto sections = RWRequire(layout.Sections(), "section list");
    // The first band of the content tree, the report header when there is one: its way up ends
    // at the layout node. A band's depth is that of its level, never the document's size.
    for (int32_t index = 1; index <= sections->Count(); ++index) {
        const std::string key = RWRequire(sections->ItemByIndex(index), "section")->COMKey();
        std::shared_ptr<IDefinitionNode> node;
        // A band without a key, or one that is not found in the content tree, cannot lead to the
        // layout node, so the next band is tried.
        if (key.empty() || RWFindVKBNode(document, server::kTreeContent, key, node, errorInfo) == RWStatus::Failed ||
            !node)
            continue;
        while (node->Parent() && node->Parent()->Parent()) node = node->Parent();
        // The climb stops at the node whose parent has no parent. From a detail section inside a
        // group, it goes up to the group, then to the layout node, and halts there because the
        // root is above it. Comparing the parent's key with `rootKey` makes sure that the climb
        // ended below the expected root.
        if (const auto parent = node->Parent(); parent && parent->NodeKey() == rootKey) return node;
    }
    throw RWError(errors::InvalidProcedureCall, "No layout node holds the bands of layout " + layout.ID());
}

// Binds the layout that stood for the whole content tree to the node that now holds its bands, and
// gives it page sections of its own from that node. The layout just added is passed only to be
// left out of the search.
void CRWLayouts::ConvertNonGenericDocument(const std::shared_ptr<CRWLayout>& layout,
                                           const std::shared_ptr<IDefinitionNode>&, ErrorInfoPtr& errorInfo,
                                           RWStatus& status) {
    RunTraced(kClass, "ConvertNonGenericDocument", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto definition = RWRequire(document.VKBDocumentDefinition(), "document definition");
        const auto root = RWRequire(definition->GetTree(server::kTreeContent), "content tree");
        const auto existing = LayoutBoundTo(root->NodeKey(), layout.get());
        if (!existing) return RWStatus::Done;  // converted before, or never read as one layout
        const auto node = LayoutNodeOf(*existing, root->NodeKey(), errorInfo);
        // From here on the layout no longer carries the root's key, so a later conversion finds
        // nothing to do.
        existing->SetCOMKey(node->NodeKey());
        // A node the server named names the layout; an unnamed one leaves it the name it has.
        RWRequire(existing->Properties(), "layout properties")->SetName(node->Name());
        RWGetNodeFormat(document, node);
        // Only the page header and footer are bound anew; the layout already holds its other
        // bands. `bound` starts as Done for each band, so one that is passed over, or has no
        // section face and gets type 0, is not taken for a failure.
        for (auto band = node->FirstChild(); band; band = band->NextSibling()) {
            const auto face = QueryInterface<ISectionNode>(band->Definition());
            const int32_t type = face ? face->SectionType() : 0;
            RWStatus bound = RWStatus::Done;
            if (type == server::kSectionPageFooter) {
                bound = BindPageSection(band, *RWRequire(document.PageFooter(), "page footer"),
                                        *RWRequire(existing->PageFooter(), "page footer"), errorInfo);
            } else if (type == server::kSectionPageHeader) {
                bound = BindPageSection(band, *RWRequire(document.PageHeader(), "page header"),
                                        *RWRequire(existing->PageHeader(), "page header"), errorInfo);
            }
            if (bound == RWStatus::Failed) return RWStatus::Failed;
        }
        // Its page sections hold new strips now: the flat lists must not keep the old ones.
        return RWCallFailed(errorInfo, *existing, &CRWLayout::Reset) ? RWStatus::Failed : RWStatus::Done;
    });
}

// Copies the visibility and expansion of the document's page section to the server's band, and
// only then loads the layout's section from that band. The order matters: loading first would read
// the band before these values are on it.
RWStatus CRWLayouts::BindPageSection(const std::shared_ptr<IDefinitionNode>& band, CRWSection& shared,
                                     CRWSection& section, ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    RWSaveVKBPropertyValue(RWGetPropertySet(RWGetNodeFormat(document, band), "FormattingAppearance"), "Visible",
                           Variant(shared.Visible()));
    // The expansion is written to the format of the first strip, not of the band, so a band
    // without strips has no place for it and is loaded without.
    if (const auto strip = band->FirstChild()) {
        RWSaveVKBPropertyValue(RWGetPropertySet(RWGetNodeFormat(document, strip), "FormattingSection"), "Expanded",
                               Variant(shared.Expanded()));
    }
    return RWCallFailed(errorInfo, section, &CRWSection::Load, band) ? RWStatus::Failed : RWStatus::Done;
}

// Sends only the server's half of a move, the layout's key with the target position as text. The
// order in the storage is left to the caller.
RWStatus CRWLayouts::SendMove(CRWLayout& layout, int32_t position, ErrorInfoPtr& errorInfo) {
    const auto manipulator = RWRequire(RWBoundDocument(document_).DocumentManipulator(false), "document manipulator");
    return RWCallFailed(errorInfo, *manipulator, &CRWDocumentManipulator::ManipMoveLayout, layout.COMKey(),
                        std::to_string(position))
               ? RWStatus::Failed
               : RWStatus::Done;
}

// Sends the move to the server and tells the observers, but does not reorder the storage.
// MoveLayout is the member that changes both orders.
void CRWLayouts::Move(const std::string& id, int32_t position, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Move", errorInfo, status, [&] {
        if (SendMove(*RequireLayout(id), position, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        RWStatus notified = RWStatus::Failed;
        RWRequire(RWBoundDocument(document_).Observers(), "observers")->OnMoveLayout(id, errorInfo, notified);
        return notified;
    });
}

void CRWLayouts::MoveLayout(const std::string& id, const std::string& targetID, TreeRelation relation,
                            ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "MoveLayout", errorInfo, status, [&] {
        if (relation != TreeRelation::Before && relation != TreeRelation::After)
            throw RWError(errors::InvalidProcedureCall, "A layout moves only before or after another");
        const auto layout = RequireLayout(id);
        RequireLayout(targetID);
        // A layout moved next to itself is already in place: the answer is Done, with nothing sent
        // to the server or the observers.
        if (targetID == id) return RWStatus::Done;
        auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
        // Both old neighbours are read before the move, since afterwards the storage no longer
        // shows where the layout stood. The target is a different layout, so there are at least
        // two and one of these IDs is not empty.
        const std::string oldNext = storage.GetNextSiblingID(id);
        const std::string oldPrevious = storage.GetPrevSiblingID(id);
        if (RWCallFailed(errorInfo, storage, &CRWStorage::Move, id, targetID, relation, int32_t{-1}))
            return RWStatus::Failed;
        // The storage is reordered first because the position sent is the one after the move.
        // Moving the first of three layouts after the third makes it third, so 3 is sent. If that
        // fails, it goes back before its old next sibling, the former second; a layout that was
        // last goes back after its old previous one.
        if (SendMove(*layout, storage.GetChildIndex(id_, id), errorInfo) == RWStatus::Failed) {
            // The server keeps the old order: so does the model.
            if (!oldNext.empty()) RWCallIgnoringStatus(storage, &CRWStorage::Move, id, oldNext, TreeRelation::Before, int32_t{-1});
            else RWCallIgnoringStatus(storage, &CRWStorage::Move, id, oldPrevious, TreeRelation::After, int32_t{-1});
            return RWStatus::Failed;
        }
        // The observers are told once storage and server agree on the new order. A failing
        // observer makes the whole call answer Failed, but the move is not taken back.
        RWStatus notified = RWStatus::Failed;
        RWRequire(RWBoundDocument(document_).Observers(), "observers")->OnMoveLayout(id, errorInfo, notified);
        return notified;
    });
}

void CRWLayouts::MoveByOne(const std::string& id, TreeRelation relation, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "MoveByOne", errorInfo, status, [&] {
        if (relation != TreeRelation::Before && relation != TreeRelation::After)
            throw RWError(errors::InvalidProcedureCall, "A layout moves only to the front or the back");
        RequireLayout(id);
        auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
        // The neighbour on the side of the move becomes the target, with the same relation, so the
        // two change places: moving the third layout Before targets the second and gives first,
        // third, second.
        const std::string neighbour =
            relation == TreeRelation::Before ? storage.GetPrevSiblingID(id) : storage.GetNextSiblingID(id);
        if (neighbour.empty()) return RWStatus::Done;  // already first, or last
        RWStatus moved = RWStatus::Failed;
        MoveLayout(id, neighbour, relation, errorInfo, moved);
        return moved;
    });
}

void CRWLayouts::Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        const auto layout = RequireLayout(id);
        // A document loaded from the server always has a layout (a content tree without layout
        // nodes reads as one): the model keeps its last one, so that both count the same.
        if (Count() == 1) throw RWError(errors::InvalidProcedureCall, "The last layout of a document cannot be removed");
        auto& storage = *RWRequire(document.Storage(), "object registry");
        // Read while the layout is still in the storage; it is needed below to choose the next
        // current layout.
        const int32_t position = storage.GetChildIndex(id_, id);
        // The server is asked first, so a refusal returns with the model unchanged.
        if (RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "document manipulator"),
                         &CRWDocumentManipulator::ManipRemoveLayout, layout->COMKey()))
            return RWStatus::Failed;
        {
            // The removal itself is not undoable: the group holds at most the change of the
            // current layout.
            UndoGroup group(RWRequire(document.UndoStack(), "undo log"), kRemoveCaption);
            // The layout has to leave the storage first: the walk over the selections then meets
            // only the remaining layouts, and Count() below no longer includes it.
            Discard(layout);
            const int32_t changed = ForgetRemovedSelections();
            // The layout that moves up into the gap becomes current, or the new last one when the
            // last was removed. Removing the second of three selects position 2, the former third;
            // removing the third gives min(3, 2), the second.
            RWRequire(document.Selection(), "selection")->SetCurrentLayout(ItemByIndex(std::min(position, Count())));
            TellSelectionsChanged(changed);
            group.Close();
        }
        RWStatus notified = RWStatus::Failed;
        // Only the ID is passed, as the layout is no longer in the storage. An observer's failure
        // becomes the answer of the call, although the removal stands.
        RWRequire(document.Observers(), "observers")->OnRemoveLayout(id, errorInfo, notified);
        return notified;
    });
}

// ---- Persistence ----

void CRWLayouts::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        // Starts as Done, so a list without layouts counts as saved. After a failure no further
        // layout is saved, and the first error is the one reported.
        RWStatus saved = RWStatus::Done;
        ForEachLayout([&](CRWLayout& layout) {
            if (saved != RWStatus::Failed) layout.Save(errorInfo, saved);
        });
        return saved;
    });
}

void CRWLayouts::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        // The writer and the children append to the same buffer, so the order of the calls is the
        // order of the text. After a failure the buffer keeps what was written up to then, without
        // the closing tag.
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<eLs").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        const auto children = GetIterator();
        while (children->MoveNext()) {
            const auto child = children->Current();
            if (const auto level = QueryInterface<CRWGroup>(child)) {
                if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveToXML, int32_t{-1}, buffer)) return RWStatus::Failed;
            } else if (const auto section = QueryInterface<CRWSection>(child)) {
                if (RWCallFailed(errorInfo, *section, &CRWSection::SaveToXML, buffer)) return RWStatus::Failed;
            }
        }
        return xml.Text("</eLs>").Status();
    });
}

void CRWLayouts::Terminate(TerminateMode mode) {
    // The layouts are ended while `document_` is still set, because the walk raises without it. On
    // a second call the pointer is null and the walk is skipped.
    if (document_ && document_->Storage()) {
        ForEachLayout([&](CRWLayout& layout) { layout.Terminate(mode); });
    }
    document_ = nullptr;  // the host may hold this list longer than the document lives
    EndLifetime();
}

}  // namespace rw
