/*
 * Keeps the strips of one section in step across the registry, the server tree, the layouts, the
 * undo log and the observers. No list of strips is held here: lookups ask the document's registry
 * for the children of id_, so Construct has to run first. A new strip is made, placed in the
 * registry and handed to AddSubsection, which binds it to a server node and fills it; Remove takes
 * the server node away before the strip. Load and LoadFromXML fill the collection, Save and
 * SaveToXML walk it. The flag resetDeferred_ joins the layout resets of a bulk read into one.
 */
#include "layout/CRWSubsections.h"

#include "layout/CRWSubsectionsFace.h"
#include "core/RWModelFace.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "core/RWExactCast.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFields.h"
#include "formatting/CRWCondFmt.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "reportwriting/server/IThresholds.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"
#include "tracking/RecordingPaused.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSubsections";
constexpr int32_t kRemoveCaption = 10741;
constexpr int32_t kAllLayoutsSuffix = 10738;

std::string Text(int32_t resourceId) { return RWRuntime::Current()->MessageService()->GetString(resourceId); }

// Turns a null document into a raised error. The pointer is null before Construct and again after
// a full Terminate, so members that come through here fail cleanly at those times instead of
// dereferencing null.
CRWDocument& Required(CRWDocument* document) {
    if (!document) throw RWError::MissingObject("document");
    return *document;
}

// Fetched anew at each use, so a missing document and a missing registry are both caught at the
// point of the call.
CRWStorage& Storage(CRWDocument* document) { return *RWRequire(Required(document).Storage(), "object registry"); }

// The formatting a new strip takes when there is no strip to copy.
CRWSubsection::Values FormatDefaults() {
    // Fields not set here keep the initial values of CRWSubsection::Values.
    CRWSubsection::Values values;
    values.BackColor = 16777215;
    values.CanGrowHeight = values.CanGrowWidth = values.CanShrinkHeight = values.CanShrinkWidth = true;
    values.GradientColor = 16777215;
    values.Height = 0.5;
    values.ShowInHTMLViewMode = true;
    values.Width = 1.0;
    return values;
}

// Reads through the getters into a plain value, so the source strip is no longer needed once the
// copy is taken. Page break, tooltip and visibility are left out on purpose of the copy:
// FillNewStrip sets those itself. A property added here needs its line in ApplyFormatting too, or
// it is read and then dropped.
CRWSubsection::Values FormattingOf(CRWSubsection& strip) {
    CRWSubsection::Values values;
    values.BackColor = strip.BackColor();
    values.BackStyle = strip.BackStyle();
    values.CanGrowHeight = strip.CanGrowHeight();
    values.CanGrowWidth = strip.CanGrowWidth();
    values.CanShrinkHeight = strip.CanShrinkHeight();
    values.CanShrinkWidth = strip.CanShrinkWidth();
    values.GradientColor = strip.GradientColor();
    values.GradientVariant = strip.GradientVariant();
    values.Height = strip.Height();
    values.HideIfEmpty = strip.HideIfEmpty();
    values.KeepTogether = strip.KeepTogether();
    values.MaxHeight = strip.MaxHeight();
    values.MaxWidth = strip.MaxWidth();
    values.RepeatHorizontally = strip.RepeatHorizontally();
    values.RepeatSection = strip.RepeatSection();
    values.ShowInHTMLViewMode = strip.ShowInHTMLViewMode();
    values.Width = strip.Width();
    return values;
}

