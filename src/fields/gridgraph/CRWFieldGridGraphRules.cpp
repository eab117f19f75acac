// The grid/graph's answers about its properties: what applies, what it offers, and what a format
// or a field element gives it.
#include <string>
#include <utility>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/gridgraph/IRWWidgets.h"
#include "fields/simple/RWKindValues.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/server/IServerSession.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

// The tables below also carry some property ids as bare numbers, so a search for the uses of a
// property has to cover both forms.
enum : int32_t {
    kBackStyle = 3,
    kDataSource = 23,
    kGridAreaPercent = 48,
    kGridExportOverflow = 51,
    kGridOverflow = 52,
    kGridPosition = 53,
    kHeightMode = 58,
    kLinked = 78,
    kSecondaryDataProviders = 122,
    kTransitionDuration = 188,
    kTransitionType = 189,
    kWidgetID = 212,
    kWidthMode = 215,
    kWindowState = 216,
};

// The `what` of a full load. ConvertKindXML answers any other value with an empty list.
constexpr int32_t kEverything = -1;
// The catalogue group asked for both the count and the items when the widget choices are listed.
constexpr int32_t kGridGraphWidgets = 0;
constexpr int32_t kNoWidgetCaption = 10829;

// The transition effects offered, in the order the host shows them.
constexpr int32_t kTransitionTypes[] = {0, 1, 4, 10, 3, 2, 5, 6, 8, 9, 7, 11};

// How the display mode narrows a property: the modes in which it applies.
struct DisplayModeRule {
    int32_t propertyId;
    bool grid;   // mode 0
    bool graph;  // mode 1
    bool both;   // mode 2
};

// A property without a row here is not narrowed by the display mode. For example, kGridAreaPercent
// is refused in modes 0 and 1 and applies in mode 2, while kGridOverflow applies in 0 and 2.
constexpr DisplayModeRule kDisplayModeRules[] = {
    {kHeightMode, true, false, false},        {kWidthMode, true, false, false},
    {kGridAreaPercent, false, false, true},   {kGridPosition, false, false, true},
    {kGridExportOverflow, true, false, true}, {kGridOverflow, true, false, true},
};

// A value a format gives the grid/graph: (set, value, property, how it is read).
enum class FormatValue { AsIs, TransitionDuration, TransitionType };
struct FormatRow {
    const char* set;
    const char* name;
    int32_t propertyId;
    FormatValue value;
};

// Rows are applied from top to bottom. AsIs passes on the value found in the set; for the other
// two kinds that value only shows that the property is present.
constexpr FormatRow kFormatRows[] = {
    {"FormattingCrosstab", "GridAreaPercent", kGridAreaPercent, FormatValue::AsIs},
    {"FormattingCrosstab", "ExportOverflowMode", kGridExportOverflow, FormatValue::AsIs},
    {"FormattingCrosstab", "OverflowMode", kGridOverflow, FormatValue::AsIs},
    {"FormattingCrosstab", "GridPosition", kGridPosition, FormatValue::AsIs},
    {"FormattingCrosstab", "Prefetch", 54, FormatValue::AsIs},
    {"FormattingTransitions", "Duration", kTransitionDuration, FormatValue::TransitionDuration},
    {"FormattingTransitions", "Transition", kTransitionType, FormatValue::TransitionType},
    {"FormattingView", "ShowTitleBar", 142, FormatValue::AsIs},
    {"FormattingView", "Title", 148, FormatValue::AsIs},
    {"FormattingView", "WindowState", kWindowState, FormatValue::AsIs},
    {"FormattingWidget", "NonFlashRender", 213, FormatValue::AsIs},
};

using kindvalues::Conversion;
// The attributes of "eS" a full load reads after the data source, in reading order; an absent one
// stands for its default. None of them is read by any other load.
constexpr kindvalues::StyleRow kStyleRows[] = {
    {"aGA", kGridAreaPercent, Conversion::Long, false, "50"},
    {"aGD", 50, Conversion::Long, false, "0"},
    {"aGEO", kGridExportOverflow, Conversion::Long, false, "0"},
    {"aGO", kGridOverflow, Conversion::Long, false, "0"},
    {"aGP", kGridPosition, Conversion::Long, false, "1"},
    {"aGPF", 54, Conversion::Boolean, false, "False"},
    {"aLd", kLinked, Conversion::Boolean, false, "False"},
    {"aSDP", kSecondaryDataProviders, Conversion::String, false, ""},
    {"aSTB", 142, Conversion::Boolean, false, "False"},
    {"aTi", 148, Conversion::String, false, ""},
    {"aWS", kWindowState, Conversion::Long, false, "0"},
};

}  // namespace

