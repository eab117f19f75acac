/*
 * Keeps one group level of a layout: its settings, its units and its header and footer sections,
 * moving them between the model, the server definition and XML fragments. Construct comes first,
 * because everything else works through the document and looks up the level's parts in its
 * registry by ID rather than holding them. Setters change the model and log undo records, and two
 * of them spread a value along the chain of nested levels. The page-by style is sent to the server
 * at once, while the other settings wait for Save. Save and some modes of Terminate take in the
 * levels below, so they are meant for the outermost level concerned.
 */
#include "layout/CRWGroup.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "data/CRWDataset.h"
#include "data/CRWSort.h"
#include "layout/CRWBody.h"
#include "layout/CRWGroupElements.h"
#include "layout/CRWGroupFace.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsections.h"
#include "layout/RWBandLookups.h"
#include "core/RWModelFace.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/EditBatch.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/LoggedSends.h"

namespace rw {

// One setting of the level's format: read by name from "FormattingGroup", written by number into
// the same set (0: written by name only), with the value its empty entry stands for.
struct CRWGroup::FormatRow {
    const char* name;
    int32_t number;
    // Picks the type of the default and nothing else; `get` and `set` do their own conversion.
    bool isFlag;
    Variant (*get)(CRWGroup& level);
    // Writes the field directly instead of through the public setter, so that reading a format
    // logs nothing and spreads nothing to other levels.
    void (*set)(CRWGroup& level, const Variant& value);
    // Gives the long 0 for "KeepGroupTogether" and false for the flags; the type matches what
    // `get` wraps for the same row.
    Variant Default() const { return isFlag ? Variant(false) : Variant(int32_t{0}); }
};

namespace {

constexpr const char* kClass = "CRWGroup";
// These ids go into the undo records through Log and come back through ChangeProperty, so both
// must use the same numbers or a replay would set the wrong property. 108 is also handed to the
// observers.
constexpr int32_t kKeepGroupTogether = 69;
constexpr int32_t kPageBreakBetweenGroups = 101;
constexpr int32_t kPageByStyle = 102;
constexpr int32_t kRenderChildrenHorizontally = 108;
constexpr int32_t kRestartPageNumbering = 112;
// Serves as the default of "aPS" in both SaveToXML and LoadFromXML. The two must stay the same, or
// a fragment would be read back with another style than it was written with.
constexpr int32_t kXmlPageByStyleDefault = 3;
// The one value of `sectionsFlag` for which SaveToXML includes the header and footer; with any
// other value the fragment holds just properties and units.
constexpr int32_t kSectionsWritten = -1;

}  // namespace

// Read in this order; "IsChildrenHorizontal" is written by name so that a save keeps it.
const CRWGroup::FormatRow CRWGroup::kFormatRows[4] = {
    {"KeepGroupTogether", 1, false, [](CRWGroup& g) { return Variant(g.keepGroupTogether_); },
     [](CRWGroup& g, const Variant& v) { g.keepGroupTogether_ = v.ToLong(); }},
    {"PageBreakBetweenGroups", 3, true, [](CRWGroup& g) { return Variant(g.pageBreakBetweenGroups_); },
     [](CRWGroup& g, const Variant& v) { g.pageBreakBetweenGroups_ = v.ToBool(); }},
    {"IsChildrenHorizontal", 0, true, [](CRWGroup& g) { return Variant(g.renderChildrenHorizontally_); },
     [](CRWGroup& g, const Variant& v) { g.renderChildrenHorizontally_ = v.ToBool(); }},
    {"RestartPageNumbering", 2, true, [](CRWGroup& g) { return Variant(g.restartPageNumbering_); },
     [](CRWGroup& g, const Variant& v) { g.restartPageNumbering_ = v.ToBool(); }},
};

// Binds the level but does not register it: the lookups by `id_` find nothing until the caller has
// put the level into the registry. An `id` given by the caller is kept, which lets a level come
// back under its former ID.
void CRWGroup::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        auto finder = std::make_shared<CRWGroupElements>();
        // Held before its own Construct runs, so that TerminateOwn can still end the finder when
        // that call fails.
        groupElements_ = finder;
        return RWCallFailed(errorInfo, *finder, &CRWGroupElements::Construct, document, id_) ? RWStatus::Failed
                                                                                             : RWStatus::Done;
    });
}

// For steps that cannot go on without a registry. The lookups below test for it themselves and
// answer null instead.
CRWStorage& CRWGroup::Storage() { return *RWRequire(RWBoundDocument(document_).Storage(), "object registry"); }