// Through the setters, in the order a copy takes.
void ApplyFormatting(CRWSubsection& strip, const CRWSubsection::Values& values) {
    // Writes every field that FormattingOf reads. The caller switches property propagation off
    // around these calls, since each one is a setter of a live strip.
    strip.SetBackColor(values.BackColor);
    strip.SetBackStyle(values.BackStyle);
    strip.SetCanGrowHeight(values.CanGrowHeight);
    strip.SetCanGrowWidth(values.CanGrowWidth);
    strip.SetCanShrinkHeight(values.CanShrinkHeight);
    strip.SetCanShrinkWidth(values.CanShrinkWidth);
    strip.SetGradientColor(values.GradientColor);
    strip.SetGradientVariant(values.GradientVariant);
    strip.SetHeight(values.Height);
    strip.SetHideIfEmpty(values.HideIfEmpty);
    strip.SetKeepTogether(values.KeepTogether);
    strip.SetMaxHeight(values.MaxHeight);
    strip.SetMaxWidth(values.MaxWidth);
    strip.SetRepeatHorizontally(values.RepeatHorizontally);
    strip.SetRepeatSection(values.RepeatSection);
    strip.SetShowInHTMLViewMode(values.ShowInHTMLViewMode);
    strip.SetWidth(values.Width);
}

}  // namespace

void CRWSubsections::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                               RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // A given ID is kept as it stands, which lets a collection come back under the ID it had
        // before.
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

// ---- Lookups ----

int32_t CRWSubsections::Count() { return Storage(document_).GetChildCount(id_); }

std::shared_ptr<CRWSubsection> CRWSubsections::ItemByID(const std::string& id) {
    // An empty ID is answered without asking the registry. The lookup below is limited to children
    // of this collection, so the ID of a strip in another section gives null as well.
    if (id.empty()) return nullptr;
    return QueryInterface<CRWSubsection>(Storage(document_).GetChildByID(id_, id));
}

std::shared_ptr<CRWSubsection> CRWSubsections::ItemByIndex(int32_t index) {
    // Callers rely on null for an index out of range: Add asks for index 0 in an empty collection,
    // and AddFromXML uses null to mean that the strip goes last.
    return QueryInterface<CRWSubsection>(Storage(document_).GetChildByIndex(id_, index));
}

std::shared_ptr<IZEPIterator> CRWSubsections::GetIterator() { return Storage(document_).GetChildren(id_); }

std::shared_ptr<CRWLayout> CRWSubsections::Layout() {
    auto& document = Required(document_);
    // The search goes up the registry from this collection. Page sections that belong to the
    // document have no layout above them, and for these the current layout of the document's
    // selection stands in; without a selection the answer is null.
    if (auto found = QueryInterface<CRWLayout>(Storage(document_).GetAncestor(id_, RWObjectType::Layout)))
        return found;
    return document.Selection() ? document.Selection()->CurrentLayout() : nullptr;
}

std::shared_ptr<CRWSection> CRWSubsections::Section() {
    // The parent is looked up once and then kept as a weak pointer, so the collection does not
    // keep its section alive. When the section has gone, or none was found, the next call searches
    // again.
    if (auto cached = section_.lock()) return cached;
    auto found = QueryInterface<CRWSection>(Storage(document_).GetParent(id_));
    section_ = found;
    return found;
}

std::shared_ptr<CRWSubsection> CRWSubsections::SelectedStrip() {
    const auto layout = Layout();
    const auto selection = layout ? layout->Selection() : nullptr;
    // Null unless the layout is in strip selection mode. The strip found may belong to another
    // section, since the selection is the layout's and not this collection's.
    return selection && selection->Mode() == RWSelectionMode::Subsection ? selection->SelectedSubsection() : nullptr;
}

void CRWSubsections::ResetLayouts() {
    // Without a section there is nothing to reset, and the call does nothing.
    if (const auto section = Section()) section->ResetLayouts();
}

// ---- Edits ----

std::shared_ptr<CRWSubsection> CRWSubsections::NewSubsection(const std::string& id, ErrorInfoPtr& errorInfo) {
    // The strip has an ID here but no place in the registry yet. The caller must add or insert it
    // under this collection before AddSubsection, which counts on finding it registered. An empty
    // ID is passed on for a strip that has none of its own yet.
    auto made = std::make_shared<CRWSubsection>();
    return RWCallFailed(errorInfo, *made, &CRWSubsection::Construct, Required(document_), id) ? nullptr : made;
}

void CRWSubsections::AddAfter(const std::string& referenceID, std::shared_ptr<CRWSubsection>& subsection,
                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    AddNear("AddAfter", referenceID, TreeRelation::After, subsection, errorInfo, status);
}

