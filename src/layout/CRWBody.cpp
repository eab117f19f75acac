/*
 * Keeps the detail part of a layout: its detail header, detail and detail footer sections, its
 * list of detail sorts and two flags. The children are not held here but looked up in the document
 * by this object's id, so Construct has to bind the document and id before anything else runs.
 * Load fills the body from a server definition node and LoadFromXML from an XML fragment; Save and
 * SaveToXML are their counterparts. On the server side the detail sorts sit on the field group
 * node of the first detail strip, which ties their loading to the sections. Terminate ends the
 * children first and then lets the document go.
 */
#include "layout/CRWBody.h"

#include <array>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWExactCast.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWSort.h"
#include "data/CRWSorts.h"
#include "layout/CRWGroup.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "layout/RWBandLookups.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWBody";
// These ids serve both directions: Log records a change under them and ChangeProperty picks the
// setter by them.
constexpr int32_t kRenderChildrenHorizontally = 108;
constexpr int32_t kRepeatDetailHeader = 109;

// Both loaders use this as the test of what a body may hold, but differ on a miss: Load skips the
// node, LoadFromXML raises.
bool IsDetailKind(RWSectionType type) {
    return type == RWSectionType::DetailHeader || type == RWSectionType::Detail ||
           type == RWSectionType::DetailFooter;
}

// Where the sorted object and the criterion of a detail sort entry come from, by sort type.
using SortEntry = std::shared_ptr<ISortSource>;
struct DetailSortRow {
    int32_t sortType;
    std::shared_ptr<IServerObject> (*object)(const SortEntry& entry);
    Variant (*criterion)(const SortEntry& entry);
};

Variant NoCriterion(const SortEntry&) { return Variant(); }

// One row for each sort type that is loaded. Types 3, 4 and 10 carry an empty criterion; type 2
// builds one from the entry, and type 11 takes the criterion number from the entry's other
// interface.
constexpr std::array kDetailSortRows{
    DetailSortRow{2, [](const SortEntry& e) { return e->Attribute(); },
                  [](const SortEntry& e) { return CRWSort::FormCriterion(e); }},
    DetailSortRow{3, [](const SortEntry& e) { return e->Attribute(); }, NoCriterion},
    DetailSortRow{4, [](const SortEntry& e) { return e->Metric(); }, NoCriterion},
    DetailSortRow{10, [](const SortEntry& e) { return e->Consolidation(); }, NoCriterion},
    DetailSortRow{11, [](const SortEntry& e) { return e->CustomGroup(); },
                  [](const SortEntry& e) {
                      return Variant(RWRequire(QueryInterface<ISortEntry>(e), "sort entry")->CriterionNumber());
                  }},
};

// Null marks a sort type without a row, which LoadDetailSorts takes as a reason to skip the entry,
// not as a failure.
const DetailSortRow* DetailSortRowOf(int32_t sortType) {
    for (const DetailSortRow& row : kDetailSortRows)
        if (row.sortType == sortType) return &row;
    return nullptr;
}

}  // namespace

// An empty id draws a new one from the document; a given id is kept, so an object rebuilt from
// saved data can be found under its old id.
void CRWBody::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

// ---- Lookups ----

std::shared_ptr<CRWLayout> CRWBody::Layout() {
    // The layout found is remembered in layout_, which Terminate resets; the other lookups here
    // have no such cache.
    return RWCachedAncestor(layout_, document_, id_, RWObjectType::Layout);
}

std::shared_ptr<CRWGroup> CRWBody::Group() {
    return RWParentOfType<CRWGroup>(document_, id_, RWObjectType::Group);
}

std::shared_ptr<CRWSection> CRWBody::DetailHeader() {
    return RWSectionOf(document_, id_, RWSectionType::DetailHeader);
}

std::shared_ptr<CRWSection> CRWBody::Detail() {
    return RWSectionOf(document_, id_, RWSectionType::Detail);
}