// ---- Lookups ----

template <class T>
static std::shared_ptr<T> ChildOfType(CRWDocument* document, const std::string& id, RWObjectType type) {
    // Terminate clears `document_`, so a lookup on a level that has ended answers null here rather
    // than failing.
    if (!document || !document->Storage()) return nullptr;
    return QueryInterface<T>(RWFirstChildOfType(*document->Storage(), id, type));
}

std::shared_ptr<CRWBody> CRWGroup::Body() { return ChildOfType<CRWBody>(document_, id_, RWObjectType::Body); }
// Answers the first inner level in the registry. A definition can give a level two of them, which
// is why teardown goes through BandsBelow and not through this lookup.
std::shared_ptr<CRWGroup> CRWGroup::Child() { return ChildOfType<CRWGroup>(document_, id_, RWObjectType::Group); }
std::shared_ptr<CRWGroupUnits> CRWGroup::Units() {
    return ChildOfType<CRWGroupUnits>(document_, id_, RWObjectType::GroupUnits);
}

// Null for the outermost level, whose parent is no group; the upward walks of the style and of the
// horizontal flag end on that.
std::shared_ptr<CRWGroup> CRWGroup::Parent() {
    return RWParentOfType<CRWGroup>(document_, id_, RWObjectType::Group);
}

std::shared_ptr<CRWGroup> CRWGroup::Next() {
    if (!document_ || !document_->Storage()) return nullptr;
    const auto next = document_->Storage()->GetNextSibling(id_);
    // A sibling that is something else, such as a body beside the level, counts as no next level.
    return next && next->ObjectType() == RWObjectType::Group ? QueryInterface<CRWGroup>(next) : nullptr;
}

std::shared_ptr<CRWSection> CRWGroup::GroupHeader() {
    return RWSectionOf(document_, id_, RWSectionType::GroupHeader);
}

std::shared_ptr<CRWSection> CRWGroup::GroupFooter() {
    return RWSectionOf(document_, id_, RWSectionType::GroupFooter);
}

// Goes through the level's own body only. With an outer level around an inner one that holds the
// body, the outer level answers null, not the inner level's section; Detail and DetailFooter work
// the same way.
std::shared_ptr<CRWSection> CRWGroup::DetailHeader() {
    const auto body = Body();
    return body ? body->DetailHeader() : nullptr;
}

std::shared_ptr<CRWSection> CRWGroup::Detail() {
    const auto body = Body();
    return body ? body->Detail() : nullptr;
}

std::shared_ptr<CRWSection> CRWGroup::DetailFooter() {
    const auto body = Body();
    return body ? body->DetailFooter() : nullptr;
}

// The levels climbed on the way learn the layout too, so that a chain of any depth is climbed once
// in all, not once per level (the registry's walk up from below a level stops at that level).
// A level not (or no longer) in the registry has none: the failure is reported and null answered.
std::shared_ptr<CRWLayout> CRWGroup::Layout() {
    // The layout is held weakly, so the level does not keep it alive; once it is gone the lock
    // fails and the climb below starts again.
    if (auto kept = layout_.lock()) return kept;
    if (!document_ || !document_->Storage()) return nullptr;
    return ReportAndSwallow(kClass, "Layout", std::shared_ptr<CRWLayout>(), [&] {
        auto& storage = *document_->Storage();
        std::vector<std::shared_ptr<CRWGroup>> learning;
        std::shared_ptr<CRWLayout> found;
        for (auto above = storage.GetParent(id_); above && !found;) {
            const auto level = above->ObjectType() == RWObjectType::Group ? QueryInterface<CRWGroup>(above) : nullptr;
            // The climb has left the groups. The parent is the layout itself or some part under
            // it, and in the second case the registry is asked for the layout above that part.
            if (!level) {
                found = QueryInterface<CRWLayout>(above->ObjectType() == RWObjectType::Layout
                                                      ? above
                                                      : storage.GetAncestor(above->ID(), RWObjectType::Layout));
                break;
            }
            // A level that already knows its layout ends the climb, as everything below it belongs
            // to the same one.
            found = level->layout_.lock();
            if (!found) {
                learning.push_back(level);
                above = storage.GetParent(level->ID());
            }
        }
        // With levels A > B > C and C asked first, the climb passes B and A, and all three then
        // keep the layout. Had B known it already, the climb would end at B and C alone would
        // learn it. If nothing was found, the empty pointer kept here makes the next call climb
        // again.
        layout_ = found;
        for (const auto& level : learning) level->layout_ = found;
        return found;
    });
}

