/*
 * Keeps the settings of one layout as variants, one per row of a property table, and generates
 * most getters and setters from that table. Ordinary setters meet in ApplyChange, which checks,
 * stores, notifies observers and logs for undo; the special setters follow rules of their own.
 * Changes by id are converted and sent to the same setters. Width is partly derived: it grows to
 * whole printable pages when the required width exceeds it. Initialize must come before a change
 * that notifies or logs, while Load and Save move stored values to and from the definition without
 * either.
 */
#include "formatting/CRWLayoutProperties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWNameManager.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWKeepableValue.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsIterator.h"
#include "fields/IRWField.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSubsections.h"
#include "layout/CRWLayoutSubsectionsIterator.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSubsection.h"
#include "properties/RWApplyPropValues.h"
#include "properties/RWPropertyKind.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "reportwriting/server/IPropertySets.h"
#include "tracking/RWPropertyChange.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

using namespace layoutprops;

constexpr const char* kClass = "CRWLayoutProperties";
// The undo caption of a list of changes made without one of its own.
constexpr const char* kDefaultCaption = "Format Layout";
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// The width a layout's content needs until its size set says otherwise.
constexpr double kStartingRequiredWidth = 7.0;
// The default the format object's size set substitutes for the required width.
constexpr double kSavedWidthDefault = 1.0;

// Converts the table's initial value to the row's kind, so a typed getter finds a matching value
// even before Load.
Variant InitialValue(const PropertyRow& row) { return RWInitialValueOfKind(row.kind, Variant(row.initial)); }

// Guards the divisions by the printable width. Margins can use up the page: 8.5 wide with margins
// of 4.25 and 4.25 leaves 0, which is refused, as are negative, infinite and NaN widths.
bool UsablePrintableWidth(double width) { return std::isfinite(width) && width > 0; }

// Whether the format's "FormattingSize" set holds a width of its own.
bool HasOwnWidth(const std::shared_ptr<IServerObject>& format) {
    // A missing set, a missing "Width" item or a failed read all count as no width of its own, and
    // Save then leaves the format object alone.
    const auto size = RWGetPropertySet(format, propset::FormattingSize);
    if (!size) return false;
    return TrapSilently(false, [&] { return !RWRequire(size->Item("Width"), "width")->UseDefault(); });
}

}  // namespace

CRWLayoutProperties::CRWLayoutProperties() {
    // The index serves as both table position and row number, so the order of kProperties must
    // match the order of Row. SaveToXML relies on the same match.
    for (std::size_t i = 0; i < kRowCount; ++i) values_[i] = InitialValue(kProperties[i]);
}

// ---- Getters and common setters ----

#define RW_LAYOUT_READ_Boolean ToBool
#define RW_LAYOUT_READ_Long ToLong
#define RW_LAYOUT_READ_Double ToDouble
#define RW_LAYOUT_READ_Text ToString
#define RW_LAYOUT_GETTER(kind, Member) \
    RW_LAYOUT_TYPE_##kind CRWLayoutProperties::Member() { return Stored(Row::Member).RW_LAYOUT_READ_##kind(); }
#define RW_LAYOUT_COMMON_SETTER(kind, Member)                                    \
    void CRWLayoutProperties::Set##Member(RW_LAYOUT_TYPE_##kind value) {         \
        ApplyChange(Row::Member, Variant(std::move(value)));                     \
    }
// Both change orders generate the same code; ApplyChange looks up the order in the table at run
// time.
#define RW_LAYOUT_DEFINE_NotifyUndo(kind, Member) RW_LAYOUT_GETTER(kind, Member) RW_LAYOUT_COMMON_SETTER(kind, Member)
#define RW_LAYOUT_DEFINE_UndoNotify RW_LAYOUT_DEFINE_NotifyUndo
#define RW_LAYOUT_DEFINE_Special(kind, Member)  // written out below
// The table's last column picks the expansion. A row marked Special expands to nothing here, so
// its getter and setter have to be written by hand, as for Name or Width.
#define RW_LAYOUT_DEFINE(id, Member, kind, initial, set, number, serverDefault, xmlName, xml, xmlDefault, change) \
    RW_LAYOUT_DEFINE_##change(kind, Member)

RW_LAYOUT_PROPERTY_TABLE(RW_LAYOUT_DEFINE)
RW_LAYOUT_GETTER(Text, Name)
RW_LAYOUT_GETTER(Long, TabBackcolor)
RW_LAYOUT_GETTER(Boolean, UseMasterPageHeaderFooter)
RW_LAYOUT_GETTER(Double, ZoomFactor)
RW_LAYOUT_GETTER(Double, RequiredWidth)

