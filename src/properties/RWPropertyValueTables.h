/*
 * Builds, at compile time, lookup tables that turn a property id into a function reading that
 * property from a document, subsection or field as a Variant. Row macros name a class, a value
 * kind and a getter, and instantiate Box, which checks the kind and boxes the answer. ValueTable
 * then spreads the rows over an array indexed by id, so a reader calls Find and, when the result
 * is not null, calls it with the object. Common field properties sit in one table and the rest in
 * a table per field kind, so reading a field may take two lookups. The static assertions at the
 * end compare the tables with the applicability tables, so the two must be changed together.
 */
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "fields/IRWField.h"
#include "fields/gridgraph/CRWFieldGridGraph.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/IRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "fields/simple/CRWFieldHTML.h"
#include "fields/simple/CRWFieldImage.h"
#include "fields/simple/CRWFieldLine.h"
#include "fields/simple/CRWFieldShape.h"
#include "fields/simple/CRWFieldText.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWSubsection.h"
#include "properties/RWPropertyTables.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

// Which getter answers which property id for the value readers of modRWProperties, one row per
// id in the order and with the kind of value the readers' lists give. A row's kind must be the
// type its getter answers, and each table must answer exactly the ids the applicability tables
// admit for its object; both are checked when the library is compiled.

namespace rw::propertyvalues {

using Boolean = bool;
using Integer = int32_t;
using Double = double;
using String = std::string;
using Object = std::shared_ptr<IServerObject>;

// A plain function pointer rather than std::function, so that a table of them can be a constant
// expression. The object is taken by non-const reference, so getters that are not const can be
// used too.
template <class Class>
using Reader = Variant (*)(Class&);

// One id paired with its reader. The value kind is not kept here: Box checks it when the row is
// instantiated, and afterwards only the Variant carries it.
template <class Class>
struct ValueRow {
    RWPropertyID id;
    Reader<Class> read;
};

// The getter's answer boxed as the row's kind.
template <class Kind, auto Getter, class Class>
Variant Box(Class& object) {
    // The comparison is exact. A getter that returns an enum, a narrower integer or a const
    // std::string& does not match Integer or String and stops the build, instead of being
    // converted silently.
    static_assert(std::is_same_v<decltype((object.*Getter)()), Kind>,
                  "the getter answers another kind of value than its row says");
    // Objects need their own branch because the shared pointer is first wrapped in UnknownPtr,
    // which selects how Variant holds it. The branch is chosen per instantiation, so the one not
    // taken is discarded. The GridAutoStyle row is the one that uses Object.
    if constexpr (std::is_same_v<Kind, Object>) {
        return Variant(UnknownPtr((object.*Getter)()));
    } else {
        return Variant((object.*Getter)());
    }
}

// A selector's targets are an object; the value shown for them is the targets' names.
inline Variant SelectorTargetsText(IRWFieldSelector& selector) {
    // This reader is put into its row directly and does not go through Box, so no assertion checks
    // its kind. The text comes from the targets object, not from a getter of the selector itself.
    const auto targets = selector.SelectorTargets();
    // A selector without a targets object raises an error here rather than answering an empty
    // text, so a caller can tell missing targets from targets that have no names.
    if (!targets) throw RWError::MissingObject("selector targets");
    return Variant(targets->Text());
}

// The rows of one reader, indexed by id.
template <class Class>
class ValueTable {
public:
    // Leaves all readers null and all flags false, so Find answers null for any id. kPanelValues
    // is built this way.
    constexpr ValueTable() = default;
    // Takes the row array by reference so that N is deduced and the loop knows its length. The
    // constructor is not explicit and runs during compilation for the tables below.
    template <size_t N>
    constexpr ValueTable(const ValueRow<Class> (&rows)[N]) {
        // Row order does not matter, since each row is stored at its own id. Two rows with the
        // same id would leave only the later one, without a message here; the row counts and the
        // Answers checks below expose that together. An id outside the array is no constant
        // expression, so it stops the build of a constexpr table.
        for (const ValueRow<Class>& row : rows) {
            readers_[PropNumber(row.id)] = row.read;
            answered_[PropNumber(row.id)] = true;
        }
    }
    // Null for an id the reader does not answer, inside or outside 0-219.
    constexpr Reader<Class> Find(int32_t id) const {
        // The range test must come before the indexing, because callers may pass any number,
        // negative ones included. A caller has to test the result for null before calling it.
        return id >= 0 && id < kPropertyCount ? readers_[id] : nullptr;
    }
    // Whether the table answers exactly `ids`.
    constexpr bool Answers(const std::array<bool, kPropertyCount>& ids) const {
        // Compares whole arrays, so a missing row and a surplus row both make it false.
        return answered_ == ids;
    }

private:
    // The braces value-initialise the array, which makes the entries without a row null; Find
    // relies on that.
    std::array<Reader<Class>, kPropertyCount> readers_{};
    // Kept apart from the readers, since comparing a function's address with null is no
    // constant expression where the sanitizers instrument it.
    std::array<bool, kPropertyCount> answered_{};
};

// A row whose getter has the property's name, and one whose getter is named otherwise.
#define RW_VALUE(Class, Kind, Name) RW_VALUE_OF(Class, Kind, Name, Name)
// For rows whose property id and getter differ in name, such as DefaultGridStyle read through
// DefaultGridStyleID. Taking the getter's address as a template argument gives each row its own
// Box function, and works for getters inherited from a base class as well. It adds no trailing
// comma, so a direct use in a list must write one.
#define RW_VALUE_OF(Class, Kind, Id, Getter) \
    ::rw::propertyvalues::ValueRow<Class>{RWPropertyID::Id, &Box<Kind, &Class::Getter, Class>}

// Groups of properties several classes answer alike (their shared declarations).
#define RW_BORDER_VALUES(ROW)                                                                   \
    ROW(Integer, BorderBottomColor) ROW(Integer, BorderBottomStyle) ROW(Integer, BorderLeftColor) \
    ROW(Integer, BorderLeftStyle) ROW(Integer, BorderRightColor) ROW(Integer, BorderRightStyle)   \
    ROW(Integer, BorderTopColor) ROW(Integer, BorderTopStyle)
// ROW is the name of another macro, which the group applies to its entries: with HTML,
// ROW(Integer, FontSize) becomes HTML(Integer, FontSize) and so a row for CRWFieldHTML. The group
// adds nine rows wherever it is used, which the row counts below include.
#define RW_FONT_VALUES(ROW)                                                                     \
    ROW(Boolean, FontBold) ROW(Boolean, FontItalic) ROW(Boolean, FontStrikethru)                  \
    ROW(Boolean, FontUnderline) ROW(Integer, FontCharset) ROW(Integer, FontSize)                  \
    ROW(Integer, ForeColor) ROW(Integer, HorizontalAlignment) ROW(String, FontName)
// Adds 27 rows, used by the grid/graph and the panel stack. A property added here enters both
// tables, so both classes need the getter and both row counts change.
#define RW_TITLE_BAR_VALUES(ROW)                                                                \
    ROW(Boolean, ShowTitleBar) ROW(Boolean, TitleFontBold) ROW(Boolean, TitleFontItalic)          \
    ROW(Boolean, TitleFontStrikethru) ROW(Boolean, TitleFontUnderline)                            \
    ROW(Integer, TitleBackColor) ROW(Integer, TitleBackStyle) ROW(Integer, TitleBorderBottomColor) \
    ROW(Integer, TitleBorderBottomStyle) ROW(Integer, TitleBorderLeftColor)                       \
    ROW(Integer, TitleBorderLeftStyle) ROW(Integer, TitleBorderRightColor)                        \
    ROW(Integer, TitleBorderRightStyle) ROW(Integer, TitleBorderTopColor)                         \
    ROW(Integer, TitleBorderTopStyle) ROW(Integer, TitleFontCharset) ROW(Integer, TitleFontSize)  \
    ROW(Integer, TitleForeColor) ROW(Integer, TitleGradientColor)                                 \
    ROW(Integer, TitleGradientVariant) ROW(Integer, TitleHorizontalAlignment)                     \
    ROW(Integer, TitleVerticalAlignment) ROW(Integer, TransitionDuration)                         \
    ROW(Integer, TransitionType) ROW(Double, TitleHeight) ROW(String, Title)                      \
    ROW(String, TitleFontName)

// clang-format off
#define DOCUMENT(Kind, Name) RW_VALUE(CRWDocumentProperties, Kind, Name),
// The per-table macros such as DOCUMENT end in a comma, which is why entries follow one another
// without separators while the RW_VALUE_OF row carries its own. The border group expands to eight
// more rows through the same macro.
inline constexpr ValueRow<CRWDocumentProperties> kDocumentRows[] = {
    DOCUMENT(Boolean, AllowCondFormattingToggle) DOCUMENT(Boolean, Autosubmit)
    DOCUMENT(Boolean, EmbedFonts) DOCUMENT(Boolean, FullScreenMode) DOCUMENT(Boolean, GraphFormat)
    DOCUMENT(Boolean, GraphQuality) DOCUMENT(Boolean, IncludeBookmarks)
    DOCUMENT(Boolean, PromptUserOnExport) DOCUMENT(Boolean, RemoveNullGroups)
    DOCUMENT(Boolean, ShowBookmarks) DOCUMENT(Boolean, ShowFloatingToolbars)
    DOCUMENT(Boolean, TOCEnabled) DOCUMENT(Boolean, TOCFontBold) DOCUMENT(Boolean, TOCFontItalic)
    DOCUMENT(Boolean, TOCFontStrikeThrough) DOCUMENT(Boolean, TOCFontUnderline)
    DOCUMENT(Boolean, TOCShowTabLeader) DOCUMENT(Boolean, TrimEmptySections)
    DOCUMENT(Boolean, UseOneSheetPerGroup) DOCUMENT(Boolean, UseOneSheetPerLayout)
    DOCUMENT(Boolean, WatermarkFontBold) DOCUMENT(Boolean, WatermarkFontItalic)
    DOCUMENT(Boolean, WatermarkFontStrikethrough) DOCUMENT(Boolean, WatermarkFontUnderline)
    DOCUMENT(Boolean, WatermarkTextAutoFit) DOCUMENT(Boolean, WatermarkTextWashout)
    DOCUMENT(Integer, BackColor) RW_BORDER_VALUES(DOCUMENT)
    DOCUMENT(Integer, DefaultPageByExportMode) DOCUMENT(Integer, DefaultViewMode)
    DOCUMENT(Integer, EnabledViewModes) DOCUMENT(Integer, MobileDataView)
    DOCUMENT(Integer, RulerMode) DOCUMENT(Integer, TOCFontSize) DOCUMENT(Integer, TOCForeColor)
    DOCUMENT(Integer, TOCIndex) DOCUMENT(Integer, WatermarkFontCharset)
    DOCUMENT(Integer, WatermarkFontColor) DOCUMENT(Integer, WatermarkFontSize)
    DOCUMENT(Integer, WatermarkImageScale) DOCUMENT(Integer, WatermarkTextOrientation)
    DOCUMENT(Integer, WatermarkType)
    DOCUMENT(Double, GridX) DOCUMENT(Double, GridY)
    RW_VALUE_OF(CRWDocumentProperties, String, DefaultGridStyle, DefaultGridStyleID),
    DOCUMENT(String, EmbedFontsFamilies) DOCUMENT(String, FilterDetailsFormatting)
    DOCUMENT(String, TOCFontName) DOCUMENT(String, TOCTitle) DOCUMENT(String, WatermarkFontName)
    DOCUMENT(String, WatermarkImage) DOCUMENT(String, WatermarkText)
};
#undef DOCUMENT

#define SUBSECTION(Kind, Name) RW_VALUE(CRWSubsection, Kind, Name),
// One table serves all section kinds. It holds a property as soon as one kind admits it, so
// finding a reader here does not show that the kind at hand has the property.
inline constexpr ValueRow<CRWSubsection> kSubsectionRows[] = {
    SUBSECTION(Boolean, CanGrowHeight) SUBSECTION(Boolean, CanGrowWidth)
    SUBSECTION(Boolean, CanShrinkHeight) SUBSECTION(Boolean, CanShrinkWidth)
    SUBSECTION(Boolean, HideIfEmpty) SUBSECTION(Boolean, KeepTogether)
    SUBSECTION(Boolean, RepeatHorizontally) SUBSECTION(Boolean, RepeatSection)
    SUBSECTION(Boolean, ShowInHTMLViewMode) SUBSECTION(Boolean, Visible)
    SUBSECTION(Integer, BackColor) SUBSECTION(Integer, BackStyle) SUBSECTION(Integer, ForceNewPage)
    SUBSECTION(Integer, GradientColor) SUBSECTION(Integer, GradientVariant)
    SUBSECTION(Double, Height) SUBSECTION(Double, MaxHeight) SUBSECTION(Double, MaxWidth)
    SUBSECTION(Double, Width)
    SUBSECTION(String, Name)
};
#undef SUBSECTION

#define FIELD(Kind, Name) RW_VALUE(IRWField, Kind, Name),
// These readers take the IRWField interface, so they work on a field of any kind without knowing
// its class. An id listed here must stay out of the tables per kind, because OwnFieldIds removes
// the common ids before comparing.
inline constexpr ValueRow<IRWField> kCommonFieldRows[] = {
    FIELD(Boolean, DropShadow) FIELD(Boolean, Visible)
    FIELD(Integer, BackColor) FIELD(Integer, BackStyle) FIELD(Integer, Border3DColorBottom)
    FIELD(Integer, Border3DColorLeft) FIELD(Integer, Border3DColorRight)
    FIELD(Integer, Border3DColorTop) FIELD(Integer, Border3DEffect) FIELD(Integer, Border3DWeight)
    RW_BORDER_VALUES(FIELD)
    FIELD(Integer, DropShadowDepth) FIELD(Integer, GradientColor) FIELD(Integer, GradientVariant)
    FIELD(Integer, HeightMode) FIELD(Integer, LightDirection) FIELD(Integer, WidthMode)
    FIELD(Integer, ZOrder)
    FIELD(Double, Height) FIELD(Double, Left) FIELD(Double, Top) FIELD(Double, Width)
    FIELD(String, Name) FIELD(String, Tooltip)
};
#undef FIELD

#define GRID(Kind, Name) RW_VALUE(CRWFieldGridGraph, Kind, Name),
// GridAutoStyle answers an object, not a number or text, and its getter is called AutoStyle, hence
// the longer row form.
inline constexpr ValueRow<CRWFieldGridGraph> kGridGraphRows[] = {
    RW_TITLE_BAR_VALUES(GRID)
    GRID(Boolean, GridPrefetch) GRID(Boolean, Linked)
    GRID(Integer, GridAreaPercent) GRID(Integer, GridDisplayMode) GRID(Integer, GridExportOverflow)
    GRID(Integer, GridOverflow) GRID(Integer, GridPosition) GRID(Integer, WidgetID)
    GRID(Integer, WidgetNonFlashRendering) GRID(Integer, WindowState)
    GRID(String, DataSourceID) GRID(String, SecondaryDataProviders)
    RW_VALUE_OF(CRWFieldGridGraph, Object, GridAutoStyle, AutoStyle),
};
#undef GRID

#define HTML(Kind, Name) RW_VALUE(CRWFieldHTML, Kind, Name),
inline constexpr ValueRow<CRWFieldHTML> kHTMLRows[] = {
    RW_FONT_VALUES(HTML)
    HTML(Integer, HTMLType)
    HTML(String, HTMLText) HTML(String, URL)
};
#undef HTML

#define IMAGE(Kind, Name) RW_VALUE(CRWFieldImage, Kind, Name),
inline constexpr ValueRow<CRWFieldImage> kImageRows[] = {
    IMAGE(Boolean, IsHyperlink) IMAGE(Boolean, LockAspectRatio) IMAGE(Boolean, OpenInNewWindow)
    IMAGE(String, Hyperlink) IMAGE(String, Hyperlinks) IMAGE(String, ImageSource)
};
#undef IMAGE

#define LINE(Kind, Name) RW_VALUE(CRWFieldLine, Kind, Name),
// LineColor, LineStyle and LineWeight also occur in the shape table. That is no conflict, since
// the tables are separate and their readers take different classes.
inline constexpr ValueRow<CRWFieldLine> kLineRows[] = {
    LINE(Integer, LineColor) LINE(Integer, LineLengthMode) LINE(Integer, LineOrientation)
    LINE(Integer, LineStyle) LINE(Integer, LineWeight)
    LINE(Double, LineLength)
};
#undef LINE

#define STACK(Kind, Name) RW_VALUE(CRWFieldPanelStack, Kind, Name),
inline constexpr ValueRow<CRWFieldPanelStack> kPanelStackRows[] = {
    RW_TITLE_BAR_VALUES(STACK)
    STACK(Boolean, RoundedCorners) STACK(Boolean, RoundedCornersOnTopOnly)
    STACK(Integer, RoundedCornerRadius) STACK(Integer, TitleBarDisplay)
};
#undef STACK

#define SELECTOR(Kind, Name) RW_VALUE(IRWFieldSelector, Kind, Name),
// Written against the selector interface rather than a concrete class. SelectorTargets is the one
// row that names its function itself, because its value is derived from an object instead of being
// a getter's direct answer.
inline constexpr ValueRow<IRWFieldSelector> kSelectorRows[] = {
    RW_FONT_VALUES(SELECTOR)
    SELECTOR(Boolean, SelectorHoverAction) SELECTOR(Boolean, SelectorItemWidthMode)
    SELECTOR(Boolean, SelectorMultiselect) SELECTOR(Boolean, SelectorShowOptionAll)
    SELECTOR(Boolean, SelectorUseDesiredElement)
    SELECTOR(Integer, SelectorActionType) SELECTOR(Integer, SelectorDHTMLStyle)
    SELECTOR(Integer, SelectorFlashStyle) SELECTOR(Integer, SelectorItemSpacing)
    SELECTOR(Integer, SelectorOrientation) SELECTOR(Integer, VerticalAlignment)
    SELECTOR(String, SelectorAliasForAll) SELECTOR(String, SelectorSourceID)
    ValueRow<IRWFieldSelector>{RWPropertyID::SelectorTargets, &SelectorTargetsText},  // String
};
#undef SELECTOR

#define SHAPE(Kind, Name) RW_VALUE(CRWFieldShape, Kind, Name),
inline constexpr ValueRow<CRWFieldShape> kShapeRows[] = {
    SHAPE(Boolean, RoundedCornersOnTopOnly)
    SHAPE(Integer, LineColor) SHAPE(Integer, LineStyle) SHAPE(Integer, LineWeight)
    SHAPE(Integer, RoundedCornerRadius)
};
#undef SHAPE

#define TEXT(Kind, Name) RW_VALUE(CRWFieldText, Kind, Name),
inline constexpr ValueRow<CRWFieldText> kTextRows[] = {
    RW_FONT_VALUES(TEXT)
    TEXT(Boolean, IsHyperlink) TEXT(Boolean, NFThousandSeparator) TEXT(Boolean, OpenInNewWindow)
    TEXT(Boolean, WordWrap)
    TEXT(Integer, NFCategory) TEXT(Integer, NFCurrencyPosition) TEXT(Integer, NFDecimalPlaces)
    TEXT(Integer, NFNegativeNumbers)
    TEXT(Double, PaddingBottom) TEXT(Double, PaddingLeft) TEXT(Double, PaddingRight)
    TEXT(Double, PaddingTop)
    TEXT(String, FilterDetailsFormatting) TEXT(String, Hyperlink) TEXT(String, Hyperlinks)
    TEXT(String, NFCurrencySymbol) TEXT(String, NFFormat) TEXT(String, Text)
    TEXT(String, TextDirection)
};
#undef TEXT
// clang-format on

#undef RW_TITLE_BAR_VALUES
#undef RW_FONT_VALUES
#undef RW_BORDER_VALUES
#undef RW_VALUE_OF
#undef RW_VALUE

// Being constexpr, the tables are filled by the compiler and need no start-up code, so there is no
// initialisation order to respect. Being inline, they are one object each, however many sources
// include the header.
inline constexpr ValueTable<CRWDocumentProperties> kDocumentValues{kDocumentRows};
inline constexpr ValueTable<CRWSubsection> kSubsectionValues{kSubsectionRows};
inline constexpr ValueTable<IRWField> kCommonFieldValues{kCommonFieldRows};
inline constexpr ValueTable<CRWFieldGridGraph> kGridGraphValues{kGridGraphRows};
inline constexpr ValueTable<CRWFieldHTML> kHTMLValues{kHTMLRows};
inline constexpr ValueTable<CRWFieldImage> kImageValues{kImageRows};
inline constexpr ValueTable<CRWFieldLine> kLineValues{kLineRows};
inline constexpr ValueTable<CRWFieldPanel> kPanelValues{};  // a panel has only common properties
inline constexpr ValueTable<CRWFieldPanelStack> kPanelStackValues{kPanelStackRows};
inline constexpr ValueTable<IRWFieldSelector> kSelectorValues{kSelectorRows};
inline constexpr ValueTable<CRWFieldShape> kShapeValues{kShapeRows};
inline constexpr ValueTable<CRWFieldText> kTextValues{kTextRows};

// ---- Compile-time checks against the applicability tables ----

using IdSet = std::array<bool, kPropertyCount>;

// Turns a list of ids into flags of the same shape as ValueTable keeps, so the two can be compared
// directly. An id listed twice just sets its flag again.
constexpr IdSet IdsIn(const propertytables::IdList& ids) {
    IdSet set{};
    ids.ForEach([&](int32_t id) { set[id] = true; });
    return set;
}

// Every id some row of `rows` gives to a kind in `kinds`.
template <size_t N>
constexpr IdSet IdsOfKinds(const propertytables::KindRow (&rows)[N],
                           propertytables::KindSet kinds) {
    IdSet set{};
    for (const propertytables::KindRow& row : rows) {
        // The kinds are bit masks, so a row counts when it shares at least one bit with `kinds`.
        // The result is a union: with several kinds given, an id that only one of them has is
        // still included.
        if ((row.kinds & kinds) != 0) row.ids.ForEach([&](int32_t id) { set[id] = true; });
    }
    return set;
}

// The ids a kind's own reader answers: those the field-kind table gives it that are not common.
constexpr IdSet OwnFieldIds(RWFieldType kind) {
    // Starts from what the table gives this one kind, common properties included where its rows
    // list them.
    IdSet set = IdsOfKinds(propertytables::kFieldKindRows, propertytables::KindsOf(kind));
    const IdSet common = IdsIn(propertytables::kCommonFieldProperties);
    // Keeps an id only if the kind has it and it is not common. An id that is in both sets becomes
    // false here, because kCommonFieldValues already answers it.
    for (int32_t id = 0; id < kPropertyCount; ++id) set[id] = set[id] && !common[id];
    return set;
}

// One row per id, as many as the readers' lists hold.
static_assert(std::size(kDocumentRows) == 59 && std::size(kSubsectionRows) == 20 &&
              std::size(kCommonFieldRows) == 31);
// The totals include the shared groups: grid/graph 27 + 13 = 40, HTML 9 + 3 = 12, panel stack 27 +
// 4 = 31, selector 9 + 14 = 23, text 9 + 19 = 28. A repeated row raises the count even though the
// finished table would look the same, so this catches what Answers cannot see.
static_assert(std::size(kGridGraphRows) == 40 && std::size(kHTMLRows) == 12 &&
              std::size(kImageRows) == 6 && std::size(kLineRows) == 6 &&
              std::size(kPanelStackRows) == 31 && std::size(kSelectorRows) == 23 &&
              std::size(kShapeRows) == 5 && std::size(kTextRows) == 28);

static_assert(kDocumentValues.Answers(IdsIn(propertytables::kDocumentProperties)));
// Compared with the union over all section kinds, which matches a single table for all of them.
static_assert(kSubsectionValues.Answers(
    IdsOfKinds(propertytables::kSectionKindRows, propertytables::kAllSections)));
static_assert(kCommonFieldValues.Answers(IdsIn(propertytables::kCommonFieldProperties)));
static_assert(kGridGraphValues.Answers(OwnFieldIds(RWFieldType::GridGraph)));
static_assert(kHTMLValues.Answers(OwnFieldIds(RWFieldType::HTML)));
static_assert(kImageValues.Answers(OwnFieldIds(RWFieldType::Image)));
static_assert(kLineValues.Answers(OwnFieldIds(RWFieldType::Line)));
// The table is empty, so this holds only while the field-kind table gives panels nothing beyond
// the common properties. Giving a panel its own property there stops the build until it gets rows.
static_assert(kPanelValues.Answers(OwnFieldIds(RWFieldType::Panel)));
static_assert(kPanelStackValues.Answers(OwnFieldIds(RWFieldType::PanelStack)));
static_assert(kSelectorValues.Answers(OwnFieldIds(RWFieldType::Selector)));
static_assert(kShapeValues.Answers(OwnFieldIds(RWFieldType::Shape)));
static_assert(kTextValues.Answers(OwnFieldIds(RWFieldType::Text)));

}  // namespace rw::propertyvalues