// Joins the names of the units in their order, so units named Region and City give "Region, City".
// A level without units has an empty caption. A unit without sort or object raises, which is
// reported here and does not reach the caller.
std::string CRWGroup::Caption() {
    std::string caption;
    return ReportAndSwallow(kClass, "Caption", caption, [&] {
        const auto layout = Layout();
        const auto dataset = layout ? layout->DefaultDataset() : nullptr;
        const auto units = Units();
        // ItemByIndex counts from 1, hence the inclusive upper bound.
        for (int32_t index = 1; units && index <= units->Count(); ++index) {
            const auto sort = RWRequire(RWRequire(units->ItemByIndex(index), "group unit")->Sort(), "unit sort");
            const auto object = RWRequire(sort->VKBObject(), "unit object");
            if (!caption.empty()) caption += ", ";
            // The alias needs both a default dataset and a valid sort; otherwise the object's own
            // name stands in.
            caption += dataset && sort->IsValid() ? dataset->GetAlias(object) : object->Name();
        }
        return caption;
    });
}

// ---- Settings ----

void CRWGroup::Log(int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    // Without an undo stack the change simply goes unrecorded; the callers have stored the new
    // value by then.
    if (const auto& undo = RWBoundDocument(document_).UndoStack()) undo->LogCmdGroupProperty(id_, propertyId, oldValue, newValue);
}

void CRWGroup::SetKeepGroupTogether(int32_t value) {
    // An equal value leaves before anything is logged, so the undo stack gets no records that
    // change nothing. The setters below start with the same test.
    if (value == keepGroupTogether_) return;
    const int32_t old = keepGroupTogether_;
    keepGroupTogether_ = value;
    Log(kKeepGroupTogether, Variant(old), Variant(value));
}

void CRWGroup::SetPageBreakBetweenGroups(bool value) {
    if (value == pageBreakBetweenGroups_) return;
    pageBreakBetweenGroups_ = value;
    // The test above proved that the values differ, so the old flag can only be the opposite of
    // the new one.
    Log(kPageBreakBetweenGroups, Variant(!value), Variant(value));
}

void CRWGroup::SetRestartPageNumbering(bool value) {
    if (value == restartPageNumbering_) return;
    restartPageNumbering_ = value;
    Log(kRestartPageNumbering, Variant(!value), Variant(value));
}

// Each level the style reaches changes as its own setter would: only when its style differs, and
// for 3 only when it holds 1. A level's record follows the records of the levels it reached.
void CRWGroup::SetPageByStyle(int32_t style) {
    if (style == pageByStyle_) return;
    // Sending comes first. When the server refuses, SendPageByStyle raises and no level's stored
    // style or undo record has changed.
    StorePageByStyle(SendPageByStyle(style));
}

// The walk reads only styles no level has been given yet, so the levels reached are known before
// anything is sent.
CRWGroup::PageByStyleSpread CRWGroup::SendPageByStyle(int32_t style) {
    PageByStyleSpread spread{style, {}};
    if (style == pageByStyle_) return spread;
    // This pointer to `this` has an empty owner: it does not keep the level alive and must not
    // outlive it. It lets the level stand in the same list as the levels found in the registry.
    for (auto level = std::shared_ptr<CRWGroup>(std::shared_ptr<CRWGroup>{}, this); level;) {
        // Keeps each level's old style next to it, because StorePageByStyle overwrites the fields
        // before it logs.
        spread.reached.emplace_back(level, level->pageByStyle_);
        // Style 1 climbs to the outer levels, 0 stays on this level, and other styles go down to
        // the inner ones.
        auto next = style == 1 ? level->Parent() : style == 0 ? nullptr : level->Child();
        // The walk ends before the first level that would not change. With styles 1, 1, 0 from
        // outer to inner and 3 set on the outermost, the first two levels are reached and the
        // third, which holds 0, stops it.
        if (next && (next->pageByStyle_ == style || (style == 3 && next->pageByStyle_ != 1))) next = nullptr;
        level = std::move(next);
    }
    auto& document = RWBoundDocument(document_);
    const auto manipulator = RWRequire(document.DocumentManipulator(false), "document manipulator");
    // One step of the host call: a level refused takes back the styles the levels before it were sent.
    EditBatch batch(&document);
    const LoggedSends covered(document.UndoStack());  // the records StorePageByStyle logs take it back
    ErrorInfoPtr errorInfo;
    // Starts as Done so that the loop runs, and the loop condition then stops at the first level
    // refused.
    RWStatus status = RWStatus::Done;
    for (std::size_t sent = 0; sent < spread.reached.size() && status == RWStatus::Done; ++sent)
        manipulator->ManipSetPageByStyle(spread.reached[sent].first->COMKey(), style, errorInfo, status);
    // The batch is closed with the outcome before anything is raised, so that it can take back
    // what was sent. The raise is the way out for the failure, as this method has no status to
    // answer.
    if (batch.End(errorInfo, status) == RWStatus::Failed) RWRaiseError(errorInfo);
    return spread;
}