#undef RW_LAYOUT_DEFINE
#undef RW_LAYOUT_DEFINE_Special
#undef RW_LAYOUT_DEFINE_UndoNotify
#undef RW_LAYOUT_DEFINE_NotifyUndo
#undef RW_LAYOUT_COMMON_SETTER
#undef RW_LAYOUT_GETTER
#undef RW_LAYOUT_READ_Text
#undef RW_LAYOUT_READ_Double
#undef RW_LAYOUT_READ_Long
#undef RW_LAYOUT_READ_Boolean

CRWDocument& CRWLayoutProperties::OwnDocument() const {
    // The pointer is null before Initialize and after Terminate, so anything that needs the
    // document raises then instead of following a dead pointer.
    if (!document_) throw RWError::MissingObject("document");
    return *document_;
}

CRWLayout& CRWLayoutProperties::OwnLayout() const {
    if (!layout_) throw RWError::MissingObject("layout");
    return *layout_;
}

// Raises when the document or layout is gone, but a failure told through `status` is dropped, so
// the setter still succeeds.
void CRWLayoutProperties::Notify(int32_t id) {
    const RWChangeTrackers trackers = ChangeTrackersOf(OwnDocument());
    ErrorInfoPtr errorInfo;  // reported by the hub; the change stands
    RWStatus status = RWStatus::Failed;
    NotifyPropertyChange(*trackers.observers, RWPropertyOwner::Layout, OwnLayout().ID(), id, errorInfo, status);
}

void CRWLayoutProperties::Log(int32_t id, const Variant& oldValue, const Variant& newValue) {
    const RWChangeTrackers trackers = ChangeTrackersOf(OwnDocument());
    LogPropertyChange(*trackers.undoStack, RWPropertyOwner::Layout, OwnLayout().ID(), id, oldValue, newValue);
}

// The value is checked even when it equals the stored one. An equal value then ends the call with
// no notification and no undo record.
void CRWLayoutProperties::ApplyChange(Row row, Variant value) {
    const PropertyRow& property = RowOf(row);
    RWRequireKeepableValue(property.id, value);
    Variant& stored = Stored(row);
    if (stored == value) return;
    ChangeTrackersOf(OwnDocument());  // raises before anything is stored
    // Called only for its check: a missing layout must raise here, while the old value is still in
    // place.
    OwnLayout();
    // The record is made from copies: an observer may tear the layout down when notified.
    const Variant oldValue = std::exchange(stored, value);
    const int32_t id = property.id;
    // With UndoNotify the undo record exists by the time observers run; with the other order
    // observers run first, and whatever they log comes before this record.
    if (property.change == Change::UndoNotify) {
        Log(id, oldValue, value);
        Notify(id);
    } else {
        Notify(id);
        Log(id, oldValue, value);
    }
}

// ---- Special setters ----

// A name the document could not keep is refused to the caller, before the let's own reporting.
void CRWLayoutProperties::SetName(std::string name) {
    RWRequireKeepableText("Name", name);
    ReportAndSwallow(kClass, "Name", 0, [&] {
        CRWDocument& document = OwnDocument();
        const std::string old = Name();
        // Clearing a name that is set does nothing: "Summary" stays "Summary". Only a layout still
        // without a name gets one from the name manager, stored directly with no notification or
        // undo record.
        if (name.empty()) {
            if (!old.empty()) return 0;
            const auto& names = document.NameManager();
            Stored(Row::Name) = Variant(names ? names->GetLayoutName() : std::string());
            if (names) names->NoteLayoutRenamed(old, Name());
            return 0;
        }
        if (name == old) return 0;
        // The name manager is told only after the change went through, so an error raised by
        // ApplyChange leaves its record of names as it was.
        ApplyChange(Row::Name, Variant(name));
        if (const auto& names = document.NameManager()) names->NoteLayoutRenamed(old, name);
        return 0;
    });
}

void CRWLayoutProperties::SetTabBackcolor(int32_t value) {
    // Both must match for the call to be idle. With a back style of 1, setting the colour already
    // stored still goes on, to turn the back style to 0.
    if (TabBackstyle() == 0 && TabBackcolor() == value) return;
    const RWChangeTrackers trackers = ChangeTrackersOf(OwnDocument());
    const int32_t id = RowOf(Row::TabBackcolor).id;
    // The back style and the colour may each log a change; the group joins them so that one undo
    // takes back both.
    UndoGroup group(trackers.undoStack, RWGetPropertyName(id));
    SetTabBackstyle(0);
    // Skipped when only the back style differed, so no record is logged with equal old and new
    // colours.
    if (TabBackcolor() != value) {
        const Variant oldValue = std::exchange(Stored(Row::TabBackcolor), Variant(value));
        Log(id, oldValue, Variant(value));
        Notify(id);
    }
    group.Close();
}

