/*
 * Carries out a selector's property changes, lists the values it offers, and finds its source
 * object and the fields it may reach. The values sit in one row of the fields table, and a change
 * by id ends in the same let as a direct call. Lets with consequences store the new value first
 * and then call further lets, which read it to decide what to do. One style table drives the
 * offered styles, the multi-selection rule and the answers on support. Targets are kept in a
 * separate list object, which must exist before their IDs are read or set.
 */
#include "fields/panels/CRWFieldSelector.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_set>

#include "core/CRWDocument.h"
#include "core/FlatKeyIndex.h"
#include "core/RWExactCast.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsData.h"
#include "fields/gridgraph/IRWWidgets.h"
#include "fields/panels/CRWFieldSelectorFace.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "fields/simple/RWKindValues.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsections.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IPropertySets.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWFieldSelector";
constexpr int32_t kPanelSwitch = 2;  // the action type that drives a panel stack
constexpr int32_t kSelectorWidgets = 1;  // the catalogue's list of selector widgets
constexpr int32_t kHoverViewMode = 8;
// Counted in UTF-16 code units, not bytes or characters, so CutToUTF16Units has to measure the
// UTF-8 text.
constexpr size_t kAliasUnits = 250;

// These ids name the property in undo records and notifications and select the cases in Supports
// and QuerySupportedValues. They must agree with the ids in the property list that generates the
// plain lets.
enum : int32_t {
    kActionType = 124,
    kAliasForAll = 125,
    kDHTMLStyle = 126,
    kFlashStyle = 127,
    kHoverAction = 128,
    kMultiselect = 131,
    kOrientation = 132,
    kShowOptionAll = 133,
    kSourceID = 134,
    kTargets = 135,
};

// What a display style does: whether action type 2 offers it, what setting it does to
// multi-selection (-1: nothing), whether multi-selection and orientation apply, and whether a
// new selector keeps the orientation it is given.
struct StyleRule {
    bool offeredForPanels;
    // 1 switches multi-selection on, 0 switches it off. This is independent of
    // multiselectSupported: style 4 switches it on although the user cannot change it there.
    int8_t setsMultiselect;
    bool multiselectSupported;
    bool orientationSupported;
    // Read at creation through OrientationOnCreation; later changes of style leave the stored
    // orientation alone.
    bool keepsOrientation;
};

// The row's position is the style number, so rows cannot be reordered or removed without changing
// what stored styles mean. A new style needs a row at the end, the array size raised and an entry
// in kStyleOrder, or it is not offered.
constexpr std::array<StyleRule, 7> kStyles{{
    {true, 0, false, false, false},   // 0
    {true, -1, true, true, true},     // 1
    {true, -1, true, false, false},   // 2
    {true, 0, false, true, true},     // 3
    {false, 1, false, true, true},    // 4
    {true, -1, true, true, true},     // 5
    {true, -1, true, true, true},     // 6
}};
// The order the host lists the styles in.
constexpr int32_t kStyleOrder[] = {0, 2, 1, 3, 4, 5, 6};

// Null for a style outside 0..6. Stored styles are not checked against the table, so callers that
// take one from the record have to test for null.
const StyleRule* RuleOf(int32_t style) {
    return style >= 0 && style < static_cast<int32_t>(kStyles.size()) ? &kStyles[static_cast<size_t>(style)]
                                                                      : nullptr;
}

// The server object types a selector can take its elements from: custom groups, attributes and
// consolidations.
bool IsSourceType(int32_t type) { return type == 1 || type == 12 || type == 47; }

// Removes spaces only; tabs and line breaks at the ends stay. A text made of nothing but spaces
// becomes empty.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The longest head of a UTF-8 text that takes at most `units` UTF-16 code units, never cutting a
// character in two.
std::string CutToUTF16Units(const std::string& text, size_t units) {
    // Counts a four-byte character as two units (a surrogate pair) and any shorter one as one.
    // With a limit of 250, 249 letters followed by a four-byte character give 249 + 2 = 251, so
    // the cut falls before that character and 249 units remain.
    size_t taken = 0;
    size_t position = 0;
    while (position < text.size()) {
        const auto lead = static_cast<unsigned char>(text[position]);
        const size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const size_t width = bytes == 4 ? 2 : 1;
        if (taken + width > units) break;
        taken += width;
        // The lead byte may promise more bytes than the text still has; the bound keeps the
        // position inside the text.
        position = std::min(text.size(), position + bytes);
    }
    return text.substr(0, position);
}