void CRWGroup::StorePageByStyle(const PageByStyleSpread& spread) {
    // Stores every level's style before the first record is logged. The fields are written
    // directly, since going through SetPageByStyle would send the styles a second time.
    for (const auto& reached : spread.reached) reached.first->pageByStyle_ = spread.style;
    for (auto it = spread.reached.rbegin(); it != spread.reached.rend(); ++it)
        it->first->Log(kPageByStyle, Variant(it->second), Variant(spread.style));
}

// Brings the server's style for this one level in line with the model, for a style that was stored
// without being sent, as LoadFromXML does. It logs nothing and leaves the other levels alone.
void CRWGroup::SendStoredPageByStyle(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SendStoredPageByStyle", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, server::kTreeContent, comKey_, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        const auto section = QueryInterface<ISectionNode>(RWRequire(node, "group-by node")->Definition());
        // The server is asked first, so that a node already holding the style causes no edit.
        if (RWRequire(section, "section node")->PageByStyle() == pageByStyle_) return RWStatus::Done;
        return RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "document manipulator"),
                            &CRWDocumentManipulator::ManipSetPageByStyle, comKey_, pageByStyle_)
                   ? RWStatus::Failed
                   : RWStatus::Done;
    });
}

void CRWGroup::RemoveStripNodesNotHeld(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "RemoveStripNodesNotHeld", errorInfo, status, [&] {
        // Goes through the sections registered under the level and stops at the first failure;
        // what earlier sections removed stays removed.
        for (const auto& section : RWSectionsOf(document_, id_)) {
            const auto strips = section->Subsections();
            if (strips && RWCallFailed(errorInfo, *strips, &CRWSubsections::RemoveFreeNodes)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

// Changes this level and its two sections without logging or notifying;
// SetRenderChildrenHorizontally does both once the whole spread is done.
void CRWGroup::StoreRenderChildrenHorizontally(bool value) {
    renderChildrenHorizontally_ = value;
    for (const auto& section : {GroupFooter(), GroupHeader()})
        if (section) section->SetRenderHorizontally(value);
}

// Each level the value reaches changes as its own setter would, down to the body for true: the
// innermost level changed notifies and logs first.
void CRWGroup::SetRenderChildrenHorizontally(bool value) {
    if (value == renderChildrenHorizontally_) return;
    std::vector<std::shared_ptr<CRWGroup>> keepAlive;
    // Raw pointers, because there is no owning pointer to `this` at hand; `keepAlive` holds the
    // other levels until the notifications are over.
    std::vector<CRWGroup*> changed{this};
    StoreRenderChildrenHorizontally(value);
    std::shared_ptr<CRWGroup> next;
    for (;;) {
        // True goes inward and false goes outward, so no level is left true above one that this
        // call has turned false. The walk ends at the first level that already holds the value.
        next = value ? changed.back()->Child() : changed.back()->Parent();
        if (!next || next->renderChildrenHorizontally_ == value) break;
        next->StoreRenderChildrenHorizontally(value);
        changed.push_back(next.get());
        keepAlive.push_back(next);
    }
    // The body is reached only when the walk ran out of inner levels. If it stopped because an
    // inner level was already true, `next` is set and the body is left as it is. Being called
    // here, the body logs its records before those of the levels.
    if (value && !next)
        if (const auto body = changed.back()->Body()) body->SetRenderChildrenHorizontally(true);
    auto& document = RWBoundDocument(document_);
    // Runs after every level has its new value, so an observer sees the finished state. For A > B
    // > C set to true on A, the order is C, B, A, with each level's notification before its
    // record. A failing observer does not stop the logging.
    for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
        if (document.Observers())
            RWCallIgnoringStatus(*document.Observers(), &CRWDocumentObservers::OnChangeGroupProp, (*it)->ID(),
                                 kRenderChildrenHorizontally);
        (*it)->Log(kRenderChildrenHorizontally, Variant(!value), Variant(value));
    }
}

// Replays through the ordinary setters, so a replayed value spreads and is logged just as a direct
// change would be. The value is converted before the setter is entered, so one that does not
// convert changes nothing.
void CRWGroup::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        switch (propertyId) {
            case kKeepGroupTogether: SetKeepGroupTogether(value.ToLong()); break;
            case kPageBreakBetweenGroups: SetPageBreakBetweenGroups(value.ToBool()); break;
            case kPageByStyle: SetPageByStyle(value.ToLong()); break;
            case kRenderChildrenHorizontally: SetRenderChildrenHorizontally(value.ToBool()); break;
            case kRestartPageNumbering: SetRestartPageNumbering(value.ToBool()); break;
            // An unknown id is no error: the status is still Done.
            default: break;
        }
        return RWStatus::Done;
    });
}