std::shared_ptr<CRWSection> CRWBody::DetailFooter() {
    return RWSectionOf(document_, id_, RWSectionType::DetailFooter);
}

std::shared_ptr<CRWSorts> CRWBody::Sorts() {
    // Without a document or a storage the answer is null instead of an error, which lets Terminate
    // ask for the sorts in any state.
    if (!document_ || !document_->Storage()) return nullptr;
    return QueryInterface<CRWSorts>(RWFirstChildOfType(*document_->Storage(), id_, RWObjectType::Sorts));
}

// ---- Flags ----

// The flags are kept in no definition, so only undo can give them back.
void CRWBody::Log(int32_t propertyId, bool newValue) {
    // The old value is taken as the opposite of the new one. That holds only because both setters
    // return early when nothing changes, so a call to Log must stay behind such a test.
    if (const auto& undo = RWBoundDocument(document_).UndoStack())
        undo->LogCmdGroupProperty(id_, propertyId, Variant(!newValue), Variant(newValue));
}

void CRWBody::SetRenderChildrenHorizontally(bool value) {
    if (value == renderChildrenHorizontally_) return;
    // Stored before the sections and the group are told, so a call that comes back here with the
    // same value ends at the test above.
    renderChildrenHorizontally_ = value;
    for (const auto& section : {Detail(), DetailFooter(), DetailHeader()})
        if (section) section->SetRenderHorizontally(value);
    // Turning the flag on also turns on the repeated detail header; turning it off leaves that
    // header as it is and clears the group's flag instead. From false and false, setting true logs
    // 109 and then 108; setting false afterwards logs only 108 here, and the header still repeats.
    if (value) {
        SetRepeatDetailHeader(true);
    } else if (const auto level = Group()) {
        level->SetRenderChildrenHorizontally(false);
    }
    Log(kRenderChildrenHorizontally, value);
}

void CRWBody::SetRepeatDetailHeader(bool value) {
    if (value == repeatDetailHeader_) return;
    repeatDetailHeader_ = value;
    Log(kRepeatDetailHeader, value);
}

// An id other than 108 or 109 changes nothing and still answers Done.
void CRWBody::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        if (propertyId == kRenderChildrenHorizontally) SetRenderChildrenHorizontally(value.ToBool());
        if (propertyId == kRepeatDetailHeader) SetRepeatDetailHeader(value.ToBool());
        return RWStatus::Done;
    });
}

// ---- Persistence ----

void CRWBody::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        // Save finds the server node again by this key.
        comKey_ = RWRequire(node, "body node")->NodeKey();
        // The node keeps a format for later saves.
        const std::shared_ptr<IServerObject> format = RWGetNodeFormat(RWBoundDocument(document_), node);
        if (RWCallFailed(errorInfo, *this, &CRWBody::LoadFromFormat, format, 0)) return RWStatus::Failed;
        // The empty sorts list has to exist before LoadDetailSorts, which requires it and only
        // adds to it.
        if (!RWNewChild<CRWSorts>(RWBoundDocument(document_), id_, std::string(), errorInfo)) return RWStatus::Failed;
        // A detail section wrapped by a control group-by section takes its place when the clean-up
        // before the first edit takes the wrapper away: it is the body's all the same.
        for (const auto& child : CRWDocument::CleanedChildren(*node)) {
            const auto sectionNode = QueryInterfaceByClass<ISectionNode>(child->Definition());
            RWSectionType type{};
            // A child that is no section, has an unknown server code or is of another kind is
            // passed over without an error.
            if (!sectionNode || !RWSectionTypeFromServerCode(sectionNode->SectionType(), type) || !IsDetailKind(type))
                continue;
            const auto section = RWNewChild<CRWSection>(RWBoundDocument(document_), id_, std::string(), errorInfo, type);
            if (!section || RWCallFailed(errorInfo, *section, &CRWSection::Load, child)) return RWStatus::Failed;
        }
        // Comes last because the sorts are reached through the first strip of the detail section,
        // which the loop above has just loaded.
        return RWCallFailed(errorInfo, *this, &CRWBody::LoadDetailSorts) ? RWStatus::Failed : RWStatus::Done;
    });
}