void CRWLayoutProperties::ResetLayout(bool value) {
    // Set ahead of Reset, which rebuilds the lists according to this flag.
    Stored(Row::UseMasterPageHeaderFooter) = Variant(value);
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    OwnLayout().Reset(errorInfo, status);
    if (status == RWStatus::Done) return;
    // The lists are rebuilt with the value they were built with, so the flag tells what they hold.
    Stored(Row::UseMasterPageHeaderFooter) = Variant(!value);
    // The second Reset has its own error object, so the caller gets the error of the first
    // failure, not one from the attempt to restore.
    ErrorInfoPtr ignored;
    OwnLayout().Reset(ignored, status);
    RWRaiseError(errorInfo);
}

void CRWLayoutProperties::SetUseMasterPageHeaderFooter(bool value) {
    TracedReportAndSwallow(kClass, "Let UseMasterPageHeaderFooter", 0, [&] {
        const auto layouts = RWRequire(OwnDocument().Layouts(), "layouts");
        // With a single layout in the document the setting is ignored, whatever the value.
        if (layouts->Count() == 1 || UseMasterPageHeaderFooter() == value) return 0;
        // Raises before the lists are rebuilt if the change could not be tracked.
        ChangeTrackersOf(OwnDocument());
        const int32_t id = RowOf(Row::UseMasterPageHeaderFooter).id;
        ResetLayout(value);
        Notify(id);
        // `!value` is the old setting, since an equal value returned above.
        Log(id, Variant(!value), Variant(value));
        return 0;
    });
}

// The required width is stored without being notified or logged. If it exceeds the stored width,
// the width becomes the pages the fields occupy: with 7.5 printable, a value of 10 and a rightmost
// edge of 9, that is 2 pages, or 15, and observers are told of the width. Should those pages not
// cover the value, Width() widens further when read.
void CRWLayoutProperties::SetRequiredWidth(double value) {
    Stored(Row::RequiredWidth) = Variant(value);
    if (!(value > Stored(Row::Width).ToDouble())) return;
    const double printable = PrintableWidth();
    if (!UsablePrintableWidth(printable)) return;  // there is no page to fill
    Stored(Row::Width) = Variant(MinHorizontalPages() * printable);
    Notify(RowOf(Row::Width).id);
}

void CRWLayoutProperties::SetWidth(double value) {
    RWRequireKeepableNumber("Width", value);
    Stored(Row::Width) = Variant(value);
    // Set along with the width, or Width() would override a smaller value: with 7.5 printable and
    // 10 still required, a width of 5 would read back as 15.
    Stored(Row::RequiredWidth) = Variant(value);
    Notify(RowOf(Row::Width).id);
}

void CRWLayoutProperties::SetZoomFactor(double value) {
    // Values outside 0.25 to 4.0 are ignored without an error. The range test is negated so that
    // NaN, which fails every comparison, is ignored too.
    if (!(value >= kMinZoom && value <= kMaxZoom) || value == ZoomFactor()) return;
    Stored(Row::ZoomFactor) = Variant(value);
    Notify(RowOf(Row::ZoomFactor).id);
}

// ---- Derived values ----

// The smallest whole number of printable widths that covers the required width.
double CRWLayoutProperties::Width() {
    double width = Stored(Row::Width).ToDouble();
    const double required = RequiredWidth();
    const double printable = PrintableWidth();
    if (RWCompareDoubles(width, required) >= 0 || !UsablePrintableWidth(printable)) return width;
    // Also ends the call when either width is NaN, for which no page count exists.
    if (!(width < required)) return width;
    // A required width of 10 on 7.5 printable gives ceil(1.33) = 2 pages, so 15. The two loops
    // correct a count that rounding in the division put one too high or too low.
    double pages = std::max(1.0, std::ceil(required / printable));
    while (pages > 1 && (pages - 1) * printable >= required) --pages;
    while (pages * printable < required) ++pages;
    width = pages * printable;
    // Reading thus changes the stored width, with no notification or undo record; the next read
    // finds it wide enough and returns at the first test.
    Stored(Row::Width) = Variant(width);
    return width;
}

double CRWLayoutProperties::PrintableWidth() {
    // A page of 8.5 with margins of 1 and 1 and no border weight leaves 6.5. The result can be
    // zero or negative, so callers test it with UsablePrintableWidth before dividing.
    return PageWidth() - (MarginLeft() + MarginRight()) - BorderWeightInches(BorderLeftStyle()) -
           BorderWeightInches(BorderRightStyle());
}