void CRWGroup::SetCurrentElement(const std::shared_ptr<IElement>& element) {
    TracedRaising(kClass, "SetCurrentElement", [&] {
        if (!element) return;
        const std::string elementKey = element->Key();
        ErrorInfoPtr errorInfo;
        // Starts as Failed, so that a call returning without setting a status counts as a failure.
        RWStatus status = RWStatus::Failed;
        RWRequire(RWBoundDocument(document_).DocumentManipulator(true), "document manipulator")
            ->ManipSetCurrentGroupByElement(comKey_, elementKey, errorInfo, status);
        if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    });
}

// ---- Persistence ----

std::shared_ptr<CRWSection> CRWGroup::NewSection(const std::string& id, RWSectionType type, ErrorInfoPtr& errorInfo) {
    auto& document = RWBoundDocument(document_);
    auto made = std::make_shared<CRWSection>();
    if (RWCallFailed(errorInfo, *made, &CRWSection::Construct, document, id, type)) return nullptr;
    // A header must come before everything else below the level, so it goes in front of the first
    // child, which may be the units. A footer, or a header for a level still without children, is
    // appended. Null is answered on failure, with the reason in `errorInfo`.
    const std::string first = Storage().GetFirstChildID(id_);
    const bool failed = type == RWSectionType::GroupHeader && !first.empty()
                            ? RWCallFailed(errorInfo, Storage(), &CRWStorage::Insert1, std::shared_ptr<IRWObject>(made),
                                           first, TreeRelation::Before)
                            : RWCallFailed(errorInfo, Storage(), &CRWStorage::Add1, std::shared_ptr<IRWObject>(made), id_);
    return failed ? nullptr : made;
}

void CRWGroup::Load(const std::shared_ptr<IDefinitionNode>& given, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        // The key is taken first, since the node is looked up again by it below and later saves
        // and sends find the node the same way.
        comKey_ = RWRequire(given, "group-by node")->NodeKey();
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, server::kTreeContent, comKey_, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        RWRequire(node, "group-by node");
        // The page-by style comes from the section node and not from the format, which is why it
        // has no row in kFormatRows.
        pageByStyle_ = RWRequire(QueryInterface<ISectionNode>(node->Definition()), "section node")->PageByStyle();
        RWCallIgnoringStatus(*this, &CRWGroup::LoadFromFormat,
                             std::shared_ptr<IServerObject>(RWGetNodeFormat(document, node)));
        // The units are registered before the sections; NewSection then puts a header in front of
        // them and a footer behind.
        const auto units = RWNewChild<CRWGroupUnits>(RWBoundDocument(document_), id_, std::string(), errorInfo);
        const auto unitList = RWRequire(QueryInterface<IGroupByNode>(node->Definition()), "group-by node")->GroupByUnits();
        if (!units || RWCallFailed(errorInfo, *units, &CRWGroupUnits::Load, unitList)) return RWStatus::Failed;
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) {
            const auto sectionNode = QueryInterface<ISectionNode>(child->Definition());
            const int32_t code = sectionNode ? sectionNode->SectionType() : 0;
            // Children of other kinds are passed over: inner levels and the body are not loaded by
            // this method.
            if (code != server::kSectionGroupHeader && code != server::kSectionGroupFooter) continue;
            const auto section = NewSection(std::string(),
                                            code == server::kSectionGroupHeader ? RWSectionType::GroupHeader
                                                                                : RWSectionType::GroupFooter,
                                            errorInfo);
            if (!section || RWCallFailed(errorInfo, *section, &CRWSection::Load, child)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWGroup::LoadFromFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromFormat", errorInfo, status, [&] {
        // A format that cannot be read does not fail the load: the error is reported, rows read
        // before it keep their new values and the others keep what the level had.
        ReportAndSwallow(kClass, "LoadFromFormat", 0, [&] {
            const auto set = RWGetPropertySet(format, propset::FormattingGroup);
            for (const FormatRow& row : kFormatRows) {
                Variant value;
                // A setting missing from the set leaves the field untouched rather than resetting
                // it to the row's default.
                if (RWGetPropertyValue(set, row.name, value)) row.set(*this, value);
            }
            return 0;
        });
        return RWStatus::Done;
    });
}

