#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "properties/RWPropertyID.h"
#include "properties/RWPropertyKind.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/Variant.h"

// The document's own properties as constant data: what each property is, how a change of it is
// tracked, where it is kept on the server and how it is written into the "eP" element. The class
// CRWDocumentProperties is driven by these tables; a fix is one row.
namespace rw::docprops {

// The kind of value a property holds.
using Kind = RWPropertyKind;

// How a setter treats a change:
//   NotifyUndo     compares, stores, notifies, then logs an undo record;
//   Undo           compares, stores and logs, without a notification (the document stays clean);
//   Notify         compares, stores and notifies, without an undo record;
//   NotifyAlways   stores and notifies even an equal value, without an undo record;
//   ReadOnly       has no setter.
enum class Change : uint8_t { NotifyUndo, Undo, Notify, NotifyAlways, ReadOnly };

// Where a property is kept: read and written with the server definition; only written; only
// read; set from the user's preferences; or nowhere (in memory only).
enum class Persisted : uint8_t { Server, SavedOnly, LoadedOnly, Preferences, Memory };

// A constant value of a table: a default or an initial value.
struct Literal {
    enum class Type : uint8_t { None, Boolean, Long, Text } type = Type::None;
    int32_t number = 0;
    std::string_view text;

    Variant ToVariant() const {
        switch (type) {
            case Type::Boolean: return Variant(number != 0);
            case Type::Long: return Variant(number);
            case Type::Text: return Variant(text);
            case Type::None: break;
        }
        return Variant();
    }
};

inline constexpr Literal False{Literal::Type::Boolean, 0, {}};
inline constexpr Literal True{Literal::Type::Boolean, 1, {}};
constexpr Literal Long(int32_t number) { return {Literal::Type::Long, number, {}}; }
constexpr Literal Text(std::string_view text) { return {Literal::Type::Text, 0, text}; }
// The XML attribute is written whatever the value.
inline constexpr Literal Always{};

inline constexpr int32_t kNoId = -1;

// One row per property, in the order of the class's own members, which is also the order of the
// attributes of "eP". Columns: property id (-1 for the read-only members that have none), member,
// kind, value after Initialize (texts start empty, a style as none), change behaviour, where it is
// kept, XML attribute ("" when not written) and the attribute's default (a value equal to it is
// left out; Always writes it every time).
// clang-format off
#define RW_DOCUMENT_PROPERTY_TABLE(ROW) \
    /*  id  member                      kind     initial change        kept         XML        XML default */ \
    ROW(0,   AllowCondFormattingToggle, Boolean, 0,  NotifyUndo,   Server,      "aAC",     False) \
    ROW(1,   Autosubmit,                Boolean, 0,  NotifyUndo,   Server,      "aAS",     True) \
    ROW(2,   BackColor,                 Long,    0,  NotifyUndo,   Server,      "aBC",     Long(16777215)) \
    ROW(11,  BorderBottomColor,         Long,    0,  NotifyUndo,   Server,      "aBBC",    Long(0)) \
    ROW(12,  BorderBottomStyle,         Long,    0,  NotifyUndo,   Server,      "aBBS",    Long(0)) \
    ROW(13,  BorderLeftColor,           Long,    0,  NotifyUndo,   Server,      "aBLC",    Long(0)) \
    ROW(14,  BorderLeftStyle,           Long,    0,  NotifyUndo,   Server,      "aBLS",    Long(0)) \
    ROW(15,  BorderRightColor,          Long,    0,  NotifyUndo,   Server,      "aBRC",    Long(0)) \
    ROW(16,  BorderRightStyle,          Long,    0,  NotifyUndo,   Server,      "aBRS",    Long(0)) \
    ROW(17,  BorderTopColor,            Long,    0,  NotifyUndo,   Server,      "aBTC",    Long(0)) \
    ROW(18,  BorderTopStyle,            Long,    0,  NotifyUndo,   Server,      "aBTS",    Long(0)) \
    ROW(-1,  DefaultGridStyleID,        Text,    0,  ReadOnly,     Server,      "aDGID",   Always) \
    ROW(-1,  DefaultGridStyleName,      Text,    0,  ReadOnly,     Memory,      "aDGN",    Always) \
    ROW(24,  DefaultGridStyle,          Style,   0,  NotifyUndo,   Server,      "",        Always) \
    ROW(25,  DefaultPageByExportMode,   Long,    0,  NotifyUndo,   Server,      "aDP",     Long(0)) \
    ROW(26,  DefaultViewMode,           Long,    0,  NotifyUndo,   Server,      "aDVM",    Long(1)) \
    ROW(29,  EmbedFonts,                Boolean, 0,  NotifyUndo,   Server,      "aEF",     False) \
    ROW(30,  EmbedFontsFamilies,        Text,    0,  NotifyUndo,   Server,      "aEFF",    Text("")) \
    ROW(31,  EnabledViewModes,          Long,    0,  NotifyUndo,   Server,      "aEVM",    Long(1)) \
    ROW(33,  FilterDetailsFormatting,   Text,    0,  NotifyUndo,   Memory,      "aFDF",    Text("")) \
    ROW(43,  FullScreenMode,            Boolean, 0,  NotifyUndo,   Server,      "aFSM",    False) \
    ROW(46,  GraphFormat,               Boolean, 0,  NotifyUndo,   Server,      "aGF",     Long(0)) \
    ROW(47,  GraphQuality,              Boolean, 0,  NotifyUndo,   Server,      "aGQ",     Always) \
    ROW(55,  GridX,                     Double,  0,  NotifyUndo,   Preferences, "",        Always) \
    ROW(56,  GridY,                     Double,  0,  NotifyUndo,   Preferences, "",        Always) \
    ROW(67,  IncludeBookmarks,          Boolean, 0,  NotifyUndo,   Server,      "aIB",     True) \
    ROW(86,  MobileDataView,            Long,    0,  NotifyUndo,   Server,      "aMDV",    Long(1)) \
    ROW(106, PromptUserOnExport,        Boolean, 0,  NotifyUndo,   Server,      "aPU",     True) \
    ROW(-1,  DocumentVersion,           Long,    0,  ReadOnly,     LoadedOnly,  "",        Always) \
    ROW(107, RemoveNullGroups,          Boolean, 0,  NotifyUndo,   Server,      "aRNG",    False) \
    ROW(116, RulerMode,                 Long,    0,  Notify,       Preferences, "",        Always) \
    ROW(137, ShowBookmarks,             Boolean, 0,  NotifyUndo,   Server,      "aSB",     True) \
    ROW(138, ShowFloatingToolbars,      Boolean, 1,  NotifyUndo,   Server,      "aSFT",    True) \
    ROW(174, TOCEnabled,                Boolean, 0,  NotifyUndo,   Memory,      "aTOCE",   False) \
    ROW(175, TOCFontBold,               Boolean, 0,  NotifyUndo,   Memory,      "aTOCFB",  False) \
    ROW(177, TOCFontItalic,             Boolean, 0,  NotifyUndo,   Memory,      "aTOCFI",  False) \
    ROW(178, TOCFontName,               Text,    0,  NotifyUndo,   Memory,      "aTOCFN",  Text("Tahoma")) \
    ROW(179, TOCFontSize,               Long,    0,  NotifyUndo,   Memory,      "aTOCFS",  Long(10)) \
    ROW(180, TOCFontStrikeThrough,      Boolean, 0,  NotifyUndo,   Memory,      "aTOCFST", False) \
    ROW(181, TOCFontUnderline,          Boolean, 0,  NotifyUndo,   Memory,      "aTOCFU",  False) \
    ROW(182, TOCForeColor,              Long,    0,  NotifyUndo,   Memory,      "aTOCFC",  Long(0)) \
    ROW(183, TOCIndex,                  Long,    0,  NotifyUndo,   Memory,      "aTOCI",   Long(1)) \
    ROW(184, TOCShowTabLeader,          Boolean, 0,  NotifyUndo,   Memory,      "aTOCTL",  True) \
    ROW(185, TOCTitle,                  Text,    0,  NotifyUndo,   Memory,      "aTOCT",   Text("")) \
    ROW(190, TrimEmptySections,         Boolean, 0,  NotifyUndo,   Server,      "aTES",    Always) \
    ROW(193, UseOneSheetPerGroup,       Boolean, 0,  NotifyUndo,   Memory,      "aUP",     False) \
    ROW(194, UseOneSheetPerLayout,      Boolean, 0,  NotifyUndo,   Memory,      "aUL",     False) \
    ROW(197, WatermarkFontBold,         Boolean, 0,  Undo,         Memory,      "aWmFB",   False) \
    ROW(198, WatermarkFontCharset,      Long,    0,  Undo,         Memory,      "aWmFCh",  Long(0)) \
    ROW(199, WatermarkFontColor,        Long,    0,  Undo,         Memory,      "aWmFCo",  Long(0)) \
    ROW(200, WatermarkFontItalic,       Boolean, 0,  Undo,         Memory,      "aWmFI",   False) \
    ROW(201, WatermarkFontName,         Text,    0,  Undo,         Memory,      "aWmFN",   Text("Tahoma")) \
    ROW(202, WatermarkFontSize,         Long,    0,  Undo,         Memory,      "aWmFSi",  Long(10)) \
    ROW(203, WatermarkFontStrikethrough, Boolean, 0, Undo,         Memory,      "aWmFSt",  False) \
    ROW(204, WatermarkFontUnderline,    Boolean, 0,  Undo,         Memory,      "aWmFU",   False) \
    ROW(205, WatermarkImage,            Text,    0,  Undo,         Memory,      "aWmI",    Text("")) \
    ROW(206, WatermarkImageScale,       Long,    -1, Undo,         Memory,      "aWmIS",   Long(-1)) \
    ROW(207, WatermarkText,             Text,    0,  Undo,         Memory,      "aWmT",    Text("")) \
    ROW(208, WatermarkTextAutoFit,      Boolean, 0,  Undo,         Memory,      "aWmTA",   True) \
    ROW(209, WatermarkTextOrientation,  Long,    0,  Undo,         Memory,      "aWmTO",   Long(0)) \
    ROW(210, WatermarkTextWashout,      Boolean, 0,  Undo,         Memory,      "aWmTW",   True) \
    ROW(211, WatermarkType,             Long,    0,  Undo,         Memory,      "aWmTy",   Long(0)) \
    ROW(214, Width,                     Double,  0,  NotifyAlways, Memory,      "aW",      Long(0))
// clang-format on

// The rows by member name: Row::TOCTitle is the row of TOCTitle.
#define RW_DOCUMENT_ROW_NAME(id, Member, ...) Member,
enum class Row : uint8_t { RW_DOCUMENT_PROPERTY_TABLE(RW_DOCUMENT_ROW_NAME) Count };
#undef RW_DOCUMENT_ROW_NAME

inline constexpr std::size_t kRowCount = static_cast<std::size_t>(Row::Count);

struct PropertyRow {
    int32_t id;
    std::string_view member;
    Kind kind;
    int32_t initial;
    Change change;
    Persisted persisted;
    std::string_view xmlName;
    Literal xmlDefault;
};

#define RW_DOCUMENT_ROW(id, Member, kind, initial, change, kept, xml, xmlDefault) \
    PropertyRow{id, #Member, Kind::kind, initial, Change::change, Persisted::kept, xml, xmlDefault},
inline constexpr std::array<PropertyRow, kRowCount> kProperties{
    {RW_DOCUMENT_PROPERTY_TABLE(RW_DOCUMENT_ROW)}};
#undef RW_DOCUMENT_ROW

constexpr const PropertyRow& RowOf(Row row) { return kProperties[static_cast<std::size_t>(row)]; }

// The row of each property id; Row::Count for an id the document does not have.
inline constexpr std::array<Row, kPropertyCount> kRowOfId = [] {
    std::array<Row, kPropertyCount> rows{};
    rows.fill(Row::Count);
    for (std::size_t i = 0; i < kRowCount; ++i) {
        if (kProperties[i].id != kNoId) rows[static_cast<std::size_t>(kProperties[i].id)] = Row(i);
    }
    return rows;
}();

// The property sets of the definition that keep the document's properties.
enum class Set : uint8_t { Behaviour, Borders, Background, View, Mobile, Engine };

struct SetRow {
    Set set;
    std::string_view identifier;  // a set id, or the name of a set addressed by name
};

inline constexpr SetRow kSets[] = {
    {Set::Behaviour, propset::DocumentId},        {Set::Borders, propset::BorderId},
    {Set::Background, propset::PatternsId},       {Set::View, propset::PageSetupId},
    {Set::Mobile, propset::DocumentSettingId},    {Set::Engine, propset::AnalyticalEngineProperties},
};

// How a stored value becomes the member's value when the document loads.
enum class Load : uint8_t {
    ToLong,
    ToBoolean,
    ToText,
    GraphFormat,   // True unless the code is 0 or 11
    GraphQuality,  // True below 288
    GridStyle,     // the ID of an autostyle
    ViewModes,     // the view-mode step, which reads 27, 28 and the older flag 24 itself
    NotRead,
    ByName,        // a Boolean of the set addressed by name, under the member's own name
};

// What is written when the document saves.
enum class Save : uint8_t {
    Member,
    Version,       // always the current version
    GraphFormat,   // True 10, False 0
    GraphQuality,  // True 96, False 288
    GridStyle,     // the style's ID
    NotWritten,
    ByName,        // through the set addressed by name: the server's own default resets it
};

// One row per stored property: the member (Row::Count for the older documents' view flag), its
// set and number (0 for a property addressed by name), the value a read takes when the property
// is empty, how it is read, what is written and the value written as empty.
struct ServerRow {
    Row member;
    Set set;
    int32_t number;
    Literal loadDefault;
    Load load;
    Save save;
    Literal saveDefault;
};

// clang-format off
inline constexpr ServerRow kServerMapping[] = {
    {Row::DocumentVersion,           Set::Behaviour,  7,  Long(0),        Load::ToLong,       Save::Version,      Long(0)},
    {Row::BorderBottomColor,         Set::Borders,    11, Long(0),        Load::ToLong,       Save::Member,       Long(0)},
    {Row::BorderBottomStyle,         Set::Borders,    5,  Long(1),        Load::ToLong,       Save::Member,       Long(1)},
    {Row::BorderLeftColor,           Set::Borders,    10, Long(0),        Load::ToLong,       Save::Member,       Long(0)},
    {Row::BorderLeftStyle,           Set::Borders,    4,  Long(1),        Load::ToLong,       Save::Member,       Long(1)},
    {Row::BorderRightColor,          Set::Borders,    12, Long(0),        Load::ToLong,       Save::Member,       Long(0)},
    {Row::BorderRightStyle,          Set::Borders,    6,  Long(1),        Load::ToLong,       Save::Member,       Long(1)},
    {Row::BorderTopColor,            Set::Borders,    9,  Long(0),        Load::ToLong,       Save::Member,       Long(0)},
    {Row::BorderTopStyle,            Set::Borders,    3,  Long(1),        Load::ToLong,       Save::Member,       Long(1)},
    {Row::DefaultViewMode,           Set::View,       27, Long(-1),       Load::ViewModes,    Save::Member,       Long(-1)},
    {Row::EnabledViewModes,          Set::View,       28, Long(-1),       Load::ViewModes,    Save::Member,       Long(-1)},
    {Row::Count,                     Set::View,       24, False,          Load::ViewModes,    Save::NotWritten,   Always},
    {Row::EmbedFonts,                Set::View,       23, False,          Load::ToBoolean,    Save::Member,       False},
    {Row::GraphFormat,               Set::View,       21, Long(0),        Load::GraphFormat,  Save::GraphFormat,  Long(0)},
    {Row::GraphQuality,              Set::View,       20, Long(288),      Load::GraphQuality, Save::GraphQuality, Long(288)},
    {Row::IncludeBookmarks,          Set::View,       22, True,           Load::ToBoolean,    Save::Member,       True},
    {Row::ShowBookmarks,             Set::View,       25, True,           Load::ToBoolean,    Save::Member,       True},
    {Row::DefaultGridStyle,          Set::View,       19, Text(""),       Load::GridStyle,    Save::GridStyle,    Text("")},
    {Row::BackColor,                 Set::Background, 1,  Long(16777215), Load::ToLong,       Save::Member,       Long(16777215)},
    {Row::MobileDataView,            Set::Mobile,     1,  Long(1),        Load::ToLong,       Save::Member,       Long(1)},
    {Row::AllowCondFormattingToggle, Set::Behaviour,  4,  Long(0),        Load::ToBoolean,    Save::Member,       Long(0)},
    {Row::DefaultPageByExportMode,   Set::Behaviour,  2,  Long(0),        Load::ToLong,       Save::Member,       Long(0)},
    {Row::FullScreenMode,            Set::Behaviour,  5,  False,          Load::ToBoolean,    Save::Member,       False},
    {Row::PromptUserOnExport,        Set::Behaviour,  3,  True,           Load::ToBoolean,    Save::Member,       True},
    {Row::Autosubmit,                Set::Behaviour,  6,  True,           Load::ToBoolean,    Save::Member,       True},
    {Row::EmbedFontsFamilies,        Set::Behaviour,  8,  Text(""),       Load::ToText,       Save::Member,       Text("")},
    {Row::ShowFloatingToolbars,      Set::Behaviour,  10, True,           Load::ToBoolean,    Save::Member,       True},
    {Row::RemoveNullGroups,          Set::Engine,     0,  Always,         Load::ByName,       Save::ByName,       Always},
    {Row::TrimEmptySections,         Set::Engine,     0,  Always,         Load::ByName,       Save::ByName,       Always},
};
// clang-format on

struct StoredKey {
    Set set;
    int32_t number;  // 0 for the properties addressed by name, which come in the mapping's order
};

// The order in which Load reads: the view-mode step stands at 27 of the view set. The two
// properties of the set addressed by name come last.
inline constexpr StoredKey kLoadOrder[] = {
    {Set::Behaviour, 7},
    {Set::Borders, 11}, {Set::Borders, 5}, {Set::Borders, 10}, {Set::Borders, 4},
    {Set::Borders, 12}, {Set::Borders, 6}, {Set::Borders, 9}, {Set::Borders, 3},
    {Set::View, 27},
    {Set::View, 23}, {Set::View, 21}, {Set::View, 20}, {Set::View, 22}, {Set::View, 25}, {Set::View, 19},
    {Set::Background, 1},
    {Set::Mobile, 1},
    {Set::Behaviour, 4}, {Set::Behaviour, 2}, {Set::Behaviour, 5}, {Set::Behaviour, 3},
    {Set::Behaviour, 6}, {Set::Behaviour, 8}, {Set::Behaviour, 10},
    {Set::Engine, 0},
};

// The order in which Save writes: the set addressed by name first.
inline constexpr StoredKey kSaveOrder[] = {
    {Set::Engine, 0},
    {Set::Borders, 11}, {Set::Borders, 5}, {Set::Borders, 10}, {Set::Borders, 4},
    {Set::Borders, 12}, {Set::Borders, 6}, {Set::Borders, 9}, {Set::Borders, 3},
    {Set::View, 19}, {Set::View, 27}, {Set::View, 23}, {Set::View, 28}, {Set::View, 21},
    {Set::View, 20}, {Set::View, 22}, {Set::View, 25},
    {Set::Background, 1},
    {Set::Mobile, 1},
    {Set::Behaviour, 4}, {Set::Behaviour, 2}, {Set::Behaviour, 7}, {Set::Behaviour, 5},
    {Set::Behaviour, 3}, {Set::Behaviour, 6}, {Set::Behaviour, 8}, {Set::Behaviour, 10},
};

constexpr bool Matches(const ServerRow& row, StoredKey key) {
    return row.set == key.set && row.number == key.number;
}

constexpr std::string_view SetIdentifier(Set set) {
    for (const SetRow& row : kSets)
        if (row.set == set) return row.identifier;
    return {};
}

// How many rows of the mapping a list of keys reaches; each key must reach at least one.
template <std::size_t N>
constexpr std::size_t RowsReached(const StoredKey (&keys)[N]) {
    std::size_t reached = 0;
    for (const StoredKey key : keys) {
        std::size_t here = 0;
        for (const ServerRow& row : kServerMapping) here += Matches(row, key) ? 1 : 0;
        if (here == 0) return 0;
        reached += here;
    }
    return reached;
}

constexpr bool MappingHoldsOnlyStoredMembers() {
    for (const ServerRow& row : kServerMapping) {
        if (row.member == Row::Count) continue;
        const Persisted kept = RowOf(row.member).persisted;
        if (kept == Persisted::Memory || kept == Persisted::Preferences) return false;
    }
    return true;
}

constexpr std::size_t XmlAttributeCount() {
    std::size_t count = 0;
    for (const PropertyRow& row : kProperties) count += row.xmlName.empty() ? 0 : 1;
    return count;
}

static_assert(kRowCount == 63 && XmlAttributeCount() == 58);
static_assert(std::size(kServerMapping) == 29 && MappingHoldsOnlyStoredMembers());
// Every row but the older view flag is written; the view step reads 27, 28 and 24 at one key.
static_assert(RowsReached(kSaveOrder) == 28 && RowsReached(kLoadOrder) == 27);

}  // namespace rw::docprops