void CRWSubsections::AddBefore(const std::string& referenceID, std::shared_ptr<CRWSubsection>& subsection,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    AddNear("AddBefore", referenceID, TreeRelation::Before, subsection, errorInfo, status);
}

void CRWSubsections::AddNear(const char* procedure, const std::string& referenceID, TreeRelation relation,
                             std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, procedure, errorInfo, status, [&] {
        // Checked before anything is made, so an unknown reference leaves no strip to take back.
        const auto reference = ItemByID(referenceID);
        if (!reference) throw RWError(errors::InvalidProcedureCall, "No subsection " + referenceID + " in this section");
        const auto made = NewSubsection(std::string(), errorInfo);
        if (!made || RWCallFailed(errorInfo, Storage(document_), &CRWStorage::Insert1, std::shared_ptr<IRWObject>(made),
                                  referenceID, relation))
            return RWStatus::Failed;
        // Asked after the insertion, so the position already counts the new strip and the server
        // node is put at the same place as the strip in the model.
        const int32_t position = Storage(document_).GetChildIndex(id_, made->ID());
        if (AddSubsection(made, AddMode::NewStrip, position, reference, XMLDOMElement(), errorInfo) ==
            RWStatus::Failed)
            return RWStatus::Failed;
        // Handed out only at the end: on a failure the caller's pointer keeps what it held.
        subsection = made;
        return RWStatus::Done;
    });
}

void CRWSubsections::Add(std::shared_ptr<CRWSubsection>& subsection, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Add", errorInfo, status, [&] {
        // Taken before the new strip is registered; afterwards the last strip would be the new,
        // unformatted one. With two strips this is index 2, the second strip; with none it is
        // index 0, which gives null and so leads to the format defaults.
        const auto last = ItemByIndex(Count());
        const auto made = NewSubsection(std::string(), errorInfo);
        if (!made || RWCallFailed(errorInfo, Storage(document_), &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), id_))
            return RWStatus::Failed;
        // Position -1 asks for the end of the section node, matching Add1, which puts the strip
        // last in the registry.
        if (AddSubsection(made, AddMode::NewStrip, -1, last, XMLDOMElement(), errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        subsection = made;
        return RWStatus::Done;
    });
}

void CRWSubsections::AddFromXML(const XMLDOMElement& element, std::shared_ptr<CRWSubsection>& subsection,
                                ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "AddFromXML", errorInfo, status, [&] {
        Variant id, index;
        RWGetXMLAttribute(id, element, "aID");
        // A missing index becomes 0, which matches no strip, so the new strip is appended.
        RWGetXMLAttributeDefault(index, element, "aIx", Variant(int32_t{0}));
        const int32_t position = index.ToLong();  // a malformed position fails before anything is made
        const auto made = NewSubsection(id.IsNull() ? std::string() : id.ToString(), errorInfo);
        if (!made) return RWStatus::Failed;
        // The strip now at the wanted position is the one to insert before. With three strips and
        // index 2, the new strip goes before the second and becomes the second itself; with index
        // 4 there is no such strip and it goes to the end.
        const auto before = ItemByIndex(position);
        const bool placed =
            before ? !RWCallFailed(errorInfo, Storage(document_), &CRWStorage::Insert1, std::shared_ptr<IRWObject>(made),
                                   before->ID(), TreeRelation::Before)
                   : !RWCallFailed(errorInfo, Storage(document_), &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), id_);
        if (!placed) return RWStatus::Failed;
        // A server node made for the strip stands where the strip stands.
        const int32_t modelPosition = Storage(document_).GetChildIndex(id_, made->ID());
        if (AddSubsection(made, AddMode::FromXML, modelPosition, nullptr, element, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        // Done once the strip stands, so an element whose strip could not be added is not noted.
        if (const auto& condFmt = Required(document_).CondFmt()) condFmt->NoteThresholdCarrier(element);
        subsection = made;
        return RWStatus::Done;
    });
}