void CRWGroup::SaveToFormat(const std::shared_ptr<IServerObject>& format, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToFormat", errorInfo, status, [&] {
        for (const FormatRow& row : kFormatRows) {
            // Three of the rows have a number and are written by it, along with their default.
            // "IsChildrenHorizontal" has none and goes by name into the set that LoadFromFormat
            // reads.
            if (row.number != 0) {
                RWSavePropertyValueByIndex(format, propset::GroupId, row.number, row.Default(), row.get(*this));
            } else {
                RWSaveVKBPropertyValue(RWGetPropertySet(format, propset::FormattingGroup), row.name, row.get(*this));
            }
        }
        return RWStatus::Done;
    });
}

std::vector<std::shared_ptr<CRWGroup>> CRWGroup::ChainDown() {
    // Starts with the level itself, so the chain is never empty and Save may take its last entry
    // without a test. The first pointer does not own the level. One inner level is followed per
    // level.
    std::vector<std::shared_ptr<CRWGroup>> chain{std::shared_ptr<CRWGroup>(std::shared_ptr<CRWGroup>{}, this)};
    for (auto inner = Child(); inner; inner = inner->Child()) chain.push_back(inner);
    return chain;
}

// A chain holds one inner level or body per level, but a definition may give a level two (an
// inner level beside the body, or two inner levels), and a load reads both. Teardown takes them
// all: one left behind would be moved up to the level's parent when the level leaves the
// registry, and on to the layout list, which would then count a level or body as a layout.
CRWGroup::Below CRWGroup::BandsBelow() {
    Below below{{std::shared_ptr<CRWGroup>(std::shared_ptr<CRWGroup>{}, this)}, {}};
    if (!document_ || !document_->Storage()) return below;
    // Walks by index because the list grows while it is read, which could invalidate iterators.
    // Levels are added after the one they lie under, so reading the list backwards meets inner
    // levels before outer ones.
    for (size_t next = 0; next < below.levels.size(); ++next) {
        const auto children = document_->Storage()->GetChildren(below.levels[next]->id_);
        while (children->MoveNext()) {
            if (auto inner = QueryInterface<CRWGroup>(children->Current())) below.levels.push_back(std::move(inner));
            else if (auto body = QueryInterface<CRWBody>(children->Current())) below.bodies.push_back(std::move(body));
        }
    }
    return below;
}

// Writes what precedes the inner levels: format, units and header. The footer is left to Save,
// which must first get through everything lying between the two.
void CRWGroup::SaveHead(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        auto& document = RWBoundDocument(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, server::kTreeContent, comKey_, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        RWRequire(node, "group-by node");
        // A level re-inserted by an undo has a new node without format: it gets one here.
        if (RWCallFailed(errorInfo, *this, &CRWGroup::SaveToFormat,
                         std::shared_ptr<IServerObject>(RWGetNodeFormat(document, node))))
            return RWStatus::Failed;
        const auto unitList = RWRequire(QueryInterface<IGroupByNode>(node->Definition()), "group-by node")->GroupByUnits();
        const auto units = Units();
        if (units && RWCallFailed(errorInfo, *units, &CRWGroupUnits::Save, RWRequire(unitList, "units")->Sorts()))
            return RWStatus::Failed;
        const auto header = GroupHeader();
        return header && RWCallFailed(errorInfo, *header, &CRWSection::Save) ? RWStatus::Failed : RWStatus::Done;
    });
}

void CRWGroup::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        const auto chain = ChainDown();
        // Follows the order of the bands on the page. For A > B with a body, the heads of A and B
        // are saved, then the body, then the footers of B and A. One call covers the chain, so
        // inner levels need no Save of their own.
        for (const auto& level : chain)
            if (RWCallFailed(errorInfo, *level, &CRWGroup::SaveHead)) return RWStatus::Failed;
        const auto body = chain.back()->Body();
        if (body && RWCallFailed(errorInfo, *body, &CRWBody::Save)) return RWStatus::Failed;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto footer = (*it)->GroupFooter();
            if (footer && RWCallFailed(errorInfo, *footer, &CRWSection::Save)) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