// The first check that decides wins: a refusal by the base class, then the display mode table,
// then the switch. A property with a row in the table never reaches the switch, so a further
// condition for one would have to go before or into the loop.
bool CRWFieldGridGraph::Supports(int32_t propertyId) {
    if (!CRWFieldKind::Supports(propertyId)) return false;
    for (const DisplayModeRule& rule : kDisplayModeRules) {
        if (rule.propertyId != propertyId) continue;
        switch (GridDisplayMode()) {
            case 0: return rule.grid;
            case 1: return rule.graph;
            case 2: return rule.both;
            // A display mode outside 0 to 2 refuses the property.
            default: return false;
        }
    }
    switch (propertyId) {
        // Refused in every state, although a full load still reads the "aLd" attribute for it.
        case kLinked: return false;
        case kSecondaryDataProviders: {
            // A document without a widget catalogue gives a plain no here, whereas listing the
            // widget choices requires the catalogue.
            const auto widgets = Document().Widgets();
            return widgets && widgets->SupportsSecondaryProviders();
        }
        case kTransitionDuration:
        // Transitions apply only while the widget index is 0, the entry listed as no widget.
        case kTransitionType: return WidgetID() == 0;
        default: return true;
    }
}

// Choices are appended to what `collection` already holds, and a property without a case adds
// none. Since entries go in one by one, a failure partway leaves the earlier ones in place.
void CRWFieldGridGraph::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    ReportAndSwallow(ClassName(), "QuerySupportedValues", 0, [&] {
        switch (propertyId) {
            case kBackStyle: CRWFieldKind::QuerySupportedValues(propertyId, collection); break;
            case kHeightMode:
            case kWidthMode:
                AddLongs(collection, {0});
                // Mode 2 is offered only while both prefetch and the title bar are off; with
                // either on, the list is just 0.
                if (!GridPrefetch() && !ShowTitleBar()) AddLongs(collection, {2});
                break;
            case kTransitionType:
                for (const int32_t code : kTransitionTypes) collection.emplace_back(code);
                break;
            case kWidgetID: {
                // Each widget choice is text of the form index*title. Index 0 is no widget and the
                // catalogue counts from 1, so two widgets give three entries, starting with 0*, 1*
                // and 2*.
                collection.emplace_back("0*" + RWRuntime::Current()->MessageService()->GetString(kNoWidgetCaption));
                const auto widgets = RWRequire(Document().Widgets(), "widget catalogue");
                for (int32_t i = 1; i <= widgets->Count(kGridGraphWidgets); ++i) {
                    collection.emplace_back(std::to_string(i) + "*" + widgets->Item(kGridGraphWidgets, i)->Title());
                }
                break;
            }
            default: break;
        }
        return 0;
    });
}

// Mode 0 sets the widget and then applies the table rows, mode 1 applies the rows alone, and any
// other mode changes nothing.
void CRWFieldGridGraph::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    if (mode == 0) SetWidgetID(RWLoadWidgetIndex(Document(), format));
    if (mode != 0 && mode != 1) return;
    for (const FormatRow& row : kFormatRows) {
        Variant value;
        // A property the format does not hold is skipped, so the grid/graph keeps its present
        // value.
        if (!RWGetPropertyValue(RWGetPropertySet(format, row.set), row.name, value)) continue;
        // The value just read is dropped, and the loader works it out from the whole format
        // instead.
        if (row.value == FormatValue::TransitionDuration) value = Variant(RWLoadTransitionDuration(format));
        if (row.value == FormatValue::TransitionType) value = Variant(RWLoadTransitionType(format));
        ChangeKindProperty(row.propertyId, value);
    }
}

// Gathers pairs of property and value, the data source first, and sets nothing on the grid/graph
// itself. Without an "eS" element the list stays empty, so the defaults of the style rows are not
// supplied either.
std::vector<std::pair<int32_t, Variant>> CRWFieldGridGraph::ConvertKindXML(const XMLDOMElement& element,
                                                                            int32_t what, int32_t except) {
    std::vector<std::pair<int32_t, Variant>> values;
    if (what != kEverything) return values;
    const XMLDOMElement style = element.FirstElementByTagName("eS");
    if (style.IsNull()) return values;
    // A missing or empty "aDS" adds no data source entry at all, rather than an empty one. Only a
    // report ID that is present needs the server session, so an element without one can be read
    // with no session.
    if (const auto report = style.GetAttribute("aDS"); report && !report->empty()) {
        const auto session = RWRequire(Document().VKBSession(), "server session");
        const auto found = RWRequire(session->ObjectSource(), "object source")
                               ->FindObject(*report, server::kTypeReport, 0, nullptr, 0, 0);
        const Variant source{UnknownPtr(found)};
        values.emplace_back(kDataSource, source);
    }
    kindvalues::ConvertStyleRows(element, kStyleRows, what, except, values);
    return values;
}

}  // namespace rw