// Reads nothing and succeeds, as SaveToFormat writes nothing: the two flags have no place in the
// format.
void CRWBody::LoadFromFormat(const std::shared_ptr<IServerObject>&, int32_t, ErrorInfoPtr& errorInfo,
                             RWStatus& status) {
    RunTraced(kClass, "LoadFromFormat", errorInfo, status, [] { return RWStatus::Done; });
}

void CRWBody::SaveToFormat(const std::shared_ptr<IServerObject>&, int32_t, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToFormat", errorInfo, status, [] { return RWStatus::Done; });
}

void CRWBody::LoadDetailSorts(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadDetailSorts", errorInfo, status, [&] {
        const auto strip = DetailStrip();
        std::shared_ptr<IDefinitionNode> fieldGroup;
        // Called with false here, where a missing field group simply means there are no sorts to
        // read; Save passes true and requires the node.
        if (strip && strip->GetVKBFieldGroupNode(false, fieldGroup, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        if (!fieldGroup) return RWStatus::Done;
        const auto list = RWRequire(RWRequire(QueryInterface<ISortListOwner>(fieldGroup), "sort list owner")->Sorts(),
                                    "sort list");
        const auto sorts = RWRequire(Sorts(), "detail sorts");
        // Positions count from 1. With entries of types 2, 7 and 10, the second has no row and is
        // skipped, so two sorts are added in their list order.
        for (int32_t position = 1; position <= list->Count(); ++position) {
            const auto entry = RWRequire(list->Item(position), "sort entry");
            const DetailSortRow* row = DetailSortRowOf(entry->SortType());
            if (!row) continue;
            // The parent position is on a second interface of the entry, required only once the
            // type is known to be one that is loaded.
            const auto second = QueryInterface<ISortEntry2>(entry);
            sorts->Add(row->object(entry), row->criterion(entry), entry->Direction(),
                       RWRequire(second, "sort entry")->ParentPosition());
        }
        return RWStatus::Done;
    });
}

void CRWBody::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, server::kTreeContent, comKey_, node, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // The search can end without Failed and still give no node, so the result is checked
        // separately.
        RWRequire(node, "body node");
        if (RWCallFailed(errorInfo, *this, &CRWBody::SaveToFormat, std::shared_ptr<IServerObject>(node->Format()), 0))
            return RWStatus::Failed;
        // With no strip there is no field group to carry the sorts, so they are not written and
        // the sections are saved all the same.
        if (const auto strip = DetailStrip()) {
            std::shared_ptr<IDefinitionNode> fieldGroup;
            if (strip->GetVKBFieldGroupNode(true, fieldGroup, errorInfo) == RWStatus::Failed)
                return RWStatus::Failed;
            const auto list =
                RWRequire(QueryInterface<ISortListOwner>(RWRequire(fieldGroup, "field group")), "sort list owner")->Sorts();
            if (RWCallFailed(errorInfo, *RWRequire(Sorts(), "detail sorts"), &CRWSorts::Save, list))
                return RWStatus::Failed;
        }
        for (const auto& section : {DetailHeader(), Detail(), DetailFooter()})
            if (section && RWCallFailed(errorInfo, *section, &CRWSection::Save)) return RWStatus::Failed;
        return RWStatus::Done;
    });
}

// The strip may be removed like any other (the editing commands only offer it while there are
// two), so the detail can be left without one.
std::shared_ptr<CRWSubsection> CRWBody::DetailStrip() {
    // The detail section must exist, but its first strip may be null, and both callers test for
    // that.
    const auto detail = RWRequire(Detail(), "detail section");
    return RWRequire(detail->Subsections(), "detail strips")->ItemByIndex(1);
}

