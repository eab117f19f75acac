/*
 * Keeps one band of a report: its kind, its expanded and visible flags, and the key of its server
 * node. Owner and strips are found through the document's object registry by the section's ID, so
 * a section must be constructed, and stay registered, before the lookups can answer. Changes made
 * through the setters go first to the document's page section where a layout merely shows that
 * one, and are then stored, announced to observers and logged for undo. Loading from a server node
 * or from XML assigns the flags directly, with neither notice nor undo record. Terminate takes the
 * strips down before it unbinds the section.
 */
#include "layout/CRWSection.h"

#include "layout/CRWSectionFace.h"
#include "core/RWModelFace.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWRuntime.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/RWBandLookups.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/NotificationLock.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSection";
// The two property IDs are used in both directions: ChangeProperty accepts them, and NotifyAndLog
// hands them to the observers and the undo stack.
constexpr int32_t kExpanded = 32;
constexpr int32_t kVisible = 196;
constexpr int32_t kVisibleEntry = 2;  // of the appearance set of the node's format
// Names of the bands when the document has more than one layout.
constexpr int32_t kAllLayoutsSuffix = 10738;
constexpr int32_t kReportFooterOfLayouts = 10739;
constexpr int32_t kReportHeaderOfLayouts = 10764;

std::string Text(int32_t resourceId) { return RWRuntime::Current()->MessageService()->GetString(resourceId); }

bool IsPageSection(RWSectionType type) {
    return type == RWSectionType::PageHeader || type == RWSectionType::PageFooter;
}

}  // namespace

void CRWSection::Construct(CRWDocument& document, const std::string& id, RWSectionType sectionType,
                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // The ID is settled here once; later registry lookups, notices and undo records of this
        // section go by it.
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        sectionType_ = sectionType;
        return RWStatus::Done;
    });
}

// ---- Lookups ----

std::shared_ptr<CRWBody> CRWSection::Body() {
    return ReportAndSwallow(kClass, "Body", std::shared_ptr<CRWBody>(), [&] {
        const auto parent = RWRequire(RWBoundDocument(document_).Storage(), "object registry")->GetParent(id_);
        return parent && parent->ObjectType() == RWObjectType::Body ? QueryInterface<CRWBody>(parent) : nullptr;
    });
}

std::shared_ptr<CRWGroup> CRWSection::Group() {
    return ReportAndSwallow(kClass, "Group", std::shared_ptr<CRWGroup>(), [&] {
        const auto parent = RWRequire(RWBoundDocument(document_).Storage(), "object registry")->GetParent(id_);
        return parent && parent->ObjectType() == RWObjectType::Group ? QueryInterface<CRWGroup>(parent) : nullptr;
    });
}

std::shared_ptr<CRWLayout> CRWSection::Layout() {
    return ReportAndSwallow(kClass, "Layout", std::shared_ptr<CRWLayout>(), [&]() -> std::shared_ptr<CRWLayout> {
        // The cache is weak, so it does not keep a layout alive; once the layout is gone, lock
        // gives null and the registry is searched again.
        if (auto cached = layout_.lock()) return cached;
        auto& document = RWBoundDocument(document_);
        auto found = QueryInterface<CRWLayout>(
            RWRequire(document.Storage(), "object registry")->GetAncestor(id_, RWObjectType::Layout));
        if (found) {
            // Only a layout found as an ancestor is remembered. The fallback below must not be
            // cached, because it has to change whenever the selection moves to another layout.
            layout_ = found;
            return found;
        }
        // The document's own page sections follow the layout the designer shows.
        return document.Selection() ? document.Selection()->CurrentLayout() : nullptr;
    });
}

// The strip collection is looked up on each call and not held, so Load can replace it without
// leaving an outdated pointer here. With no document or registry the answer is null rather than an
// error, which Terminate relies on.
std::shared_ptr<CRWSubsections> CRWSection::Subsections() {
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWSubsections>(RWFirstChildOfType(*document_->Storage(), id_, RWObjectType::Subsections));
}

RWSectionType CRWSection::SectionType() { return sectionType_; }