RWStatus CRWSubsections::AddSubsection(const std::shared_ptr<CRWSubsection>& subsection, AddMode mode,
                                       int32_t position, const std::shared_ptr<CRWSubsection>& model,
                                       const XMLDOMElement& element, ErrorInfoPtr& errorInfo) {
    auto& document = Required(document_);
    bool made = false;
    // A step of the host call: a failure takes back what the strip and its fields sent.
    EditBatch batch(&document);
    const auto fill = [&] {
        // Recording is paused only inside this lambda. It has resumed by the time the code below
        // asks whether the undo stack is recording, and that is what lets the whole new strip be
        // logged as one command instead of as its single property changes.
        RecordingPaused paused(document.UndoStack(), mode == AddMode::NewStrip ? RecordingPaused::Then::Logged
                                                                                : RecordingPaused::Then::Unlogged);
        NotificationLock lock(document.Observers());
        // The node comes first: filling and loading work on a strip that already has its server
        // key.
        if (AddSubsectionViaManipulation(*subsection, position, made, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        if (mode == AddMode::NewStrip) {
            FillNewStrip(*subsection, model);
            // A new strip gets its own field collection, registered beneath it. A strip from XML
            // takes the other branch, where LoadFromXML is given the element instead.
            auto fields = std::make_shared<CRWFields>();
            if (RWCallFailed(errorInfo, *fields, &CRWFields::Construct, document, std::string()) ||
                RWCallFailed(errorInfo, Storage(document_), &CRWStorage::Add1, std::shared_ptr<IRWObject>(fields),
                             subsection->ID()))
                return RWStatus::Failed;
        } else if (RWCallFailed(errorInfo, *subsection, &CRWSubsection::LoadFromXML, element)) {
            return RWStatus::Failed;
        }
        // Skipped while LoadFromXML reads many strips, as it resets once after the last.
        if (!resetDeferred_) ResetLayouts();
        // Released before the observers are told, since the lock is there to hold back notices
        // during the filling; the one that follows is meant to get through.
        lock.Unlock();
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnAddSubsection,
                             UnknownPtr(subsection));
        return RWStatus::Done;
    };
    const RWStatus filled = Trapped(kClass, "AddSubsection", errorInfo, fill);
    if (filled == RWStatus::Failed) {
        // The strip leaves the registry; the step takes its node back.
        subsection->Terminate(TerminateMode::SubsectionRemoved);
        RWStatus failed = filled;
        return batch.End(errorInfo, failed);
    }
    // The strip stands from here, logged or not.
    RWStatus logged = RWStatus::Done;
    // The log entry holds the finished strip as XML, so it is written only after the filling. A
    // strip read from XML is not logged here.
    if (mode == AddMode::NewStrip && document.UndoStack() && document.UndoStack()->Recording()) {
        CRWStringConcatenator xml;
        if (RWCallFailed(errorInfo, xml, &CRWStringConcatenator::Initialize, int32_t{1000}) ||
            RWCallFailed(errorInfo, *subsection, &CRWSubsection::SaveToXML, xml))
            logged = RWStatus::Failed;
        else
            document.UndoStack()->LogCmdAddSubsection(RWRequire(Section(), "section")->ID(), subsection->ID(),
                                                      xml.GetString());
    }
    // Closes the batch as a success even when logging failed, because the strip stays. The result
    // is still Failed if either the batch or the log failed.
    RWStatus kept = RWStatus::Done;
    return batch.End(errorInfo, kept) == RWStatus::Failed ? RWStatus::Failed : logged;
}

RWStatus CRWSubsections::AddSubsectionViaManipulation(CRWSubsection& subsection, int32_t position, bool& made,
                                                      ErrorInfoPtr& errorInfo) {
    auto& document = Required(document_);
    const auto section = RWRequire(Section(), "section");
    std::shared_ptr<IDefinitionNode> node;
    if (RWFindVKBNode(document, server::kTreeContent, section->COMKey(), node, errorInfo) == RWStatus::Failed)
        return RWStatus::Failed;
    RWRequire(node, "section node");
    // A child node no strip is bound to can only exist while the node has more children than
    // the other strips; only then are the keys compared.
    if (node->ChildCount() > Count() - 1) {
        const auto bound = BoundKeys();
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
            // The first unbound child in node order is taken, and the position passed in plays no
            // part in that case.
            if (bound.contains(child->NodeKey())) continue;
            subsection.SetCOMKey(child->NodeKey());
            return RWStatus::Done;
        }
    }
    std::string key;
    // Starts as Failed, so the call counts as a success only if it sets the status itself.
    RWStatus status = RWStatus::Failed;
    RWRequire(document.DocumentManipulator(false), "manipulator")
        ->ManipAddSubsectionNode(document, section->COMKey(), key, errorInfo, position, status);
    if (status == RWStatus::Failed) return RWStatus::Failed;
    // From here the strip and its node are linked by this key, which BoundKeys collects and Remove
    // passes to the server.
    subsection.SetCOMKey(key);
    made = true;
    return RWStatus::Done;
}