std::string FoldCase(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The pieces of a comma-separated list, untrimmed; none for an empty text.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    // Without this test an empty text would yield one empty piece, and clearing the targets would
    // turn into setting a target with an empty ID.
    if (text.empty()) return pieces;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The rest after the last comma is a piece even when empty: "a,,b" gives "a", "" and "b", and
    // "a," gives "a" and "".
    pieces.push_back(text.substr(start));
    return pieces;
}

using kindvalues::As;
using kindvalues::Conversion;
using kindvalues::StyleRow;
// Kept apart from the shared font rows; ConvertKindXML runs it as a second pass under the same
// masks. Property 195 is not among the ids LoadKindFromFormat sets.
constexpr StyleRow kVerticalAlignmentRow[] = {{"aVA", 195, Conversion::Long, true, "1"}};

// The lets of "FormattingFont" by the position of the property in the set.
constexpr int32_t kFontByPosition[] = {37, 34, 36, 38, 39, 40, 42, 35};

}  // namespace

// ---- The record's values ----

#define RW_SELECTOR_GET(Type, Name, Id, Rule) \
    Type CRWFieldSelector::Name() { return Table().Name(RowIndex()); }
// Each get reads the table at the selector's present row, so nothing is cached here that a let
// would have to refresh.
RW_SELECTOR_PROPERTIES(RW_SELECTOR_GET)
#undef RW_SELECTOR_GET

std::string CRWFieldSelector::SelectorCurrentElement() { return Table().SelectorCurrentElement(RowIndex()); }

std::string CRWFieldSelector::COMControlNodeKey() { return Table().COMControlNodeKey(RowIndex()); }

// ---- The lets ----

#define RW_SELECTOR_LET_Plain(Type, Name, Id)                                                     \
    void CRWFieldSelector::Set##Name(RW_SELECTOR_ARGUMENT(Type) value) {                          \
        ChangeOwn<Type>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, value);              \
    }
// The rules from here on expand to nothing, because their lets have side effects or checks and are
// written out below. A property given one of these rules needs a handwritten let, or the link
// fails.
#define RW_SELECTOR_LET_ActionType(Type, Name, Id)
#define RW_SELECTOR_LET_AliasForAll(Type, Name, Id)
#define RW_SELECTOR_LET_DHTMLStyle(Type, Name, Id)
#define RW_SELECTOR_LET_FlashStyle(Type, Name, Id)
#define RW_SELECTOR_LET_SourceID(Type, Name, Id)
#define RW_SELECTOR_LET(Type, Name, Id, Rule) RW_SELECTOR_LET_##Rule(Type, Name, Id)
RW_SELECTOR_PROPERTIES(RW_SELECTOR_LET)
#undef RW_SELECTOR_LET
#undef RW_SELECTOR_LET_SourceID
#undef RW_SELECTOR_LET_FlashStyle
#undef RW_SELECTOR_LET_DHTMLStyle
#undef RW_SELECTOR_LET_AliasForAll
#undef RW_SELECTOR_LET_ActionType
#undef RW_SELECTOR_LET_Plain

void CRWFieldSelector::ChangeGrouped(int32_t propertyId, int32_t oldValue, int32_t newValue,
                                     const std::function<void()>& store, const std::function<void()>& within) {
    // The order matters. The check comes first so that a refusal leaves the record untouched. The
    // value is stored before `within` runs, since the lets called there read it. The main change
    // is recorded ahead of its consequences, and the announcement waits until the group is closed
    // and the dependent values have settled.
    RequireLive();
    store();
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(propertyId));
    Record(propertyId, Variant(oldValue), Variant(newValue));
    if (within) within();
    group.Close();
    Announce(propertyId);
}

void CRWFieldSelector::SetSelectorActionType(int32_t value) {
    const int32_t old = SelectorActionType();
    // An equal value returns before any check or undo record, so setting the present type neither
    // resets the current element nor touches the targets.
    if (value == old) return;
    ChangeGrouped(
        kActionType, old, value, [&] { Table().SetSelectorActionType(RowIndex(), value); },
        [&] {
            // For types 0 and 1 all seven styles are offered, so a known style survives. Going
            // from 0 to 2 with style 4 resets it to 0, because OfferedStyles(2) lacks 4. A type
            // outside 0..2 offers nothing, which also resets the style to 0.
            const auto offered = OfferedStyles(value);
            if (std::find(offered.begin(), offered.end(), SelectorDHTMLStyle()) == offered.end())
                SetSelectorDHTMLStyle(0);
            // The style let leaves multi-selection alone under type 2, which is already stored at
            // this point, so it is switched off here whatever the style.
            if (value == kPanelSwitch) {
                SetSelectorMultiselect(false);
                SetSelectorShowOptionAll(false);
            }
            SetSelectorCurrentElement(std::string());
            // What the list fails at it reports itself; the change of type stands either way.
            if (targets_) {
                // The list is handed the old type because the record already holds the new one.
                ErrorInfoPtr ignored;
                RWStatus pruned = RWStatus::Failed;
                targets_->ChangeActionType(old, ignored, pruned);
            }
        });
}