bool CRWSection::IsShared() {
    if (!IsPageSection(sectionType_) || !document_) return false;
    const auto own = sectionType_ == RWSectionType::PageHeader ? document_->PageHeader() : document_->PageFooter();
    // A layout's own page header has the same kind as the document's, so the kind alone does not
    // decide; the IDs must match too.
    return own && own->ID() == id_;
}

std::shared_ptr<CRWSection> CRWSection::SharedTwin() {
    // Null for the document's own section is what ends the forwarding: a setter called on a
    // layout's page header calls the twin, whose own SharedTwin is null, so the twin changes its
    // own flag instead of calling on.
    if (!IsPageSection(sectionType_) || !document_ || IsShared()) return nullptr;
    auto twin = sectionType_ == RWSectionType::PageHeader ? document_->PageHeader() : document_->PageFooter();
    return twin && twin->ID() != id_ ? twin : nullptr;
}

std::string CRWSection::Name() {
    std::string name;
    return ReportAndSwallow(kClass, "Name", name, [&] {
        auto& document = RWBoundDocument(document_);
        name = RWGetSectionName(static_cast<int32_t>(sectionType_));
        const auto& storage = RWRequire(document.Storage(), "object registry");
        const auto layouts = document.Layouts();
        // One layout keeps the plain kind names; from two layouts on, the shared page sections and
        // the report sections get names that tell them apart.
        const bool severalLayouts = layouts && storage->GetChildCount(layouts->ID()) > 1;
        switch (sectionType_) {
            case RWSectionType::DetailHeader:
                if (const auto body = Body()) {
                    const auto detail = storage->FindSection(body->ID(), RWSectionType::Detail);
                    const auto footer = storage->FindSection(body->ID(), RWSectionType::DetailFooter);
                    // Both the detail and the detail footer must exist and be hidden. If either of
                    // them is still visible, the header keeps its ordinary name.
                    if (detail && footer && !detail->Visible() && !footer->Visible()) name = "Body";
                }
                break;
            case RWSectionType::GroupHeader:
            case RWSectionType::GroupFooter:
                // The caption goes in front: a level captioned "Region" and a kind name "Header"
                // give "Region Header". A group section with no group above it raises here.
                name = RWRequire(QueryInterface<CRWGroup>(storage->GetAncestor(id_, RWObjectType::Group)), "group level")
                           ->Caption() + " " + name;
                break;
            case RWSectionType::PageHeader:
            case RWSectionType::PageFooter:
                // This text is appended to the kind's name, whereas the report sections below have
                // their name replaced. A layout's own page section is not shared and keeps the
                // plain name.
                if (severalLayouts && IsShared()) name += Text(kAllLayoutsSuffix);
                break;
            case RWSectionType::ReportFooter:
                if (severalLayouts) name = Text(kReportFooterOfLayouts);
                break;
            case RWSectionType::ReportHeader:
                if (severalLayouts) name = Text(kReportHeaderOfLayouts);
                break;
            default: break;
        }
        return name;
    });
}

// ---- Flags ----

bool CRWSection::Expanded() {
    const auto twin = SharedTwin();
    return twin ? twin->Expanded() : expanded_;
}

bool CRWSection::Visible() {
    const auto twin = SharedTwin();
    return twin ? twin->Visible() : visible_;
}

// Runs after the flag has been stored, so observers that read the section back see the new value.
// An observer's failing status is ignored, and the undo record is still written. The ID is that of
// the section that really changed, which after forwarding is the document's, not the layout's.
void CRWSection::NotifyAndLog(int32_t propertyId, bool oldValue, bool newValue) {
    auto& document = RWBoundDocument(document_);
    if (document.Observers())
        RWCallIgnoringStatus(*document.Observers(), &CRWDocumentObservers::OnChangeSectionProp, propertyId, id_);
    if (document.UndoStack())
        document.UndoStack()->LogCmdSectionProperty(id_, propertyId, Variant(oldValue), Variant(newValue));
}

void CRWSection::SetExpanded(bool value) {
    if (const auto twin = SharedTwin()) return twin->SetExpanded(value);
    // Setting the same value again ends here, so it produces no notice and no empty undo step.
    if (value == expanded_) return;
    const bool old = expanded_;
    expanded_ = value;
    NotifyAndLog(kExpanded, old, value);
}