void CRWBody::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        RWXMLWriter writer(buffer, errorInfo);
        // Writes the flags, then the sorts, then the sections in header, detail, footer order,
        // with no enclosing element of its own. The default of false given for each flag is the
        // one LoadFromXML uses, so an absent attribute reads back as false.
        writer.Text("<eP")
            .Text(RWGetAttrXML2("aRCH", Variant(renderChildrenHorizontally_), Variant(false)))
            .Text(RWGetAttrXML2("aRDH", Variant(repeatDetailHeader_), Variant(false)))
            .Text("/>");
        if (writer.Status() == RWStatus::Failed) return RWStatus::Failed;
        if (RWCallFailed(errorInfo, *RWRequire(Sorts(), "detail sorts"), &CRWSorts::SaveToXML, buffer))
            return RWStatus::Failed;
        for (const auto& section : {DetailHeader(), Detail(), DetailFooter()})
            if (section && RWCallFailed(errorInfo, *section, &CRWSection::SaveToXML, buffer)) return RWStatus::Failed;
        return RWStatus::Done;
    });
}

void CRWBody::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        const XMLDOMElement properties = RWFirstElementBelow(element, "eP");
        const XMLDOMElement sortList = RWFirstElementBelow(element, "eSs");
        // Checked before any member is changed, so a fragment lacking either element leaves the
        // body as it was.
        if (properties.IsNull() || sortList.IsNull())
            throw RWError(errors::InvalidProcedureCall, "A body fragment needs its properties and its sorts");
        Variant render, repeat;
        RWGetXMLAttributeDefault(render, properties, "aRCH", Variant(false));
        RWGetXMLAttributeDefault(repeat, properties, "aRDH", Variant(false));
        // Assigned directly and not through the setters: loading makes no undo entries and does
        // not push the flag to sections or group.
        renderChildrenHorizontally_ = render.ToBool();
        repeatDetailHeader_ = repeat.ToBool();
        const auto sorts = RWNewChild<CRWSorts>(RWBoundDocument(document_), id_, std::string(), errorInfo);
        if (!sorts || RWCallFailed(errorInfo, *sorts, &CRWSorts::LoadFromXML, sortList)) return RWStatus::Failed;
        for (const XMLDOMElement& sectionElement : element.GetElementsByTagName("eSe")) {
            Variant id, kind;
            RWGetXMLAttributeDefault(id, sectionElement, "aID", Variant(std::string()));
            // A missing kind becomes -1 and goes through the same check as any other number before
            // a section is made.
            RWGetXMLAttributeDefault(kind, sectionElement, "aS", Variant(-1));
            const auto type = static_cast<RWSectionType>(kind.ToLong());
            if (!IsDetailKind(type)) throw RWError(errors::InvalidProcedureCall, "A body holds only detail sections");
            const auto section = RWNewChild<CRWSection>(RWBoundDocument(document_), id_, id.ToString(), errorInfo, type);
            if (!section) return RWStatus::Failed;
            // The key is derived from the body's own key, which this method does not set, so
            // comKey_ must be in place beforehand.
            section->SetCOMKey(RWChildSectionKey(RWBoundDocument(document_), comKey_, type));
            if (RWCallFailed(errorInfo, *section, &CRWSection::LoadFromXML, sectionElement)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWBody::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        // Sections and sorts go before the body's own entry is removed, since they are found
        // through its id. When the whole document ends, that removal is left out.
        for (const auto& section : RWSectionsOf(document_, id_)) section->Terminate(mode);
        if (const auto sorts = Sorts()) sorts->Terminate(mode);
        if (mode != TerminateMode::WholeDocument && document_ && document_->Storage())
            RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
        return 0;
    });
    // Stands outside the guarded block, so the links are cleared even when ending a child failed.
    document_ = nullptr;
    layout_.reset();
}

}  // namespace rw