void CRWFieldSelector::SetSelectorAliasForAll(const std::string& value) {
    // Trimming comes before cutting, so leading spaces do not use up the 250 units. The comparison
    // and the undo record see the shortened text, not the one passed in.
    ChangeOwn<std::string>(kAliasForAll, &CRWFieldsData::SelectorAliasForAll,
                           &CRWFieldsData::SetSelectorAliasForAll, CutToUTF16Units(TrimBlanks(value), kAliasUnits));
}

// The style itself is not checked against the offered ones.
void CRWFieldSelector::SetSelectorDHTMLStyle(int32_t value) {
    const int32_t old = SelectorDHTMLStyle();
    if (value == old) return;
    ChangeGrouped(
        kDHTMLStyle, old, value, [&] { Table().SetSelectorDHTMLStyle(RowIndex(), value); },
        [&] {
            const StyleRule* rule = RuleOf(value);
            // Example under type 0: going from style 1 to 4 switches multi-selection on, from 4 to
            // 3 switches it off, and from 3 to 1 leaves it off because style 1 has -1. Under type
            // 2, or for a style without a row, nothing follows.
            if (SelectorActionType() == kPanelSwitch || !rule || rule->setsMultiselect < 0) return;
            SetSelectorMultiselect(rule->setsMultiselect == 1);
        });
}

void CRWFieldSelector::SetSelectorFlashStyle(int32_t value) {
    const int32_t old = SelectorFlashStyle();
    if (value == old) return;
    // Checked before the store, so a number without a widget raises and leaves both record and
    // undo stack as they were.
    RequireKnownFlashStyle(Document(), value);
    ChangeGrouped(kFlashStyle, old, value, [&] { Table().SetSelectorFlashStyle(RowIndex(), value); }, nullptr);
}

void CRWFieldSelector::SetSelectorSourceID(const std::string& value) {
    const std::string old = SelectorSourceID();
    if (value == old) return;
    // No undo group is needed: clearing the current element adds no undo record, so the change of
    // source is a single one.
    RequireLive();
    Table().SetSelectorSourceID(RowIndex(), value);
    SetSelectorCurrentElement(std::string());
    Record(kSourceID, Variant(old), Variant(value));
    Announce(kSourceID);
}

void CRWFieldSelector::SetSelectorCurrentElement(const std::string& value) {
    // Written straight to the table, with no undo record and no notification, which lets the other
    // lets clear it as a silent consequence.
    if (value != SelectorCurrentElement()) Table().SetSelectorCurrentElement(RowIndex(), value);
}

std::string CRWFieldSelector::SelectorTargetIDs() {
    return RWRequire(targets_, "targets of the selector")->GetFieldIDs();
}