void CRWGroup::SaveToXML(int32_t sectionsFlag, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                         RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        // The writer and the units and sections below append to the same buffer, so the order of
        // the calls is the order of the elements. Inner levels and the body are not part of the
        // fragment.
        RWXMLWriter writer(buffer, errorInfo);
        writer.Text("<eG")
            .Attribute("aID", id_)
            .Attribute("aPID", Storage().GetParentID(id_))
            .Text("><eP")
            .Text(RWGetAttrXML2("aK", Variant(keepGroupTogether_), Variant(int32_t{0})))
            .Text(RWGetAttrXML2("aPG", Variant(pageBreakBetweenGroups_), Variant(false)))
            .Text(RWGetAttrXML2("aPS", Variant(pageByStyle_), Variant(kXmlPageByStyleDefault)))
            .Text(RWGetAttrXML2("aRCH", Variant(renderChildrenHorizontally_), Variant(false)))
            .Text(RWGetAttrXML2("aRN", Variant(restartPageNumbering_), Variant(false)))
            .Text("/>");
        // Tested before the units are asked to write, so that nothing is appended after a failed
        // start.
        if (writer.Status() == RWStatus::Failed) return RWStatus::Failed;
        const auto units = Units();
        if (units && RWCallFailed(errorInfo, *units, &CRWGroupUnits::SaveToXML, buffer)) return RWStatus::Failed;
        if (sectionsFlag == kSectionsWritten) {
            for (const auto& section : {GroupHeader(), GroupFooter()})
                if (section && RWCallFailed(errorInfo, *section, &CRWSection::SaveToXML, buffer)) return RWStatus::Failed;
        }
        return writer.Text("</eG>").Status();
    });
}

void CRWGroup::LoadSectionsFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // An element may hold more than one section of a kind; the level answers only one of them,
        // so a failure takes back every section made here, not just the ones the level answers.
        std::vector<std::shared_ptr<CRWSection>> made;
        const auto takeBack = [&made] {
            // The last entry is null when NewSection itself failed, hence the test. The lambda
            // answers Failed so that the callers can return it directly.
            for (const auto& section : made)
                if (section) section->Terminate(TerminateMode::GroupLevel);
            return RWStatus::Failed;
        };
        for (const XMLDOMElement& sectionElement : element.GetElementsByTagName("eSe")) {
            Variant id, kind;
            RWGetXMLAttributeDefault(id, sectionElement, "aID", Variant(std::string()));
            RWGetXMLAttributeDefault(kind, sectionElement, "aS", Variant(-1));
            const auto type = static_cast<RWSectionType>(kind.ToLong());
            // A section of another kind is skipped and does not fail the load.
            if (type != RWSectionType::GroupHeader && type != RWSectionType::GroupFooter) continue;
            auto& section = made.emplace_back();  // its room first: a section made is always kept
            section = NewSection(id.ToString(), type, errorInfo);
            if (!section) return takeBack();
            // The server key is derived from this level's own key and the section's kind, so
            // `comKey_` must be set before a fragment is read; LoadFromXML does not set it.
            section->SetCOMKey(RWChildSectionKey(RWBoundDocument(document_), comKey_, type));
            if (RWCallFailed(errorInfo, *section, &CRWSection::LoadFromXML, sectionElement)) return takeBack();
        }
        return RWStatus::Done;
    });
}