void CRWSection::LostLastStrip() {
    // The change takes the ordinary setter, so a section that is already collapsed causes no
    // notice and no record.
    if (!IsPageSection(sectionType_)) SetExpanded(false);
}

void CRWSection::SetVisible(bool value) {
    if (const auto twin = SharedTwin()) return twin->SetVisible(value);
    ReportAndSwallow(kClass, "Visible", 0, [&] {
        if (value == visible_) return 0;
        const bool old = visible_;
        // The flag is stored before the layouts are reset and the observers told, so whatever they
        // read from the section is already the new value.
        visible_ = value;
        ResetLayouts();
        NotifyAndLog(kVisible, old, value);
        // Only hiding affects the selection; showing a section leaves it as it is.
        if (!value) GiveUpSelection();
        return 0;
    });
}

// Every layout shows the document's own page sections, so each rebuilds its lists; any other
// section is its layout's alone.
void CRWSection::ResetLayouts() {
    // Layout answers the current layout for a shared section, so without this test only the layout
    // on display would be rebuilt and the others would keep outdated lists.
    if (!IsShared()) {
        // A rebuild already owed (an edit of the chain under way) covers this change too.
        if (const auto layout = Layout(); layout && !layout->ResetOwed())
            RWCallIgnoringStatus(*layout, &CRWLayout::Reset);
        return;
    }
    const auto layouts = RWBoundDocument(document_).Layouts();
    const auto walk = layouts ? layouts->GetIterator() : nullptr;
    while (walk && walk->MoveNext()) {
        if (const auto layout = QueryInterface<CRWLayout>(walk->Current())) RWCallIgnoringStatus(*layout, &CRWLayout::Reset);
    }
}

// The layout's selection gives up what lies in the hidden section: its selected fields, told
// once, or its selected strip.
void CRWSection::GiveUpSelection() {
    // For the document's own page sections this is the current layout, so only the selection of
    // that layout is examined.
    const auto layout = Layout();
    const auto selection = layout ? layout->Selection() : nullptr;
    if (!selection) return;
    auto& storage = *RWRequire(RWBoundDocument(document_).Storage(), "object registry");
    if (selection->Mode() == RWSelectionMode::Fields) {
        const auto selected = RWRequire(selection->SelectedFields(), "selected fields");
        // The IDs are collected first and removed afterwards, because removing while walking would
        // shift the positions under the loop. Positions run from 1 to Count.
        std::vector<std::string> inSection;
        for (int32_t position = 1; position <= selected->Count(); ++position) {
            const std::string& id = *selected->IDAt(position);
            if (storage.GetAncestor(id, RWObjectType::Section).get() == this) inSection.push_back(id);
        }
        // With none of the selected fields in this section the selection stays as it was, and
        // observers hear nothing.
        if (inSection.empty()) return;
        const auto& observers = RWRequire(RWBoundDocument(document_).Observers(), "observers");
        {
            // The lock covers just the inner block and must be released before OnChangeSelection
            // is called, or that notice would be held back too. Two fields removed thus give one
            // notice, not two.
            NotificationLock lock(observers);
            for (const auto& id : inSection)
                RWCallIgnoringStatus(*selection, &CRWLayoutSelection::RemoveFromSelectedFields, id);
        }
        RWCallIgnoringStatus(*observers, &CRWDocumentObservers::OnChangeSelection);
        return;
    }
    if (selection->Mode() != RWSelectionMode::Subsection) return;
    const auto selected = selection->SelectedSubsection();
    const auto subsections = Subsections();
    if (!selected || !subsections) return;
    // A selected strip that belongs to another section is not a child of this collection and stays
    // selected.
    if (!storage.GetChildByID(subsections->ID(), selected->ID())) return;
    RWCallIgnoringStatus(*selection, &CRWLayoutSelection::DeselectSubsection);
}