bool CRWLayoutProperties::RightmostEdge(double& edge) {
    // Starts at 0, so a layout without fields answers 0. A field at 5.5 that is 2 wide puts the
    // edge at 7.5. When an iterator cannot be had the answer is false, and `edge` covers only the
    // fields seen so far.
    edge = 0;
    std::shared_ptr<CRWLayoutSubsectionsIterator> subsections;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(OwnLayout().Subsections(), "subsections of the layout")->GetIterator(subsections, errorInfo, status);
    if (status != RWStatus::Done || !subsections) return false;
    while (subsections->MoveNext()) {
        const auto subsection = RWRequire(QueryInterface<CRWSubsection>(subsections->Current()), "subsection");
        std::shared_ptr<CRWFieldsIterator> fields;
        RWRequire(subsection->Fields(), "fields of the subsection")->GetIterator(0, fields, errorInfo, status);
        if (status != RWStatus::Done || !fields) return false;
        while (fields->MoveNext()) {
            const auto field = RWRequire(QueryInterface<IRWField>(fields->Current()), "field");
            edge = std::max(edge, field->Left() + field->Width());
        }
    }
    return true;
}

// Counts the pages across that the fields need. The answer is 0 when they cannot be walked and 1
// when there is no usable page width.
int32_t CRWLayoutProperties::MinHorizontalPages() {
    return ReportAndSwallow(kClass, "MinHorizontalPages", 0, [&] {
        double edge = 0;
        if (!RightmostEdge(edge)) return 0;
        const double printable = PrintableWidth();
        if (!UsablePrintableWidth(printable)) return 1;
        // Rounds to the nearest count, then adds a page only if the edge lies beyond it. On 7.5
        // printable, an edge of 9 rounds to 1 and becomes 2, while 13 rounds to 2 and stays. An
        // edge that RWCompareDoubles finds equal to a page's end adds none.
        double pages = std::nearbyint(edge / printable);
        if (RWCompareDoubles(edge, pages * printable) > 0) pages += 1;
        // Must precede the cast, as converting a double outside the range of int32_t is undefined.
        // The negated test stops NaN as well.
        if (!(pages <= std::numeric_limits<int32_t>::max())) throw RWError(errors::Overflow, "Overflow");
        return std::max(1, static_cast<int32_t>(pages));
    });
}

// ---- Changes by property id ----

void CRWLayoutProperties::SetByRow(Row row, const Variant& value) {
    // Builds one case per table row, special rows included, so a change by id obeys the same rules
    // as a direct call to the setter.
    switch (row) {
#define RW_LAYOUT_SET_CASE(id, Member, kind, ...)                                    \
    case Row::Member:                                                                \
        Set##Member(value.RW_LAYOUT_CONVERT_##kind());                               \
        return;
#define RW_LAYOUT_CONVERT_Boolean ToBool
#define RW_LAYOUT_CONVERT_Long ToLong
#define RW_LAYOUT_CONVERT_Double ToDouble
#define RW_LAYOUT_CONVERT_Text ToString
        RW_LAYOUT_PROPERTY_TABLE(RW_LAYOUT_SET_CASE)
#undef RW_LAYOUT_CONVERT_Text
#undef RW_LAYOUT_CONVERT_Double
#undef RW_LAYOUT_CONVERT_Long
#undef RW_LAYOUT_CONVERT_Boolean
#undef RW_LAYOUT_SET_CASE
        case Row::Count: return;
    }
}

void CRWLayoutProperties::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                         RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        // An id that matches no row yields Row::Count and ends as Done with nothing changed.
        const Row row = RowOfId(propertyId);
        // The zoom is the view's own: a change by id is never replayed.
        if (row == Row::Count || row == Row::ZoomFactor) return RWStatus::Done;
        SetByRow(row, RWValueOfKind(RowOf(row).kind, value));
        return RWStatus::Done;
    });
}

void CRWLayoutProperties::ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeProperties", errorInfo, status, [&] {
        // Kept for the walk, which goes on even if an observer tears the layout down.
        const std::shared_ptr<CRWLayoutProperties> kept = OwnLayout().Properties();
        // Each pair goes through ChangeProperty, so a zoom or an unknown id in the list is passed
        // over and does not stop the rest.
        return RWApplyPropValues(ChangeTrackersOf(OwnDocument()).undoStack, caption.empty() ? kDefaultCaption : caption, values, errorInfo,
                                 [&](int32_t id, const Variant& value, ErrorInfoPtr& info, RWStatus& done) {
                                     ChangeProperty(id, value, info, done);
                                 });
    });
}