std::unordered_set<std::string> CRWSubsections::BoundKeys() {
    // A set, because each child of the section node is checked against it; the strips are walked
    // only once.
    std::unordered_set<std::string> bound;
    const auto strips = GetIterator();
    while (strips->MoveNext()) {
        if (auto strip = QueryInterface<CRWSubsection>(strips->Current())) bound.insert(strip->COMKey());
    }
    return bound;
}

// A free node can only exist while the node has more children than the section has strips; only
// then are the keys compared.
void CRWSubsections::RemoveFreeNodes(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveFreeNodes", errorInfo, status, [&] {
        auto& document = Required(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, server::kTreeContent, RWRequire(Section(), "section")->COMKey(), node, errorInfo) ==
            RWStatus::Failed)
            return RWStatus::Failed;
        // Two children for two strips leave nothing free, while three children for two strips
        // leave one. Unlike in AddSubsectionViaManipulation, no strip here is still waiting for
        // its node, so the full count is used.
        if (RWRequire(node, "section node")->ChildCount() <= Count()) return RWStatus::Done;
        const auto bound = BoundKeys();
        // The keys are gathered before the first removal, because the walk goes from sibling to
        // sibling and removing a node under it would change the chain it follows.
        std::vector<std::string> free;
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
            if (!bound.contains(child->NodeKey())) free.push_back(child->NodeKey());
        }
        const auto manipulator = RWRequire(document.DocumentManipulator(false), "manipulator");
        for (const auto& key : free) {
            if (RWCallFailed(errorInfo, *manipulator, &CRWDocumentManipulator::ManipRemoveSubsection, document, key))
                return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWSubsections::FillNewStrip(CRWSubsection& subsection, const std::shared_ptr<CRWSubsection>& model) {
    // The selected strip wins even when the caller names a model, so a strip added after a
    // reference takes the reference's look only when no strip is selected.
    auto source = SelectedStrip();
    if (!source) source = model;
    // Held off while the values go in, and switched back on at the end so that later edits of the
    // strip propagate as usual.
    subsection.SetPropagatePropertyChanges(false);
    ApplyFormatting(subsection, source ? FormattingOf(*source) : FormatDefaults());
    // These three are set the same for each new strip, whatever it was modelled on: a copy does
    // not inherit a page break, a tooltip or a hidden state.
    subsection.SetForceNewPage(0);
    subsection.SetTooltip(std::string());
    subsection.SetVisible(true);
    subsection.SetPropagatePropertyChanges(true);
}

void CRWSubsections::Remove(const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&] {
        auto& document = Required(document_);
        const auto subsection = ItemByID(id);
        if (!subsection) throw RWError(errors::InvalidProcedureCall, "No subsection " + id + " in this section");
        // Asked while the strip's node is still there.
        const auto own = QueryInterface<IThresholdSetOwner>(subsection->Thresholds());
        const auto ownSets = own ? own->ThresholdSets() : nullptr;
        const bool ownThresholds = ownSets && ownSets->Count() > 0;
        // The strip is written out while it is still whole, since this XML is what the undo log
        // keeps. It comes before the removal on the server, and a failure in either leaves the
        // strip in the model.
        CRWStringConcatenator xml;
        if (RWCallFailed(errorInfo, xml, &CRWStringConcatenator::Initialize, int32_t{1000}) ||
            RWCallFailed(errorInfo, *subsection, &CRWSubsection::SaveToXML, xml) ||
            RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "manipulator"),
                         &CRWDocumentManipulator::ManipRemoveSubsection, document, subsection->COMKey()))
            return RWStatus::Failed;
        // Read before the strip is taken down and kept as text for the undo command.
        const std::string sectionID = RWRequire(Section(), "section")->ID();
        {
            // Gathers what follows into one undo step under one caption, up to the call to Close.
            UndoGroup group(document.UndoStack(), Text(kRemoveCaption));
            const auto layout = Layout();
            const auto selection = layout ? layout->Selection() : nullptr;
            // Cleared while the strip still exists, so the selection is not left pointing at a
            // removed strip. A selection on another strip is left alone.
            if (selection && selection->Mode() == RWSelectionMode::Subsection && selection->SelectedSubsection() &&
                selection->SelectedSubsection()->ID() == id)
                RWCallIgnoringStatus(*selection, &CRWLayoutSelection::Clear);
            // The contents go first and the strip itself second, after which Count no longer
            // includes it.
            subsection->Terminate(TerminateMode::ContentsOnly);
            subsection->Terminate(TerminateMode::SubsectionRemoved);
            ResetLayouts();
            const std::string removed = xml.GetString();
            RWRequire(document.UndoStack(), "undo log")->LogCmdRemoveSubsection(sectionID, id, removed);
            // Asked after the strip has left the registry, so zero means it was the last one. The
            // call stays inside the group and so belongs to the same undo step.
            if (Count() == 0) RWRequire(Section(), "section")->LostLastStrip();
            group.Close();
            if (const auto& condFmt = document.CondFmt()) {
                // The cache is dropped only if the strip carried threshold sets of its own, as
                // found out before the removal.
                if (ownThresholds) condFmt->InvalidateCache();
                condFmt->NoteThresholdCarrier(removed);
            }
        }
        // Observers get the ID and not the strip, which is already terminated.
        RWCallIgnoringStatus(*RWRequire(document.Observers(), "observers"), &CRWDocumentObservers::OnRemoveSubsection, id);
        return RWStatus::Done;
    });
}