void CRWFieldSelector::SetSelectorTargetIDs(const std::string& value) {
    auto& targets = *RWRequire(targets_, "targets of the selector");
    // An empty text gives an empty list, which is passed on to the target list like any other.
    const auto ids = SplitAtCommas(value);
    std::unordered_set<std::string> seen;
    for (const auto& id : ids) {
        // Duplicates are found ignoring case and before the target list is touched, so "A1,a1"
        // raises and the old targets stay. Empty pieces count too: "a,," holds two and raises.
        // Pieces are not trimmed, so "a, a" passes this test.
        if (!seen.insert(FoldCase(id)).second)
            throw RWError(errors::DuplicateKey, "The target " + id + " is given twice");
    }
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    targets.SetTargets(ids, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
}

// ---- What the selector offers ----

std::vector<int32_t> CRWFieldSelector::OfferedStyles(int32_t actionType) {
    std::vector<int32_t> styles;
    // An unknown action type gets an empty list, not an error; SetSelectorActionType then falls
    // back to style 0.
    if (actionType < 0 || actionType > kPanelSwitch) return styles;
    for (const int32_t style : kStyleOrder) {
        // RuleOf is used without a null test, so kStyleOrder may name only styles that have a row.
        // Type 2 gets 0, 2, 1, 3, 5, 6.
        if (actionType != kPanelSwitch || RuleOf(style)->offeredForPanels) styles.push_back(style);
    }
    return styles;
}

int32_t CRWFieldSelector::OrientationOnCreation(int32_t style, int32_t orientation) {
    const StyleRule* rule = RuleOf(style);
    // Example: style 2 with orientation 1 gives 0, style 1 with orientation 1 gives 1. An unknown
    // style keeps what it was given.
    return rule && !rule->keepsOrientation ? 0 : orientation;
}

void CRWFieldSelector::RequireKnownFlashStyle(CRWDocument& document, int32_t flashStyle) {
    if (flashStyle == 0) return;
    const auto widgets = document.Widgets();
    // Without a catalogue the count is 0, so anything but style 0 raises. With three widgets, 1 to
    // 3 pass while 4 and -1 raise.
    const int32_t count = widgets ? widgets->Count(kSelectorWidgets) : 0;
    if (flashStyle < 0 || flashStyle > count)
        throw RWError(errors::InvalidProcedureCall, "No selector widget has the flash style " + std::to_string(flashStyle));
}

bool CRWFieldSelector::Supports(int32_t propertyId) {
    return TracedReportAndSwallow(kClass, "IRWField_Supports", false, [&] {
        // The common answer can only be narrowed: what the base refuses stays refused, and ids
        // without a case below keep the base's yes. A failure anywhere inside answers false.
        if (!CRWFieldKind::Supports(propertyId)) return false;
        const int32_t actionType = SelectorActionType();
        const StyleRule* rule = RuleOf(SelectorDHTMLStyle());
        switch (propertyId) {
            // The alias labels the all option, so it applies only while that option is shown.
            case kAliasForAll: return actionType != kPanelSwitch && SelectorShowOptionAll();
            case kHoverAction:
                // A bit test on the document's enabled view modes: 12 & 8 is 8 and supports the
                // hover action, 7 & 8 is 0 and does not.
                return (RWRequire(Document().Properties(), "document properties")->EnabledViewModes() &
                        kHoverViewMode) != 0;
            case kMultiselect: return actionType != kPanelSwitch && rule && rule->multiselectSupported;
            case kOrientation: return rule && rule->orientationSupported;
            case kShowOptionAll: return actionType != kPanelSwitch;
            case kSourceID: return actionType == 0;
            default: return true;
        }
    });
}

void CRWFieldSelector::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    // Values are appended to the caller's collection as they are found, so after a failure
    // part-way the entries already added remain.
    ReportAndSwallow(kClass, "QuerySupportedValues", 0, [&] {
        switch (propertyId) {
            case kDHTMLStyle:
                for (const int32_t style : OfferedStyles(SelectorActionType())) collection.emplace_back(style);
                break;
            case kFlashStyle: AddWidgets(collection); break;
            case kSourceID: AddSources(collection); break;
            default: QueryBoxValues(propertyId, collection); break;
        }
        return 0;
    });
}

void CRWFieldSelector::AddWidgets(std::vector<Variant>& collection) {
    // Entries are the flash style number, an asterisk and a title. The numbers match what
    // RequireKnownFlashStyle accepts: 0 without a widget, then the widget's position counted from
    // 1.
    collection.emplace_back(std::string("0*Automatic"));
    const auto widgets = Document().Widgets();
    const int32_t count = widgets ? widgets->Count(kSelectorWidgets) : 0;
    for (int32_t position = 1; position <= count; ++position) {
        const auto widget = RWRequire(widgets->Item(kSelectorWidgets, position), "widget");
        collection.emplace_back(std::to_string(position) + "*" + widget->Title());
    }
}

// A unit two datasets share is offered once, with the first dataset's alias. The dataset's records
// are read in place (each holds its object and alias, so no unit list is made and no alias looked
// up), and the IDs listed are kept in one flat set with no allocation per ID.
void CRWFieldSelector::AddSources(std::vector<Variant>& collection) {
    const auto datasets = RWRequire(Document().Datasets(), "datasets");
    KeySet listed;
    for (int32_t index = 1; index <= datasets->Count(); ++index) {
        const auto& records = RWRequire(datasets->ItemByIndex(index), "dataset")->DatasetObjects();
        listed.Reserve(listed.Size() + records.size());
        collection.reserve(collection.size() + records.size());
        for (const auto& record : records) {
            const auto& unit = record.Object;
            if (!unit || !IsSourceType(unit->Type()) || IsEmbedded(unit)) continue;
            std::string id = unit->ID();
            // The bare ID is tested before the tab and alias are appended to it; otherwise the
            // same unit under two aliases would be listed twice.
            if (!listed.Insert(id)) continue;
            collection.emplace_back(std::move(id.append("\t").append(record.Alias)));
        }
    }
}

