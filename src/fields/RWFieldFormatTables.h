#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "fields/FieldRecord.h"
#include "fields/RWFieldType.h"
#include "reportwriting/Variant.h"

// Where each member of a field's record lives in a server format object: the rows the record
// table's format loaders and savers walk. Code holds only the rules a row names.
namespace rw {

// The record member a row reads and writes; monostate for a row that stores nothing.
using FieldMember = std::variant<std::monostate, int32_t FieldRecord::*, bool FieldRecord::*,
                                 double FieldRecord::*, std::string FieldRecord::*>;

// Load modes 0 (a field of the definition), 1 (the defaults), 2 (an autostyle); save modes 0
// (a field of the definition) and 1 (the defaults of its kind).
inline constexpr uint8_t kMode0 = 1;
inline constexpr uint8_t kMode1 = 2;
inline constexpr uint8_t kMode2 = 4;
inline constexpr uint8_t kModes01 = kMode0 | kMode1;
inline constexpr uint8_t kAllModes = kMode0 | kMode1 | kMode2;

constexpr uint16_t KindBit(RWFieldType type) { return static_cast<uint16_t>(1u << static_cast<int>(type)); }
inline constexpr uint16_t kAnyKind = 0x3FE;
inline constexpr int32_t kNoGate = -1;

// When a row is read or written: in one of `modes`, for a kind that offers `gate` (a property id)
// and is one of `kinds` — or, with `gateOrKinds`, for a kind that meets either.
struct FormatWhen {
    int32_t gate = kNoGate;
    uint8_t modes = kAllModes;
    uint16_t kinds = kAnyKind;
    bool gateOrKinds = false;
};

inline constexpr FormatWhen kNever{kNoGate, 0, kAnyKind, false};
inline constexpr FormatWhen kAlways{};
constexpr FormatWhen Gate(int32_t id, uint8_t modes = kAllModes) { return {id, modes, kAnyKind, false}; }
constexpr FormatWhen InModes(uint8_t modes) { return {kNoGate, modes, kAnyKind, false}; }
constexpr FormatWhen ForKinds(uint16_t kinds, uint8_t modes = kAllModes) { return {kNoGate, modes, kinds, false}; }

// Whether the row applies to a field of `type` in `mode` (0 to 2).
bool FormatApplies(const FormatWhen& when, RWFieldType type, int32_t mode);

// Where a default (or a legacy value) comes from: the row's own value, one of the document's
// project defaults, or a message text.
enum class FormatSource : uint8_t {
    None,
    Value,
    ProjectFontName,
    ProjectFontScript,
    ProjectCurrencyPosition,
    ProjectCurrencySymbol,
    LegacyTitleFontName,
    LegacyTitleFontSize,
};

struct FormatDefault {
    FormatSource source = FormatSource::None;
    Variant value;
};

// What a row does beyond reading and writing its member as it stands.
enum class FormatRule : uint8_t {
    Plain,
    ZeroIsNone,         // 0 stands for no value (a depth, a corner radius): it loads as the default
    FlagAsNumber,       // stored 1 for True, 0 for False; read True when not 0
    FlagAsZero,         // stored 0 for True, 1 for False; read True when 0
    CornerTopOnly,      // written 0 for corners on top only, else the radius; read True when 0
    Border3DColor,      // counted: when none could be read, the colours are derived
    Derive3DColors,     // no property: derives the 3-D colours when none of them could be read
    NumberCategory,     // read without default (no value: -1); -1 writes every number row empty
    NumberFormat,       // written empty while the category is -1
    ZOrder,             // written from the field's position among its collection's children
    BackColor,          // a kind without a back colour loads white and back style 0
    BackStyle,          // a panel stack is always written 1
    StoredInModes01,    // read in every mode, stored only in modes 0 and 1
    Gradient,           // the gradient variant's three numbers
    WindowHeight,       // the shown height of a window state; other kinds plain
    WindowWidth,        // the shown width of a window state; other kinds plain
    RestoredSize,       // the size of window state 0, written while another state shows
    TransitionType,     // numbers 1 and 2: on and the effect's name
    TransitionDuration, // number 3: milliseconds
    GridGraphWidget,    // numbers 1 to 7 of a grid/graph's widget binding
    SelectorWidget,     // numbers 1, 3 and 6 of a selector's widget
    HyperlinkList,      // the list by name: "Hyperlinks" of "FormattingNavigation"
};

// One place of a field's formatting. Rows are in reading order, which is also the writing order.
struct FieldFormatRow {
    std::string_view set;
    int32_t number;
    FieldMember member;
    FormatWhen read;
    FormatWhen write;
    FormatDefault byDefault;
    FormatRule rule = FormatRule::Plain;
    FormatDefault legacy = {};  // a legacy grid/graph's value, replacing what was read
};

// One place of a title bar's formatting; the title rows are read for every kind.
struct TitleFormatRow {
    std::string_view set;
    int32_t number;
    FieldMember member;
    FormatDefault readDefault;
    FormatDefault writeDefault;
    FormatDefault legacyGridGraph;   // also of every kind but a panel stack
    FormatDefault legacyPanelStack;
    bool gradient = false;           // the three numbers of the gradient variant
};

// The member's value; Empty for a row that names no member.
Variant FieldMemberValue(const FieldRecord& row, const FieldMember& member);
// Stores `value` in the member, converted to its type; raises as the conversion does (13, 6).
void SetFieldMember(FieldRecord& row, const FieldMember& member, const Variant& value);
// `value` as the member's type where it converts, else as it is.
Variant AsFieldMemberType(const FieldMember& member, const Variant& value);

std::span<const FieldFormatRow> FieldFormatRows();
std::span<const TitleFormatRow> TitleFormatRows();

// The number 4 text that replaces a widget's own properties when the widget changes.
inline constexpr std::string_view kResetWidgetProperties = "<widgetProps><fmt></fmt></widgetProps>";

}  // namespace rw