// ---- Life ----

void CRWLayoutProperties::Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        layout_ = &layout;
        // Only these three rows are set afresh; the others keep the values they already hold.
        Stored(Row::UseMasterPageHeaderFooter) = Variant(true);
        Stored(Row::TabBackstyle) = Variant(int32_t{1});
        Stored(Row::TabBackcolor) = InitialValue(RowOf(Row::TabBackcolor));
        return RWStatus::Done;
    });
}

// Stored values remain, so plain getters still answer afterwards, while changes that need the
// document or layout raise.
void CRWLayoutProperties::Terminate(TerminateMode) {
    document_ = nullptr;
    layout_ = nullptr;
}

// ---- The definition ----

// Stores straight into the members: loading neither notifies nor logs.
void CRWLayoutProperties::Load(const std::shared_ptr<IServerObject>& source, const std::shared_ptr<IServerObject>&,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        for (const Row row : kServerOrder) {
            // Row::Count marks the end of the order list, so slots after it are not read.
            if (row == Row::Count) break;
            const PropertyRow& property = RowOf(row);
            Variant value;
            // When this answers false the row keeps its present value, except for the zoom, which
            // goes back to 1.0.
            if (RWGetPropertyValueByIndex(source, SetIdentifier(property.set), property.number,
                                          RWValueOfKind(property.kind, Variant(property.serverDefault)), value, false)) {
                Stored(row) = RWValueOfKind(property.kind, value);
            } else if (row == Row::ZoomFactor) {
                Stored(row) = Variant(1.0);
            }
        }
        const PropertyRow& required = RowOf(Row::RequiredWidth);
        // Put back to 7.0 first, so a second Load cannot keep a width from the one before. An
        // empty answer leaves the 7.0 in place.
        Stored(Row::RequiredWidth) = Variant(kStartingRequiredWidth);
        Variant value;
        if (RWGetPropertyValueByIndex(source, SetIdentifier(required.set), required.number, Variant(), value, true) &&
            !value.IsEmpty())
            Stored(Row::RequiredWidth) = Variant(value.ToDouble());
        return RWStatus::Done;
    });
}

void CRWLayoutProperties::Save(const std::shared_ptr<IServerObject>& target, const std::shared_ptr<IServerObject>& format,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        for (const Row row : kServerOrder) {
            if (row == Row::Count) break;
            const PropertyRow& property = RowOf(row);
            // Writes the stored values, not the getters' answers, so nothing is derived or widened
            // while saving.
            RWSavePropertyValueByIndex(target, SetIdentifier(property.set), property.number,
                                       RWValueOfKind(property.kind, Variant(property.serverDefault)), Stored(row));
        }
        // The required width goes to the format object, not to `target`, and only if that object
        // already has a width of its own.
        if (HasOwnWidth(format)) {
            const PropertyRow& required = RowOf(Row::RequiredWidth);
            RWSavePropertyValueByIndex(format, SetIdentifier(required.set), required.number,
                                       Variant(kSavedWidthDefault), Stored(Row::RequiredWidth));
        }
        return RWStatus::Done;
    });
}

// ---- XML ----

void CRWLayoutProperties::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "SaveToXML", errorInfo, [&] {
        RWStatus appended = RWStatus::Failed;
        buffer.Append("<eP", errorInfo, appended);
        // Stops at the first failed append. The closing "/>" is then left out too, and the buffer
        // keeps the unfinished element.
        for (std::size_t i = 0; i < kRowCount && appended == RWStatus::Done; ++i) {
            const PropertyRow& property = kProperties[i];
            const Row row = Row(i);
            if (property.xml == Xml::None) continue;
            // Width is read through its getter, so the XML holds the width after any widening to
            // whole pages.
            Variant value = row == Row::Width ? Variant(Width()) : Stored(row);
            // Escaped before it becomes an attribute, since a quote or ampersand in a name would
            // break the element.
            if (property.kind == Kind::Text) value = Variant(RWReplaceWithEscapeChars(value.ToString()));
            const std::string name(property.xmlName);
            buffer.Append(property.xml == Xml::Always
                              ? RWGetAttrXML(name, value)
                              : RWGetAttrXML2(name, value, RWValueOfKind(property.kind, Variant(property.xmlDefault))),
                          errorInfo, appended);
        }
        if (appended == RWStatus::Done) buffer.Append("/>", errorInfo, appended);
        return appended;
    });
}

}  // namespace rw