void CRWSubsections::RenameSubsections(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RenameSubsections", errorInfo, status, [&] {
        const auto section = RWRequire(Section(), "section");
        std::string base = section->Name();
        std::string suffix;
        if (section->IsShared()) {
            const std::string shared = Text(kAllLayoutsSuffix);
            // The suffix is cut off so that the number can go in front of it. If the suffix were "
            // (all)", a shared section named "Header (all)" with two strips would give "Header 1
            // (all)" and "Header 2 (all)"; with one strip the name stays "Header (all)".
            if (!shared.empty() && base.size() >= shared.size() && base.ends_with(shared)) {
                base.resize(base.size() - shared.size());
                suffix = shared;
            }
        }
        const int32_t count = Count();
        const auto strips = GetIterator();
        for (int32_t number = 1; strips->MoveNext(); ++number) {
            // Every strip is of one or two classes: the cast is learnt per class (a cross cast
            // through the virtual bases was a fifth of a reset).
            auto strip = QueryInterfaceByClass<CRWSubsection>(strips->Current());
            // A child that is no strip is passed over but still uses up its number, since the loop
            // counts children.
            if (!strip) continue;
            strip->SetName(count == 1 ? base + suffix : base + " " + std::to_string(number) + suffix);
        }
        return RWStatus::Done;
    });
}

// ---- Persistence ----