// Reads the properties, units and sections of the element. The level's own ID and place are not
// taken from it: the caller settles those through Construct and the registry.
void CRWGroup::LoadFromXML(const XMLDOMElement& element, int32_t, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        const XMLDOMElement properties = RWFirstElementBelow(element, "eP");
        const XMLDOMElement unitsElement = RWFirstElementBelow(element, "eGUs");
        // Checked before anything is made, so an incomplete element leaves the level as it was.
        if (properties.IsNull() || unitsElement.IsNull())
            throw RWError(errors::InvalidProcedureCall, "A group element needs its properties and its units");
        Variant keep, pageBreak, style, render, restart, unitsId;
        RWGetXMLAttributeDefault(keep, properties, "aK", Variant(int32_t{0}));
        RWGetXMLAttributeDefault(pageBreak, properties, "aPG", Variant(false));
        RWGetXMLAttributeDefault(style, properties, "aPS", Variant(kXmlPageByStyleDefault));
        RWGetXMLAttributeDefault(render, properties, "aRCH", Variant(false));
        RWGetXMLAttributeDefault(restart, properties, "aRN", Variant(false));
        RWGetXMLAttributeDefault(unitsId, unitsElement, "aID", Variant(std::string()));
        // Every value converts before anything changes.
        const int32_t keepValue = keep.ToLong(), styleValue = style.ToLong();
        const bool pageBreakValue = pageBreak.ToBool(), renderValue = render.ToBool(), restartValue = restart.ToBool();
        // Units come back under the ID they were written with, so that references by ID still find
        // them.
        const auto units = RWNewChild<CRWGroupUnits>(RWBoundDocument(document_), id_, unitsId.ToString(), errorInfo);
        if (!units) return RWStatus::Failed;
        if (RWCallFailed(errorInfo, *units, &CRWGroupUnits::LoadFromXML, unitsElement) ||
            RWCallFailed(errorInfo, *this, &CRWGroup::LoadSectionsFromXML, element)) {
            // Nothing read from the element stays registered; the level itself is its caller's.
            units->Terminate(TerminateMode::GroupLevel);
            for (const auto& section : {GroupHeader(), GroupFooter()})
                if (section) section->Terminate(TerminateMode::GroupLevel);
            return RWStatus::Failed;
        }
        // Reached only once units and sections are in place. The fields are set directly: nothing
        // is logged, spread to other levels or sent to the server. The style can be sent
        // afterwards with SendStoredPageByStyle.
        keepGroupTogether_ = keepValue;
        pageBreakBetweenGroups_ = pageBreakValue;
        pageByStyle_ = styleValue;
        renderChildrenHorizontally_ = renderValue;
        restartPageNumbering_ = restartValue;
        // Re-inserted strips keep their heights: the shared height rises to the tallest of them.
        if (renderValue)
            for (const auto& section : {GroupHeader(), GroupFooter()})
                if (section) section->SetRenderHorizontally(true);
        return RWStatus::Done;
    });
}

void CRWGroup::TerminateOwn(TerminateMode mode) {
    if (groupElements_) groupElements_->Terminate();
    // Units and sections go before the level itself, because what is still below a level when it
    // is removed moves up to its parent. The lookups need `document_`, so the caller clears it
    // only after this.
    if (const auto units = Units()) units->Terminate(mode);
    for (const auto& section : RWSectionsOf(document_, id_)) section->Terminate(mode);
    // When the whole document ends, the single removal is skipped.
    if (mode != TerminateMode::WholeDocument && document_ && document_->Storage())
        RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
}

void CRWGroup::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        // Empties the sections but leaves the level registered and bound, so it can go on being
        // used.
        if (mode == TerminateMode::ContentsOnly) {
            for (const auto& section : RWSectionsOf(document_, id_)) section->Terminate(mode);
            return 0;
        }
        // These two modes take the inner levels and bodies along. In the others apart from
        // ContentsOnly, just this level leaves, and the registry moves what lies below it up to
        // the parent.
        const bool takesInner = mode == TerminateMode::WholeDocument || mode == TerminateMode::Layout;
        if (!takesInner) {
            TerminateOwn(mode);
            return 0;
        }
        // Innermost first, so that every level leaves the registry once nothing is below it.
        const auto [chain, bodies] = BandsBelow();
        // Bodies lie below the levels, so they go first. For A > B with a body in B, the order is
        // body, B, A.
        for (const auto& body : bodies) body->Terminate(mode);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->TerminateOwn(mode);
            // The last entry in reverse is this level, whose own closing steps follow after the
            // block.
            if (it + 1 == chain.rend()) continue;
            (*it)->document_ = nullptr;
            (*it)->EndLifetime();
            (*it)->groupElements_.reset();
        }
        return 0;
    });
    if (mode == TerminateMode::ContentsOnly) return;
    // Stands outside the guarded block, so the level is unbound even when a step above failed and
    // was reported.
    document_ = nullptr;
    EndLifetime();
    groupElements_.reset();
    layout_.reset();
}

std::shared_ptr<CRWGroupFace> CRWGroup::Face() { return RWFaceOf<CRWGroupFace, CRWGroup>(face_, document_, id_); }

UnknownPtr CRWGroup::HostFace() { return Face(); }

}  // namespace rw