std::shared_ptr<IServerObject> CRWFieldSelector::SelectorSource() {
    const std::string sourceID = SelectorSourceID();
    if (sourceID.empty()) return nullptr;
    const auto datasets = RWRequire(Document().Datasets(), "datasets");
    for (int32_t index = 1; index <= datasets->Count(); ++index) {
        // Datasets are searched in the same order as in AddSources, so a shared unit comes from
        // the first one that has it. An ID that no dataset knows gives null, as an empty one does.
        if (auto unit = RWRequire(datasets->ItemByIndex(index), "dataset")->GetUnit(sourceID)) return unit;
    }
    return nullptr;
}

// Answers null whatever the argument, so callers must be ready for no item.
std::shared_ptr<CRWSelectorItem> CRWFieldSelector::SelectorItem(int32_t) { return nullptr; }

// Collects the IDs of the grid/graph and panel stack fields in all sections of the selector's own
// layout, not of the whole document. It is built anew on each call, so later layout changes do not
// show in a domain already handed out.
std::shared_ptr<CRWFieldsCollection> CRWFieldSelector::GetDomain() {
    auto& document = Document();
    auto domain = std::make_shared<CRWFieldsCollection>();
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    domain->Initialize(std::static_pointer_cast<CRWDocument>(document.shared_from_this()), errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
    // The way up goes from strip to section to layout, and each link is required: a selector that
    // is not placed in a layout has no domain.
    const auto layout = RWRequire(RWRequire(RWRequire(Subsection(), "strip of the selector")->Section(),
                                            "section of the selector")->Layout(),
                                  "layout of the selector");
    const auto sections = RWRequire(layout->Sections(), "sections of the layout");
    for (int32_t index = 1; index <= sections->Count(); ++index) {
        const auto strips = RWRequire(RWRequire(sections->ItemByIndex(index), "section")->Subsections(), "strips");
        for (int32_t position = 1; position <= strips->Count(); ++position) {
            // A new walk per strip, so no position carries over from the strip before.
            CRWFieldContainerIterator walk;
            walk.Initialize(document, RWRequire(strips->ItemByIndex(position), "strip"), errorInfo, status);
            if (status == RWStatus::Failed) RWRaiseError(errorInfo);
            while (walk.MoveNext()) {
                // The walk hands out a handle per kind: the cast is learnt per class.
                const auto field = RWRequire(QueryInterfaceByClass<IRWField>(walk.Current()), "field");
                const auto type = field->FieldType();
                if (type != RWFieldType::GridGraph && type != RWFieldType::PanelStack) continue;
                domain->Add(field->ID(), errorInfo, status);
                if (status == RWStatus::Failed) RWRaiseError(errorInfo);
            }
        }
    }
    return domain;
}

// ---- Property changes by id ----

void CRWFieldSelector::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
#define RW_SELECTOR_CASE(Type, Name, Id, Rule) \
    case Id: Set##Name(As<Type>(value)); break;
        RW_SELECTOR_PROPERTIES(RW_SELECTOR_CASE)
#undef RW_SELECTOR_CASE
        case kTargets: SetSelectorTargetIDs(value.ToString()); break;
        // An id without a case is ignored without an error.
        default: break;
    }
}

void CRWFieldSelector::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t) {
    const auto font = RWGetPropertySet(format, "FormattingFont");
    if (!font) throw RWError::MissingObject("font of the format");
    // The shorter of the two lengths wins: a set with more than eight properties has the extra
    // ones ignored, and one with fewer leaves the remaining font values as they are.
    const int32_t count = std::min<int32_t>(font->Count(), static_cast<int32_t>(std::size(kFontByPosition)));
    for (int32_t position = 1; position <= count; ++position) {
        // Positions in the set count from 1 and the array from 0: position 1 goes to property 37,
        // position 8 to 35. Each value passes through ChangeKindProperty, so the effects of an
        // ordinary let apply.
        ChangeKindProperty(kFontByPosition[position - 1], RWRequire(font->Item(position), "font value")->Value());
    }
}

// Only the font group, by the masks; the record's other values are the field store's to read.
std::vector<std::pair<int32_t, Variant>> CRWFieldSelector::ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                                           int32_t except) {
    std::vector<std::pair<int32_t, Variant>> values;
    kindvalues::ConvertStyleRows(element, kindvalues::kFontRows, what, except, values);
    // Appends to the same list, so the vertical alignment follows the font values.
    kindvalues::ConvertStyleRows(element, kVerticalAlignmentRow, what, except, values);
    return values;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldSelector::MakeFace() {
    return std::make_shared<CRWFieldSelectorFace>(std::static_pointer_cast<CRWFieldSelector>(Self()));
}

}  // namespace rw