void CRWSubsections::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        // Read from the tree as the clean-up before the first edit leaves it: a strip read from a
        // control group-by section, which the clean-up takes away, would lose its node.
        for (const auto& child : CRWDocument::CleanedChildren(*RWRequire(node, "section node"))) {
            // Each strip is registered before it loads from its node. The first failure ends the
            // loop, and strips loaded before it stay registered.
            const auto strip = NewSubsection(std::string(), errorInfo);
            if (!strip ||
                RWCallFailed(errorInfo, Storage(document_), &CRWStorage::Add1, std::shared_ptr<IRWObject>(strip), id_) ||
                RWCallFailed(errorInfo, *strip, &CRWSubsection::Load, child))
                return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWSubsections::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // The layout is rebuilt once for all the strips, not once per strip.
        const bool deferred = resetDeferred_;
        // The earlier value is put back afterwards, so a read that runs inside another one leaves
        // the single reset to the outer one.
        resetDeferred_ = true;
        RWStatus read = RWStatus::Done;
        for (const XMLDOMElement& strip : element.GetElementsByTagName("eSu")) {
            std::shared_ptr<CRWSubsection> added;
            if (RWCallFailed(errorInfo, *this, &CRWSubsections::AddFromXML, strip, added)) {
                read = RWStatus::Failed;
                break;
            }
        }
        resetDeferred_ = deferred;
        // No reset after a failed read; the status goes back to the caller instead.
        if (!deferred && read == RWStatus::Done) ResetLayouts();
        return read;
    });
}

void CRWSubsections::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto strips = GetIterator();
        while (strips->MoveNext()) {
            // A child that is no strip raises an error here, where the other walks pass over it.
            auto strip = RWRequire(QueryInterface<CRWSubsection>(strips->Current()), "subsection");
            if (RWCallFailed(errorInfo, *strip, &CRWSubsection::Save)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWSubsections::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        if (xml.Text("<eSus").Attribute("aID", id_).Text(">").Status() == RWStatus::Failed) return RWStatus::Failed;
        // Writing changes nothing in the registry, so the strips are walked as plain pointers.
        std::vector<IUnknown*> children;
        Storage(document_).GetChildObjects(id_, children);
        // One object for the whole walk, handed to each strip in turn so that they share its
        // state.
        CRWSubsection::SectionFlagToWrite section;
        int32_t index = 1;
        for (IUnknown* child : children) {
            CRWSubsection* strip = ExactFirstCast<CRWSubsection>(child);
            if (strip && strip->ObjectType() == RWObjectType::Subsection &&
                RWCallFailed(errorInfo, *strip, &CRWSubsection::SaveToXMLInWalk, index, section, buffer))
                return RWStatus::Failed;
            // Counts every child, even one that is not written, so the index handed over is the
            // position among the children, starting at 1. That fits AddFromXML, which reads a
            // 1-based position.
            ++index;
        }
        return xml.Text("</eSus>").Status();
    });
}

void CRWSubsections::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        if (!document_ || !document_->Storage()) return 0;
        // Collected into a list of owning pointers first, because terminating a strip can take it
        // out of the registry that the iterator walks.
        std::vector<std::shared_ptr<CRWSubsection>> strips;
        const auto children = GetIterator();
        while (children->MoveNext()) {
            if (auto strip = QueryInterface<CRWSubsection>(children->Current())) strips.push_back(std::move(strip));
        }
        if (mode == TerminateMode::ContentsOnly) {
            for (const auto& strip : strips) strip->Terminate(mode);
            return 0;
        }
        for (auto strip = strips.rbegin(); strip != strips.rend(); ++strip) (*strip)->Terminate(mode);
        RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
        return 0;
    });
    // Outside the trapped block, so the collection lets go of its document and section even if
    // taking down the strips failed or there was no registry. A second full call then finds no
    // document and skips the block's work.
    if (mode == TerminateMode::ContentsOnly) return;
    document_ = nullptr;
    EndLifetime();
    section_.reset();
}

// The weak pointer face_ remembers the face without owning it, so its life depends on the
// references held elsewhere.
std::shared_ptr<CRWSubsectionsFace> CRWSubsections::Face() { return RWFaceOf<CRWSubsectionsFace, CRWSubsections>(face_, document_, id_); }

}  // namespace rw