// The section keeps no such flag itself; it asks its owner each time, and a missing owner counts
// as false.
bool CRWSection::RenderHorizontally() {
    return ReportAndSwallow(kClass, "RenderHorizontally", false, [&] {
        switch (sectionType_) {
            case RWSectionType::DetailHeader:
            case RWSectionType::Detail:
            case RWSectionType::DetailFooter: {
                const auto body = Body();
                return body && body->RenderChildrenHorizontally();
            }
            case RWSectionType::GroupHeader:
            case RWSectionType::GroupFooter: {
                const auto group = Group();
                return group && group->RenderChildrenHorizontally();
            }
            default: return false;
        }
    });
}

void CRWSection::SetRenderHorizontally(bool value) {
    if (!value) return;
    ReportAndSwallow(kClass, "RenderHorizontally", 0, [&] {
        const auto subsections = Subsections();
        if (!subsections) return 0;
        const auto strips = subsections->GetIterator();
        while (strips->MoveNext()) {
            if (auto strip = QueryInterface<CRWSubsection>(strips->Current())) strip->SetRenderHorizontally(true);
        }
        return 0;
    });
}

void CRWSection::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        // The value is converted only for an ID that matches, so an unknown ID succeeds whatever
        // its value. A conversion that raises is turned into the failed status by the surrounding
        // call.
        if (propertyId == kExpanded) SetExpanded(value.ToBool());
        if (propertyId == kVisible) SetVisible(value.ToBool());
        return RWStatus::Done;
    });
}

// ---- Persistence ----

std::shared_ptr<CRWSubsections> CRWSection::NewSubsections(const std::string& id, ErrorInfoPtr& errorInfo) {
    return RWNewChild<CRWSubsections>(RWBoundDocument(document_), id_, id, errorInfo);
}

void CRWSection::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        const auto format = RWGetNodeFormat(RWBoundDocument(document_), RWRequire(node, "section node"));
        // Visibility is read before the strips are touched, so a failure here leaves the earlier
        // strips in place.
        if (RWCallFailed(errorInfo, *this, &CRWSection::LoadFromFormat, std::shared_ptr<IServerObject>(format)))
            return RWStatus::Failed;
        // A section holds one strip list: one read before (a node met twice, or a page section
        // bound to a node of its own) goes, or its strips would outlive the section's removal.
        if (const auto earlier = Subsections()) earlier->Terminate(TerminateMode::Layout);
        const auto subsections = NewSubsections(std::string(), errorInfo);
        if (!subsections || RWCallFailed(errorInfo, *subsections, &CRWSubsections::Load, node)) return RWStatus::Failed;
        // Stored last, once the strips have loaded: Save takes an empty key to mean there is no
        // node to write to, so a first load that fails leaves the section out of saving.
        comKey_ = node->NodeKey();
        return RWStatus::Done;
    });
}

// The fields are assigned directly rather than through the setters, so nothing is logged or
// announced and a shared twin is not changed. Clearing the key also makes a later Save do nothing.
void CRWSection::Unload() {
    ReportAndSwallow(kClass, "Unload", 0, [&] {
        if (const auto strips = Subsections()) strips->Terminate(TerminateMode::Layout);
        comKey_.clear();
        expanded_ = false;
        visible_ = false;
        return 0;
    });
}

void CRWSection::LoadFromFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "LoadFromFormat", errorInfo, status, [&] {
        Variant value;
        // Visible is the default: a format without this entry gives true. SaveToFormat passes the
        // same default, and the two must agree for a flag to read back as written.
        RWGetPropertyValueByIndex(format, propset::AppearanceId, kVisibleEntry, Variant(true), value, false);
        visible_ = value.ToBool();
        return RWStatus::Done;
    });
}

void CRWSection::SaveToFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "SaveToFormat", errorInfo, status, [&] {
        // Writes what Visible shows, not the stored field, so a layout's page header saves the
        // flag of the document's page header. SaveToXML differs and writes the field itself.
        RWSavePropertyValueByIndex(format, propset::AppearanceId, kVisibleEntry, Variant(true), Variant(Visible()));
        return RWStatus::Done;
    });
}

