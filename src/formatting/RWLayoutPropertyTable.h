#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "properties/RWPropertyKind.h"
#include "properties/modRWPropSets.h"

// A layout's own properties as constant data: what each property is, where it is kept on the
// server, how it is written into the "eP" element and how a change of it is tracked. The class
// CRWLayoutProperties is driven by this table; a fix is one row.
namespace rw::layoutprops {

// The kind of value a property holds; a layout has no style property.
using Kind = RWPropertyKind;

// The server property sets that keep a layout's page setup; None for a property kept elsewhere
// or not at all.
enum class Set : uint8_t { None, Border, Pattern, Page, General, Size };

struct SetRow {
    Set set;
    std::string_view identifier;
};

inline constexpr SetRow kSets[] = {
    {Set::Border, propset::BorderId}, {Set::Pattern, propset::PatternsId}, {Set::Page, propset::PageSetupId},
    {Set::General, propset::DocumentId}, {Set::Size, propset::SizeId},
};

constexpr std::string_view SetIdentifier(Set set) {
    for (const SetRow& row : kSets)
        if (row.set == set) return row.identifier;
    return {};
}

// How the "eP" attribute is written: left out at its default, always, or never.
enum class Xml : uint8_t { Default, Always, None };

// What a change does besides storing: notify then log, log then notify, or a rule of its own.
enum class Change : uint8_t { NotifyUndo, UndoNotify, Special };

inline constexpr int32_t kNoId = -1;

// One row per property in the order of their ids, which is also the order of the attributes of
// "eP". Columns: id, member, kind, value after Initialize, server set, number and the default a
// read substitutes for an empty value (and a write stores as empty), XML attribute, how it is
// written and its default, change behaviour.
// clang-format off
#define RW_LAYOUT_PROPERTY_TABLE(ROW) \
    /*  id   member                     kind     initial   set      no  server    XML     written  XML default change */ \
    ROW(2,   BackColor,                 Long,    0,        Pattern, 1,  16777215, "aBC",  Default, 16777215, NotifyUndo) \
    ROW(11,  BorderBottomColor,         Long,    0,        Border,  11, 0,        "aBBC", Default, 0,        UndoNotify) \
    ROW(12,  BorderBottomStyle,         Long,    0,        Border,  5,  1,        "aBBS", Default, 0,        UndoNotify) \
    ROW(13,  BorderLeftColor,           Long,    0,        Border,  10, 0,        "aBLC", Default, 0,        UndoNotify) \
    ROW(14,  BorderLeftStyle,           Long,    0,        Border,  4,  1,        "aBLS", Default, 0,        UndoNotify) \
    ROW(15,  BorderRightColor,          Long,    0,        Border,  12, 0,        "aBRC", Default, 0,        UndoNotify) \
    ROW(16,  BorderRightStyle,          Long,    0,        Border,  6,  1,        "aBRS", Default, 0,        UndoNotify) \
    ROW(17,  BorderTopColor,            Long,    0,        Border,  9,  0,        "aBTC", Default, 0,        UndoNotify) \
    ROW(18,  BorderTopStyle,            Long,    0,        Border,  3,  1,        "aBTS", Default, 0,        UndoNotify) \
    ROW(80,  MarginBottom,              Double,  0,        Page,    6,  0.75,     "aMB",  Default, 1.0,      NotifyUndo) \
    ROW(81,  MarginLeft,                Double,  0,        Page,    7,  0.75,     "aML",  Default, 1.0,      NotifyUndo) \
    ROW(82,  MarginRight,               Double,  0,        Page,    8,  0.75,     "aMR",  Default, 1.0,      NotifyUndo) \
    ROW(83,  MarginTop,                 Double,  0,        Page,    5,  0.75,     "aMT",  Default, 1.0,      NotifyUndo) \
    ROW(87,  Name,                      Text,    0,        None,    0,  0,        "aN",   Always,  0,        Special) \
    ROW(96,  Orientation,               Long,    0,        Page,    3,  0,        "aOr",  Default, 0,        NotifyUndo) \
    ROW(103, PageHeight,                Double,  0,        Page,    1,  11,       "aPH",  Always,  0,        NotifyUndo) \
    ROW(104, PageWidth,                 Double,  0,        Page,    2,  8.5,      "aPW",  Always,  0,        NotifyUndo) \
    ROW(105, PaperType,                 Long,    0,        Page,    4,  1,        "aPTy", Always,  0,        NotifyUndo) \
    ROW(117, ScalePageHeaderFooter,     Boolean, 0,        Page,    18, 0,        "aSHF", Default, 0,        NotifyUndo) \
    ROW(118, ScalePagesTall,            Long,    0,        Page,    12, 1,        "aSPT", Default, 1,        NotifyUndo) \
    ROW(119, ScalePagesWide,            Long,    0,        Page,    11, 1,        "aSPW", Default, 1,        NotifyUndo) \
    ROW(120, ScalePercentage,           Double,  0,        Page,    10, 100,      "aSP",  Default, 100,      NotifyUndo) \
    ROW(121, Scaling,                   Long,    0,        Page,    9,  0,        "aSc",  Default, 0,        NotifyUndo) \
    ROW(123, SectionHorizontalOverflow, Long,    0,        Page,    17, 0,        "aSH",  Default, 0,        UndoNotify) \
    ROW(144, TabBackcolor,              Long,    16777215, None,    0,  0,        "aTBC", Default, 16777215, Special) \
    ROW(145, TabBackstyle,              Long,    1,        None,    0,  0,        "aTBS", Default, 1,        NotifyUndo) \
    ROW(192, UseMasterPageHeaderFooter, Boolean, 1,        None,    0,  0,        "aUMP", Default, 1,        Special) \
    ROW(214, Width,                     Double,  0,        None,    0,  0,        "aW",   Default, 0,        Special) \
    ROW(218, ZoomFactor,                Double,  0,        General, 1,  1,        "aZF",  Default, 1.0,      Special) \
    ROW(-1,  RequiredWidth,             Double,  0,        Size,    1,  0,        "",     None,    0,        Special)
// clang-format on

#define RW_LAYOUT_TYPE_Boolean bool
#define RW_LAYOUT_TYPE_Long int32_t
#define RW_LAYOUT_TYPE_Double double
#define RW_LAYOUT_TYPE_Text std::string

// The rows by member name: Row::MarginTop is the row of MarginTop.
#define RW_LAYOUT_ROW_NAME(id, Member, ...) Member,
enum class Row : uint8_t { RW_LAYOUT_PROPERTY_TABLE(RW_LAYOUT_ROW_NAME) Count };
#undef RW_LAYOUT_ROW_NAME

inline constexpr std::size_t kRowCount = static_cast<std::size_t>(Row::Count);

struct PropertyRow {
    int32_t id;
    std::string_view member;
    Kind kind;
    double initial;
    Set set;
    int32_t number;
    double serverDefault;
    std::string_view xmlName;
    Xml xml;
    double xmlDefault;
    Change change;
};

#define RW_LAYOUT_ROW(id, Member, kind, initial, set, number, serverDefault, xmlName, xml, xmlDefault, change) \
    PropertyRow{id, #Member, Kind::kind, initial, Set::set, number, serverDefault, xmlName, Xml::xml, xmlDefault,  \
                Change::change},
inline constexpr std::array<PropertyRow, kRowCount> kProperties{{RW_LAYOUT_PROPERTY_TABLE(RW_LAYOUT_ROW)}};
#undef RW_LAYOUT_ROW

constexpr const PropertyRow& RowOf(Row row) { return kProperties[static_cast<std::size_t>(row)]; }

// The row of a property id; Row::Count for an id the layout does not have.
constexpr Row RowOfId(int32_t id) {
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (kProperties[i].id == id && id != kNoId) return Row(i);
    return Row::Count;
}

// The order in which the page setup is read and written: the table's, with the background colour
// after the horizontal overflow. Only rows kept in a set by number take part; the required width
// has rules of its own.
inline constexpr auto kServerOrder = [] {
    std::array<Row, kRowCount> order{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const Row row = Row(i);
        if (row == Row::BackColor || row == Row::RequiredWidth || kProperties[i].set == Set::None) continue;
        order[n++] = row;
        if (row == Row::SectionHorizontalOverflow) order[n++] = Row::BackColor;
    }
    for (; n < kRowCount; ++n) order[n] = Row::Count;
    return order;
}();

// Border weights subtracted from the page width, in points of 1/72 inch, by border style.
struct BorderWeight {
    int32_t firstStyle;
    int32_t lastStyle;
    double points;
};
inline constexpr BorderWeight kBorderWeights[] = {
    {1, 4, 1.0}, {5, 5, 1.5}, {6, 6, 2.0}, {7, 7, 0.5},
};
inline constexpr double kPointsPerInch = 72.0;

constexpr double BorderWeightInches(int32_t style) {
    for (const BorderWeight& weight : kBorderWeights)
        if (style >= weight.firstStyle && style <= weight.lastStyle) return weight.points / kPointsPerInch;
    return 0.0;
}

static_assert(kRowCount == 30);
static_assert(RowOfId(123) == Row::SectionHorizontalOverflow && RowOfId(kNoId) == Row::Count);

}  // namespace rw::layoutprops