void CRWSection::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        if (comKey_.empty()) return RWStatus::Done;
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        // Only a failed search ends here; a search that succeeds without yielding a node is caught
        // by the required check below.
        if (RWFindVKBNode(document, server::kTreeContent, comKey_, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        const std::shared_ptr<IServerObject> format = RWGetNodeFormat(document, RWRequire(node, "section node"));
        if (RWCallFailed(errorInfo, *this, &CRWSection::SaveToFormat, format)) return RWStatus::Failed;
        const auto subsections = Subsections();
        return subsections && RWCallFailed(errorInfo, *subsections, &CRWSubsections::Save) ? RWStatus::Failed
                                                                                          : RWStatus::Done;
    });
}

// The stored flags are written, not those a layout's page section shows.
void CRWSection::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter xml(buffer, errorInfo);
        xml.Text("<eSe").Attribute("aID", id_).Attribute("aS", static_cast<int32_t>(sectionType_)).Text("><eP");
        // Each flag is written only when it is false: expanded true and visible false give the
        // "aV" attribute alone. LoadFromXML assumes true for a missing attribute, so the defaults
        // in both places must change together.
        xml.ValueAttributeUnlessDefault("aE", Variant(expanded_), Variant(true))
            .ValueAttributeUnlessDefault("aV", Variant(visible_), Variant(true))
            .Text("/>");
        if (xml.Status() == RWStatus::Failed) return RWStatus::Failed;
        // A section never loaded has no strips to write.
        const auto subsections = Subsections();
        if (subsections && RWCallFailed(errorInfo, *subsections, &CRWSubsections::SaveToXML, buffer))
            return RWStatus::Failed;
        return xml.Text("</eSe>").Status();
    });
}

// The section's own ID and kind are not read from the element; they are those given to Construct.
// Both child elements are required, and a missing one raises before anything is changed.
void CRWSection::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        const XMLDOMElement properties = RWFirstElementBelow(element, "eP");
        const XMLDOMElement strips = RWFirstElementBelow(element, "eSus");
        if (properties.IsNull() || strips.IsNull())
            throw RWError(errors::InvalidProcedureCall, "A section element needs its properties and subsections");
        Variant expanded, visible, id;
        RWGetXMLAttributeDefault(expanded, properties, "aE", Variant(true));
        RWGetXMLAttributeDefault(visible, properties, "aV", Variant(true));
        // Both flags are converted before the strip collection is created, so an unreadable value
        // fails with nothing registered.
        const bool expandedFlag = expanded.ToBool(), visibleFlag = visible.ToBool();
        RWGetXMLAttribute(id, strips, "aID");
        const auto subsections = NewSubsections(id.IsNull() ? std::string() : id.ToString(), errorInfo);
        if (!subsections) return RWStatus::Failed;
        if (RWCallFailed(errorInfo, *subsections, &CRWSubsections::LoadFromXML, strips)) {
            subsections->Terminate(TerminateMode::SubsectionRemoved);  // nothing of it stays registered
            return RWStatus::Failed;
        }
        // Assigned only after the strips have loaded, so a failed load leaves the flags as they
        // were.
        expanded_ = expandedFlag;
        visible_ = visibleFlag;
        return RWStatus::Done;
    });
}

void CRWSection::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        // The strips must go while the section is still bound and registered, since they are found
        // through document_ and its registry.
        const auto subsections = Subsections();
        if (subsections) subsections->Terminate(mode);
        // When the whole document goes, the section leaves its registry entry alone; when only the
        // contents are cleared, it must stay registered because it lives on.
        if (mode != TerminateMode::WholeDocument && mode != TerminateMode::ContentsOnly && document_ &&
            document_->Storage())
            RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
        return 0;
    });
    // A section cleared of its contents stays bound to its document and can be loaded again.
    if (mode == TerminateMode::ContentsOnly) return;
    document_ = nullptr;
    EndLifetime();
    // Layout consults this cache before it looks at the document, so without the reset a
    // terminated section could still answer its former layout.
    layout_.reset();
}

std::shared_ptr<CRWSectionFace> CRWSection::Face() { return RWFaceOf<CRWSectionFace, CRWSection>(face_, document_, id_); }

UnknownPtr CRWSection::HostFace() { return Face(); }

}  // namespace rw
