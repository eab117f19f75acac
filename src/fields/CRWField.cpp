/*
 * Gives one field its reads and lets over a row of a shared record table: the object holds no
 * values of its own, just the table, a row number and a few kept lookups. Initialize ties it to a
 * document and a row, and Reset moves it to another row, so one object can serve many fields in
 * turn. A typical let checks that the row still lives, compares, adjusts, stores, logs the old and
 * new value for undo and then notifies the observers. The loaders turn a server format or a field
 * element into property values by walking constant tables, and hand nearly all of them to the lets
 * of the field's own face.
 */
#include "fields/CRWField.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWKeepableValue.h"
#include "core/RWRuntime.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWDocumentSelection.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"
#include "fields/panels/CRWPanels.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSubsection.h"
#include "properties/RWPropertyKind.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IThresholds.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/RWPropertyChange.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWField";
using D = CRWFieldsData;

// Property ids the shared lets and loaders name.
enum : int32_t {
    kBackColor = 2,
    kBackStyle = 3,
    // Ids 6 and 7, the left and right 3-D border colours, have no name here; the tables below
    // write them as numbers.
    kBorder3DColorBottom = 5,
    kBorder3DColorTop = 8,
    kBorder3DEffect = 9,
    kBorder3DWeight = 10,
    kBorderBottomColor = 11,
    kBorderBottomStyle = 12,
    kBorderLeftColor = 13,
    kBorderLeftStyle = 14,
    kBorderRightColor = 15,
    kBorderRightStyle = 16,
    kBorderTopColor = 17,
    kBorderTopStyle = 18,
    kDropShadow = 27,
    kDropShadowDepth = 28,
    kGradientColor = 44,
    kGradientVariant = 45,
    kHeight = 57,
    kHeightMode = 58,
    kLeft = 70,
    kLightDirection = 71,
    kName = 87,
    kTooltip = 186,
    kTop = 187,
    kVisible = 196,
    kWidth = 214,
    kWidthMode = 215,
    kZOrder = 219,
};

// The background styles the code tells apart. SetBackColor turns a transparent background solid,
// and the gradient lets turn any background into a gradient.
constexpr int32_t kTransparent = 1;
constexpr int32_t kSolid = 0;
constexpr int32_t kGradient = 2;
// The depth LoadFromFormat gives a field whose depth is still 0. The field element has a default
// of its own, 2, in kXmlRows.
constexpr int32_t kDefaultDropShadowDepth = 3;

// Undo captions of a move and a resize, for one field and for several.
constexpr int32_t kMoveOne = 2477, kResizeOne = 2478, kMoveSeveral = 2479, kResizeSeveral = 2480;

// The bounds are template arguments so that Clamp<1, 20> names a function of one argument, the
// form in which Change calls a rule's adjust. With those bounds 0 becomes 1 and 25 becomes 20.
template <int32_t Low, int32_t High>
int32_t Clamp(int32_t value) {
    return std::clamp(value, Low, High);
}

// A NaN would pass through unchanged, since it compares false with 0. Change calls RequireFinite
// before any adjust, so this function is not the one to catch it.
double NotNegative(double value) { return value < 0.0 ? 0.0 : value; }

// Geometry the row could not keep is refused before any rule sees it: a negative infinity is no
// negative value to be brought to 0.
void RequireFinite(int32_t propertyId, double value) { RWRequireKeepableValue(propertyId, Variant(value)); }

std::string Text(int32_t resourceId) {
    return RWRuntime::Current()->MessageService()->GetString(resourceId);
}

// ---- The common properties as values ----

// How a value reaches the type of a common property (never a style).
using Kind = RWPropertyKind;

// One let of a common property, reached on the shared implementation (ChangeProperty) or on the
// field's own face (the loaders, so that the kind's rules take part). The value is already of the
// property's type.
template <class Field>
using LetFn = void (*)(Field&, const Variant&);

struct CommonLet {
    int32_t id;
    Kind kind;
    LetFn<CRWField> own;
    LetFn<IRWField> face;
};

#define RW_COMMON_LET(id, kind, Name, To)                                                  \
    CommonLet {                                                                            \
        id, Kind::kind, [](CRWField& f, const Variant& v) { f.Set##Name(v.To()); },        \
            [](IRWField& f, const Variant& v) { f.Set##Name(v.To()); }                     \
    }

// The common properties that have a let, with the type each value is converted to.
// clang-format off
constexpr CommonLet kCommonLets[] = {
    RW_COMMON_LET(kBackColor, Long, BackColor, ToLong),
    RW_COMMON_LET(kBackStyle, Long, BackStyle, ToLong),
    RW_COMMON_LET(kBorder3DEffect, Long, Border3DEffect, ToLong),
    RW_COMMON_LET(kBorder3DWeight, Long, Border3DWeight, ToLong),
    RW_COMMON_LET(kBorderBottomColor, Long, BorderBottomColor, ToLong),
    RW_COMMON_LET(kBorderBottomStyle, Long, BorderBottomStyle, ToLong),
    RW_COMMON_LET(kBorderLeftColor, Long, BorderLeftColor, ToLong),
    RW_COMMON_LET(kBorderLeftStyle, Long, BorderLeftStyle, ToLong),
    RW_COMMON_LET(kBorderRightColor, Long, BorderRightColor, ToLong),
    RW_COMMON_LET(kBorderRightStyle, Long, BorderRightStyle, ToLong),
    RW_COMMON_LET(kBorderTopColor, Long, BorderTopColor, ToLong),
    RW_COMMON_LET(kBorderTopStyle, Long, BorderTopStyle, ToLong),
    RW_COMMON_LET(kDropShadow, Boolean, DropShadow, ToBool),
    RW_COMMON_LET(kDropShadowDepth, Long, DropShadowDepth, ToLong),
    RW_COMMON_LET(kGradientColor, Long, GradientColor, ToLong),
    RW_COMMON_LET(kGradientVariant, Long, GradientVariant, ToLong),
    RW_COMMON_LET(kHeight, Double, Height, ToDouble),
    RW_COMMON_LET(kHeightMode, Long, HeightMode, ToLong),
    RW_COMMON_LET(kLeft, Double, Left, ToDouble),
    RW_COMMON_LET(kLightDirection, Long, LightDirection, ToLong),
    RW_COMMON_LET(kName, Text, Name, ToString),
    RW_COMMON_LET(kTooltip, Text, Tooltip, ToString),
    RW_COMMON_LET(kTop, Double, Top, ToDouble),
    RW_COMMON_LET(kVisible, Boolean, Visible, ToBool),
    RW_COMMON_LET(kWidth, Double, Width, ToDouble),
    RW_COMMON_LET(kWidthMode, Long, WidthMode, ToLong),
    RW_COMMON_LET(kZOrder, Long, ZOrder, ToLong),
};
// clang-format on
#undef RW_COMMON_LET

// A load asks for the let of every value it applies: the row of each property ID is found by
// index, not by a walk of the table.
constexpr int32_t kLetIndexSize = 512;
// Holds the row of each id, or -1 where there is no let: index[2] is 0, because kBackColor is the
// first row. The countdown runs from the last row to the first, so the earlier row would win if an
// id stood twice. An id of 512 or more makes at() fail while the constant is computed, which stops
// the build instead of writing outside the array.
constexpr auto kLetIndex = [] {
    std::array<int8_t, kLetIndexSize> index{};
    index.fill(-1);
    for (size_t row = std::size(kCommonLets); row-- > 0;) index.at(kCommonLets[row].id) = static_cast<int8_t>(row);
    return index;
}();
static_assert(std::size(kCommonLets) < 128, "a let's row fits the index");

// The range test has to come before the lookup, because ChangeProperty and LetThroughField pass on
// whatever id their caller gave. Null means that the property has no let, which is a normal answer
// here; RequireLet is the variant that raises.
const CommonLet* FindLet(int32_t id) {
    if (id < 0 || id >= kLetIndexSize || kLetIndex[id] < 0) return nullptr;
    return &kCommonLets[kLetIndex[id]];
}

// The four 3-D border colours have no let: the loaders store them straight into the row.
struct DirectColour {
    // The setter takes the row number first and the colour second, like the other setters of the
    // table.
    int32_t id;
    void (D::*set)(int32_t, int32_t);
};
constexpr DirectColour kDirectColours[] = {
    {kBorder3DColorBottom, &D::SetBorder3DColorBottom},
    {6, &D::SetBorder3DColorLeft},
    {7, &D::SetBorder3DColorRight},
    {kBorder3DColorTop, &D::SetBorder3DColorTop},
};

const DirectColour* FindDirectColour(int32_t id) {
    const auto row = std::find_if(std::begin(kDirectColours), std::end(kDirectColours),
                                  [&](const DirectColour& colour) { return colour.id == id; });
    return row == std::end(kDirectColours) ? nullptr : row;
}

// Apart from RequireLet, which every loaded value passes: building the message in it would cost
// each call a stack frame of its own.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseNoLet(int32_t id) {
    throw RWError(errors::InvalidProcedureCall, "Property " + std::to_string(id) + " has no let");
}

// How a loaded value of a common property is converted before it is applied.
const CommonLet& RequireLet(int32_t id) {
    const CommonLet* let = FindLet(id);
    if (!let) RaiseNoLet(id);
    return *let;
}

// The direct colours are asked for first because RequireLet would raise for them: ids 5 to 8 have
// no row in kCommonLets, yet their values are converted to Long like other colours.
Kind KindOf(int32_t id) { return FindDirectColour(id) ? Kind::Long : RequireLet(id).kind; }

// ---- Loading from a server format ----

enum class FormatRule { Mode0, Mode0Or1, Supported, Always };
// Property reads the named property and converts it to the kind of its id. NotZero first turns a
// number into a flag. DepthFallback and GradientVariant work out their value themselves, so their
// rows leave the set and property names empty.
enum class FormatValue { Property, NotZero, DepthFallback, GradientVariant };

// The rows are applied in table order, and that order counts: the DepthFallback row looks at the
// depth that the DropShadowDepth row above it may just have stored.
struct FormatRow {
    std::string_view set;
    std::string_view property;
    int32_t id;
    FormatRule rule;
    FormatValue value = FormatValue::Property;
};

// clang-format off
constexpr FormatRow kFormatRows[] = {
    {propset::FormattingAppearance, "Name", kName, FormatRule::Mode0},
    {propset::FormattingAppearance, "TooltipText", kTooltip, FormatRule::Mode0},
    {propset::FormattingAppearance, "Visible", kVisible, FormatRule::Mode0},
    {propset::FormattingPosition, "Left", kLeft, FormatRule::Mode0},
    {propset::FormattingPosition, "Top", kTop, FormatRule::Mode0},
    {propset::FormattingSize, "Height", kHeight, FormatRule::Mode0Or1},
    {propset::FormattingSize, "Width", kWidth, FormatRule::Mode0Or1},
    {propset::FormattingAppearance, "DropShadowEffect", kDropShadow, FormatRule::Supported, FormatValue::NotZero},
    {propset::FormattingAppearance, "DropShadowDepth", kDropShadowDepth, FormatRule::Supported},
    {propset::FormattingAppearance, "LightDirection", kLightDirection, FormatRule::Supported},
    {{}, {}, kDropShadowDepth, FormatRule::Always, FormatValue::DepthFallback},
    {propset::FormattingBorder, "Border3DBottomColor", kBorder3DColorBottom, FormatRule::Supported},
    {propset::FormattingBorder, "Border3DLeftColor", 6, FormatRule::Supported},
    {propset::FormattingBorder, "Border3DRightColor", 7, FormatRule::Supported},
    {propset::FormattingBorder, "Border3DTopColor", kBorder3DColorTop, FormatRule::Supported},
    {propset::FormattingBorder, "Border3DStyle", kBorder3DEffect, FormatRule::Supported},
    {propset::FormattingBorder, "Border3DWeight", kBorder3DWeight, FormatRule::Supported},
    {propset::FormattingBorder, "BottomColor", kBorderBottomColor, FormatRule::Supported},
    {propset::FormattingBorder, "BottomStyle", kBorderBottomStyle, FormatRule::Supported},
    {propset::FormattingBorder, "LeftColor", kBorderLeftColor, FormatRule::Supported},
    {propset::FormattingBorder, "LeftStyle", kBorderLeftStyle, FormatRule::Supported},
    {propset::FormattingBorder, "RightColor", kBorderRightColor, FormatRule::Supported},
    {propset::FormattingBorder, "RightStyle", kBorderRightStyle, FormatRule::Supported},
    {propset::FormattingBorder, "TopColor", kBorderTopColor, FormatRule::Supported},
    {propset::FormattingBorder, "TopStyle", kBorderTopStyle, FormatRule::Supported},
    {propset::FormattingPatterns, "FillColor", kBackColor, FormatRule::Supported},
    {propset::FormattingPatterns, "FillStyle", kBackStyle, FormatRule::Supported},
    {propset::FormattingPatterns, "GradientColor", kGradientColor, FormatRule::Supported},
    {{}, {}, kGradientVariant, FormatRule::Supported, FormatValue::GradientVariant},
    {propset::FormattingSize, "HeightMode", kHeightMode, FormatRule::Always},
    {propset::FormattingSize, "WidthMode", kWidthMode, FormatRule::Always},
};
// clang-format on

bool Applies(FormatRule rule, int32_t mode, int32_t fieldType, int32_t id) {
    // Mode 0 takes name, tooltip, visibility, position and size; mode 1 takes only the size out of
    // these; in any other mode the field keeps all of them. These rows do not ask whether the
    // field type supports the property, whereas the Supported rows depend on nothing else.
    switch (rule) {
        case FormatRule::Mode0: return mode == 0;
        case FormatRule::Mode0Or1: return mode == 0 || mode == 1;
        case FormatRule::Supported: return RWDoesFieldSupportProperty(fieldType, id);
        case FormatRule::Always: return true;
    }
    return false;
}

// ---- Loading from a field element ----

constexpr int32_t kEverything = -1;

// One attribute of a field element. The groups are bits that callers can combine: 1 is the name, 2
// the position and 4 the style values.
struct XmlRow {
    int32_t group;  // a bit of `what`, or kEverything
    bool style;     // read from "eS" rather than "eC"
    const char* attribute;
    int32_t id;
    const char* absent;  // the text an absent attribute stands for; null: the row is passed over
};

// clang-format off
constexpr XmlRow kXmlRows[] = {
    {1, false, "aN", kName, nullptr},
    {2, false, "aL", kLeft, "0"},
    {2, false, "aT", kTop, "0"},
    {4, true, "aBC", kBackColor, "16777215"},
    {4, true, "aBS", kBackStyle, "1"},
    {4, true, "aB3DCB", kBorder3DColorBottom, "0"},
    {4, true, "aB3DCL", 6, "0"},
    {4, true, "aB3DCR", 7, "0"},
    {4, true, "aB3DCT", kBorder3DColorTop, "0"},
    {4, true, "aB3DE", kBorder3DEffect, "0"},
    {4, true, "aB3DW", kBorder3DWeight, "0"},
    {4, true, "aBBC", kBorderBottomColor, "0"},
    {4, true, "aBBS", kBorderBottomStyle, "0"},
    {4, true, "aBLC", kBorderLeftColor, "0"},
    {4, true, "aBLS", kBorderLeftStyle, "0"},
    {4, true, "aBRC", kBorderRightColor, "0"},
    {4, true, "aBRS", kBorderRightStyle, "0"},
    {4, true, "aBTC", kBorderTopColor, "0"},
    {4, true, "aBTS", kBorderTopStyle, "0"},
    {4, true, "aDrS", kDropShadow, "False"},
    {4, true, "aDrSD", kDropShadowDepth, "2"},
    {4, true, "aGrC", kGradientColor, "16777215"},
    {4, true, "aGrV", kGradientVariant, "0"},
    {4, true, "aLDir", kLightDirection, "135"},
    {kEverything, false, "aH", kHeight, "0"},
    {kEverything, true, "aHM", kHeightMode, "0"},
    {kEverything, false, "aTT", kTooltip, ""},
    {kEverything, false, "aV", kVisible, "True"},
    {kEverything, false, "aW", kWidth, "0"},
    {kEverything, true, "aWM", kWidthMode, "0"},
};
// clang-format on

bool GroupRead(int32_t group, int32_t what, int32_t except) {
    // With what = 6 and except = 4 only the rows of group 2 are read. A what of -1 has every bit
    // set, so it takes each group that except does not name, and it is also the one value that
    // reads the kEverything rows, which ignore except.
    if (group == kEverything) return what == kEverything;
    return (what & group) != 0 && (except & group) == 0;
}

// An absent element is no error yet: ReadXML complains only once a row that it has to read needs
// the element.
std::optional<XMLDOMElement> FirstBelow(const XMLDOMElement& element, std::string_view name) {
    auto found = element.GetElementsByTagName(name);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// Apart from RequireLive, which every let calls, for the same reason as RaiseNoLet.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseGone(const CRWFieldsData& table, int32_t index) {
    throw RWError(errors::InvalidProcedureCall, "The field " + table.IDOf(index) + " is no longer in the document");
}

}  // namespace

// ---- Binding ----

void CRWField::Initialize(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                          int32_t index, ErrorInfoPtr& errorInfo, RWStatus& status) {
    // The document has to be owned by a shared_ptr, or weak_from_this gives an expired reference
    // and the binding is refused before any member changes. The plain address is kept beside the
    // weak reference so that Document() can test the one and return the other.
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        auto held = document.weak_from_this();
        if (held.expired()) throw RWError::MissingObject("document of the field");
        document_ = std::move(held);
        documentAt_ = &document;
        Bind(table, index);
        propagate_ = true;
        return RWStatus::Done;
    });
}

// Only the row binding changes. The document and the propagate_ setting stay as they were, so
// Initialize must have run before.
void CRWField::Reset(const std::shared_ptr<CRWFieldsData>& table, int32_t index) {
    ReportAndSwallow(kClass, "Reset", 0, [&] {
        Bind(table, index);
        return 0;
    });
}

// What was learnt about the old row must not answer for the new one, so the subsection and the
// mark of the last live check are dropped. The layout is kept on purpose, with layoutOfBinding_
// cleared: KeptLayout may reuse it for the new row, but only after checking that it still fits.
void CRWField::Bind(const std::shared_ptr<CRWFieldsData>& table, int32_t index) {
    table_ = RWRequire(table, "record table of the field");
    tableAt_ = table.get();
    index_ = index;
    layoutOfBinding_ = false;
    subsection_.reset();
    liveAt_.reset();
}

// Asked several times for every value a let stores: whether the part still lives is read from
// its weak reference without taking a strong one, which a let would drop at once anyway.
CRWFieldsData& CRWField::Table() const {
    if (table_.expired()) throw RWError::MissingObject("record table of the field");
    // The collection that owns the table outlives every call on one of its fields.
    return *tableAt_;
}

CRWDocument& CRWField::Document() const {
    if (document_.expired()) throw RWError::MissingObject("document of the field");
    return *documentAt_;
}

// Raises unless the row is still in the document. Inside a LiveWhileUnchanged scope the row is
// asked once and the registry's change count is remembered: if it was 41 then and is 41 now, the
// row check is skipped; at 42 the row is asked again. This relies on the count moving whenever a
// field is removed. Without a registry liveAt_ stays empty, so the row is asked each time.
void CRWField::RequireLive() const {
    const CRWFieldsData& table = Table();
    if (liveWhileUnchanged_ && liveAt_ && RegistryChanges() == liveAt_) return;
    if (!table.IsLiveRow(index_)) RaiseGone(table, index_);
    if (liveWhileUnchanged_) liveAt_ = RegistryChanges();
}

std::optional<uint64_t> CRWField::RegistryChanges() const {
    const auto& storage = Document().Storage();
    return storage ? std::optional<uint64_t>(storage->Changes()) : std::nullopt;
}

// Remembers whether an outer scope had already switched the shortcut on, so that scopes on the
// same field can be nested.
CRWField::LiveWhileUnchanged::LiveWhileUnchanged(CRWField& field) : field_(field), wasOn_(field.liveWhileUnchanged_) {
    field_.liveWhileUnchanged_ = true;
}

// Only the outermost scope drops the mark. An inner one leaves it, since the outer scope can still
// use it, and the next outermost scope starts with a real check of the row.
CRWField::LiveWhileUnchanged::~LiveWhileUnchanged() {
    field_.liveWhileUnchanged_ = wasOn_;
    if (!wasOn_) field_.liveAt_.reset();
}

// The simple reads ask only that the table still exists and pass the row number on. They do not
// call RequireLive; that check belongs to the lets that record a change.
std::string CRWField::ID() const { return Table().ID(index_); }
RWFieldType CRWField::FieldType() const { return static_cast<RWFieldType>(Table().FieldType(index_)); }

std::string CRWField::ParentID() const {
    return RWRequire(Document().Storage(), "registry")->GetParentID(ID());
}

std::shared_ptr<IRWFieldContainer> CRWField::Container() const {
    return RWRequire(Document().Storage(), "registry")->GetFieldContainer(ID());
}

std::string CRWField::COMKey() const { return Table().COMKey(index_); }
// Written straight into the row, as the state is below: there is no comparison, no undo entry and
// no notification, so this is not a change that the user could take back.
void CRWField::SetCOMKey(const std::string& value) { Table().SetCOMKey(index_, value); }
int32_t CRWField::State() const { return Table().State(index_); }
void CRWField::SetState(int32_t value) { Table().SetState(index_, value); }

// ---- The common change ----

template <class T>
bool CRWField::Change(int32_t propertyId, Getter<T> get, Setter<T> set, T value, Rule<T> rule) {
    // The shared path of the simple lets. It returns true once a value is stored, and false when
    // the value equals the stored one or is refused as negative; a row that is gone or a number
    // that cannot be kept raises before anything is written.
    RequireLive();
    CRWFieldsData& table = Table();
    const T old = (table.*get)(index_);
    if constexpr (std::is_floating_point_v<T>) RequireFinite(propertyId, value);
    // Compared as given: a value the rule brings back to the stored one is still recorded.
    if (rule.same ? rule.same(old, value) : old == value) return false;
    // The sign test is compiled only for numbers, as flags and texts have no sign. A refused value
    // is dropped without an error: a height mode of -1 leaves the stored mode, the undo log and
    // the observers untouched.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (rule.refuseNegative && value < 0) return false;
    }
    // Adjusted only after the comparison: a depth of 20 that is given 25 counts as different, is
    // clamped back to 20, stored, logged as 20 to 20 and announced.
    if (rule.adjust) value = rule.adjust(value);
    (table.*set)(index_, value);
    // Switching the 3-D effect off, with 0, leaves the 3-D colours alone. Any other effect has
    // them updated here, before the observers run and read the row.
    if (rule.update3D && value != T{}) table.Update3DBorderColors(index_);
    // Logged before the notification, so that whatever an observer logs in response comes after
    // this entry.
    Log(propertyId, Variant(old), Variant(value));
    Notify(propertyId, rule.stackRule);
    return true;
}

// The template's body is in this source file, so a call from another one links only for the types
// instantiated here. A property of a new value type needs a line of its own.
template bool CRWField::Change<int32_t>(int32_t, Getter<int32_t>, Setter<int32_t>, int32_t, Rule<int32_t>);
template bool CRWField::Change<double>(int32_t, Getter<double>, Setter<double>, double, Rule<double>);
template bool CRWField::Change<bool>(int32_t, Getter<bool>, Setter<bool>, bool, Rule<bool>);
template bool CRWField::Change<std::string>(int32_t, Getter<std::string>, Setter<std::string>, std::string,
                                            Rule<std::string>);

// While recording is off (as while an undo or redo replays the change), nothing is logged: the
// field's ID is not even read.
void CRWField::Log(int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    CRWUndoStack& undoStack = *RWRequire(Document().UndoStack(), "undo log");
    if (undoStack.Recording()) undoStack.LogCmdFieldProperty(Table().IDOf(index_), propertyId, oldValue, newValue);
}

// The hub copies the ID it is given into a collection of its own before any observer runs, so
// the row's own ID is lent to it rather than copied.
void CRWField::Notify(int32_t propertyId, bool stackRule) {
    const std::string& id = Table().IDOf(index_);
    const bool stacked = stackRule && IsStackElement();
    std::string stack;
    if (stacked) {
        CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
        // Two steps up the tree: the panel's parent is the stack's list of panels, and the parent
        // of that list is the stack. Its ID is announced in place of the panel's.
        stack = storage.GetParentID(storage.GetParentID(id));
    }
    const auto observers = RWRequire(Document().Observers(), "notification hub");
    ErrorInfoPtr errorInfo;  // the hub reports its own failure; the change stands
    RWStatus status = RWStatus::Failed;
    observers->OnChangeFieldProp(propertyId, stacked ? stack : id, errorInfo, status);
}

// Only a panel can belong to a stack, so no other kind is looked up in the registry.
bool CRWField::IsStackElement() {
    if (FieldType() != RWFieldType::Panel) return false;
    // The answer comes from the object registered under this ID, not from this shared
    // implementation. If the registry has no such object, or one that is not a field, the panel
    // counts as standing outside any stack.
    const auto field = std::dynamic_pointer_cast<IRWField>(
        RWRequire(Document().Storage(), "registry")->GetObject(ID()));
    return field && field->IsStackElement();
}

// ---- Gets and the lets that follow the common change ----

#define RW_FIELD_GET(Type, Name) \
    Type CRWField::Name() const { return Table().Name(index_); }
RW_FIELD_GET(int32_t, BackColor)
RW_FIELD_GET(int32_t, BackStyle)
RW_FIELD_GET(int32_t, Border3DColorBottom)
RW_FIELD_GET(int32_t, Border3DColorLeft)
RW_FIELD_GET(int32_t, Border3DColorRight)
RW_FIELD_GET(int32_t, Border3DColorTop)
RW_FIELD_GET(int32_t, Border3DEffect)
RW_FIELD_GET(int32_t, Border3DWeight)
RW_FIELD_GET(int32_t, BorderBottomColor)
RW_FIELD_GET(int32_t, BorderBottomStyle)
RW_FIELD_GET(int32_t, BorderLeftColor)
RW_FIELD_GET(int32_t, BorderLeftStyle)
RW_FIELD_GET(int32_t, BorderRightColor)
RW_FIELD_GET(int32_t, BorderRightStyle)
RW_FIELD_GET(int32_t, BorderTopColor)
RW_FIELD_GET(int32_t, BorderTopStyle)
RW_FIELD_GET(bool, DropShadow)
RW_FIELD_GET(int32_t, DropShadowDepth)
RW_FIELD_GET(int32_t, GradientColor)
RW_FIELD_GET(int32_t, GradientVariant)
RW_FIELD_GET(double, Height)
RW_FIELD_GET(int32_t, HeightMode)
RW_FIELD_GET(double, Left)
RW_FIELD_GET(int32_t, LightDirection)
RW_FIELD_GET(std::string, Name)
RW_FIELD_GET(std::string, Tooltip)
RW_FIELD_GET(double, Top)
RW_FIELD_GET(bool, Visible)
RW_FIELD_GET(double, Width)
RW_FIELD_GET(int32_t, WidthMode)
#undef RW_FIELD_GET

// clang-format off
void CRWField::SetBackStyle(int32_t value) { Change(kBackStyle, &D::BackStyle, &D::SetBackStyle, value, {.stackRule = true}); }
void CRWField::SetBorder3DEffect(int32_t value) { Change(kBorder3DEffect, &D::Border3DEffect, &D::SetBorder3DEffect, value, {.update3D = true}); }
void CRWField::SetBorder3DWeight(int32_t value) { Change(kBorder3DWeight, &D::Border3DWeight, &D::SetBorder3DWeight, value, {.adjust = Clamp<1, 1584>}); }
void CRWField::SetDropShadow(bool value) { Change(kDropShadow, &D::DropShadow, &D::SetDropShadow, value); }
// A depth of 0 becomes 1 here, so a stored 0 did not come through this let. The fallback row of
// LoadFromFormat takes such a 0 as a depth still to be filled in.
void CRWField::SetDropShadowDepth(int32_t value) { Change(kDropShadowDepth, &D::DropShadowDepth, &D::SetDropShadowDepth, value, {.adjust = Clamp<1, 20>}); }
void CRWField::SetHeight(double value) { Change(kHeight, &D::Height, &D::SetHeight, value, {.adjust = NotNegative}); }
// A negative mode is refused and the stored one stays, unlike a negative height, which is brought
// to 0.
void CRWField::SetHeightMode(int32_t value) { Change(kHeightMode, &D::HeightMode, &D::SetHeightMode, value, {.refuseNegative = true}); }
void CRWField::SetLeft(double value) { Change(kLeft, &D::Left, &D::SetLeft, value, {.adjust = NotNegative}); }
void CRWField::SetLightDirection(int32_t value) { Change(kLightDirection, &D::LightDirection, &D::SetLightDirection, value, {.adjust = Clamp<0, 360>}); }
void CRWField::SetTooltip(const std::string& value) { Change(kTooltip, &D::Tooltip, &D::SetTooltip, value); }
void CRWField::SetTop(double value) { Change(kTop, &D::Top, &D::SetTop, value, {.adjust = NotNegative}); }
void CRWField::SetVisible(bool value) { Change(kVisible, &D::Visible, &D::SetVisible, value); }
void CRWField::SetWidth(double value) { Change(kWidth, &D::Width, &D::SetWidth, value, {.adjust = NotNegative}); }
void CRWField::SetWidthMode(int32_t value) { Change(kWidthMode, &D::WidthMode, &D::SetWidthMode, value, {.refuseNegative = true}); }

// The plain borders give up a 3-D border; the gradient lets make the background a gradient.
void CRWField::SetBorderBottomColor(int32_t value) { ChangeWithDependent(kBorderBottomColor, &D::BorderBottomColor, &D::SetBorderBottomColor, value, kBorderDependent); }
void CRWField::SetBorderBottomStyle(int32_t value) { ChangeWithDependent(kBorderBottomStyle, &D::BorderBottomStyle, &D::SetBorderBottomStyle, value, kBorderDependent); }
void CRWField::SetBorderLeftColor(int32_t value) { ChangeWithDependent(kBorderLeftColor, &D::BorderLeftColor, &D::SetBorderLeftColor, value, kBorderDependent); }
void CRWField::SetBorderLeftStyle(int32_t value) { ChangeWithDependent(kBorderLeftStyle, &D::BorderLeftStyle, &D::SetBorderLeftStyle, value, kBorderDependent); }
void CRWField::SetBorderRightColor(int32_t value) { ChangeWithDependent(kBorderRightColor, &D::BorderRightColor, &D::SetBorderRightColor, value, kBorderDependent); }
void CRWField::SetBorderRightStyle(int32_t value) { ChangeWithDependent(kBorderRightStyle, &D::BorderRightStyle, &D::SetBorderRightStyle, value, kBorderDependent); }
void CRWField::SetBorderTopColor(int32_t value) { ChangeWithDependent(kBorderTopColor, &D::BorderTopColor, &D::SetBorderTopColor, value, kBorderDependent); }
void CRWField::SetBorderTopStyle(int32_t value) { ChangeWithDependent(kBorderTopStyle, &D::BorderTopStyle, &D::SetBorderTopStyle, value, kBorderDependent); }
void CRWField::SetGradientColor(int32_t value) { ChangeWithDependent(kGradientColor, &D::GradientColor, &D::SetGradientColor, value, kGradientDependent); }
void CRWField::SetGradientVariant(int32_t value) {
    // Checked before ChangeWithDependent opens its undo group and turns the background into a
    // gradient, so a variant refused here leaves neither behind.
    RWRequireGradientVariant(value);
    ChangeWithDependent(kGradientVariant, &D::GradientVariant, &D::SetGradientVariant, value, kGradientDependent);
}
// clang-format on

// ---- The lets with rules of their own ----

const CRWField::Dependent CRWField::kBorderDependent{&D::Border3DEffect, 0, &CRWField::SetBorder3DEffect};
// Read as the property to look at, the value it must have, and the let that brings it there: a
// gradient colour or variant needs a back style of 2.
const CRWField::Dependent CRWField::kGradientDependent{&D::BackStyle, kGradient, &CRWField::SetBackStyle};

// Separate from Change because giving a transparent background a colour also makes it solid. A
// transparent field of colour 255 that is given 255 only becomes solid; given 0, it becomes solid
// and stores 0, both in one undo group. With propagate_ off the style is left alone, and an equal
// colour then changes nothing.
void CRWField::SetBackColor(int32_t value) {
    RequireLive();
    CRWFieldsData& table = Table();
    const int32_t old = table.BackColor(index_);
    const bool transparent = table.BackStyle(index_) == kTransparent;
    if (!transparent && old == value) return;
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(kBackColor));
    if (propagate_ && transparent) SetBackStyle(kSolid);
    if (old == value) return;
    table.SetBackColor(index_, value);
    table.Update3DBorderColors(index_);
    Log(kBackColor, Variant(old), Variant(value));
    Notify(kBackColor, true);
}

// Stores a value together with the property that has to follow it. Take a left border style of 1
// under a 3-D effect of 2: setting the style to 1 again still goes on, because the effect is not
// 0; the effect is cleared and the style is logged as 1 to 1 in the same group. Had the effect
// been 0 already, nothing would happen.
void CRWField::ChangeWithDependent(int32_t propertyId, Getter<int32_t> get, Setter<int32_t> set,
                                   int32_t value, const Dependent& dependent) {
    RequireLive();
    CRWFieldsData& table = Table();
    const int32_t old = (table.*get)(index_);
    if ((table.*dependent.get)(index_) == dependent.value && old == value) return;
    {
        // The group lives only as long as this block, so the observers are told after the step is
        // complete.
        UndoGroup group(Document().UndoStack(), RWGetPropertyName(propertyId));
        // The dependent let logs and announces its own change. With propagate_ off it is not
        // called, and the value is stored without touching the other property.
        if (propagate_) (this->*dependent.let)(dependent.value);
        // Recorded even when equal: the step then holds what the dependent rule changed.
        (table.*set)(index_, value);
        Log(propertyId, Variant(old), Variant(value));
    }
    Notify(propertyId, false);
}

// Apart from Change because a name can be refused and a stack's panel is announced differently.
// The comparison is exact, so a change of case alone is a new name and goes through ValidateName,
// where any result but 0 refuses it. A refusal stores and logs nothing and raises no error.
void CRWField::SetName(const std::string& value) {
    RequireLive();
    CRWFieldsData& table = Table();
    const std::string old = table.Name(index_);
    if (old == value) return;
    if (ValidateName(value) != 0) {
        // Nothing stored: the host shows the stored name again.
        Notify(kName, false);
        return;
    }
    table.SetName(index_, value);
    if (IsStackElement()) {
        // A stack's panel is not announced, yet the document did change.
        Document().SetIsDirty(true);
    } else {
        Notify(kName, false);
    }
    Log(kName, Variant(old), Variant(value));
}

// ---- Z-order ----

int32_t CRWField::ZOrder() {
    // Places count from 1 among the children of the same parent, so 0 stands for a field without a
    // place: one that was removed, or one whose lookup failed.
    return ReportAndSwallow(kClass, "Get ZOrder", 0, [&] {
        if (!Table().IsLiveRow(index_)) return 0;
        return RWRequire(Document().Storage(), "registry")->GetIndex(Table().IDOf(index_));
    });
}

void CRWField::SetZOrder(int32_t value) {
    ReportAndSwallow(kClass, "Let ZOrder", 0, [&] {
        // Checked inside the wrapper, so a removed field is reported here rather than raised to
        // the caller, unlike in BringForward, SendBackward and SendToBack, which check before they
        // call this let.
        RequireLive();
        if (value < 1) return 0;
        CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
        const std::string id = ID();
        const std::string parent = storage.GetParentID(id);
        // Places outside 1 to the number of siblings are ignored without an error. BringForward
        // and SendBackward lean on this: the front field of three asks for 4 and the rear one for
        // 0, and both stay where they are.
        if (value > storage.GetChildCount(parent)) return 0;
        const int32_t current = storage.GetIndex(id);
        if (value == current) return 0;
        ErrorInfoPtr errorInfo;
        // A panel of a stack is placed among the stack's panels by its list, which moves its node
        // on the server too and logs the move as this let would.
        const auto list = FieldType() == RWFieldType::Panel ? QueryInterface<CRWPanels>(storage.GetObject(parent))
                                                            : nullptr;
        if (list) {
            if (list->Move(current, value, errorInfo) == RWStatus::Failed) return 0;
        } else {
            // The sibling now at the wanted place is the anchor, and the direction decides the
            // side. In A B C D, moving B from 2 to 4 puts it after D, giving A C D B; moving D
            // from 4 to 2 puts it before B, giving A D B C. With the sides swapped the field would
            // land one place off.
            const std::string sibling = storage.GetChildIDByIndex(parent, value);
            RWStatus status = RWStatus::Failed;
            storage.Move(id, sibling, value > current ? TreeRelation::After : TreeRelation::Before, -1,
                         errorInfo, status);
            if (status == RWStatus::Failed) return 0;
            Log(kZOrder, Variant(current), Variant(value));
        }
        Notify(kZOrder, false);
        return 0;
    });
}

void CRWField::BringForward() {
    RequireLive();
    SetZOrder(ZOrder() + 1);
}

void CRWField::SendBackward() {
    RequireLive();
    SetZOrder(ZOrder() - 1);
}

void CRWField::BringToFront() {
    ReportAndSwallow(kClass, "BringToFront", 0, [&] {
        RequireLive();
        CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
        // The highest place equals the number of children, since places start at 1. If the field
        // is already there, SetZOrder does nothing.
        SetZOrder(storage.GetChildCount(storage.GetParentID(ID())));
        return 0;
    });
}

void CRWField::SendToBack() {
    RequireLive();
    SetZOrder(1);
}

// ---- Place, moves and resizes ----

void CRWField::GetAbsolutePosition(double& left, double& top) {
    // Starts from the field's own place and adds that of each container around it: a field at 10
    // in a container at 30 that lies in another at 100 ends at 140. Each climb goes to the
    // grandparent, because the list of fields stands between a field and its holder. The sums are
    // built in the output arguments, so they hold a partial result if a holder that is no
    // container raises.
    left = Left();
    top = Top();
    CRWStorage& storage = *RWRequire(Document().Storage(), "registry");
    for (std::string key = ID();;) {
        const auto holder = storage.GetGrandparent(key);
        if (!holder || holder->ObjectType() == RWObjectType::Subsection) return;
        const auto container = std::dynamic_pointer_cast<IRWFieldContainer>(holder);
        if (!container) throw RWError(errors::TypeMismatch, "The field's holder " + holder->ID() + " holds no fields");
        left += container->Left();
        top += container->Top();
        key = container->ID();
    }
}

void CRWField::Move(double left, double top) {
    // Both numbers are checked before either is stored, so a bad top cannot leave the field moved
    // by its left alone. Resize does the same with width and height. Returning early when neither
    // differs avoids an undo step with nothing in it.
    RequireLive();
    RequireFinite(kLeft, left);
    RequireFinite(kTop, top);
    if (left == Left() && top == Top()) return;
    StepOfTwo(kMoveOne, kMoveSeveral, &CRWField::SetLeft, left, &CRWField::SetTop, top);
}

void CRWField::Resize(double width, double height) {
    RequireLive();
    RequireFinite(kWidth, width);
    RequireFinite(kHeight, height);
    if (width == Width() && height == Height()) return;
    StepOfTwo(kResizeOne, kResizeSeveral, &CRWField::SetWidth, width, &CRWField::SetHeight, height);
}

// Runs two lets as one undo step: each logs its own entry, and the group around them lets a single
// undo take both back. A let whose value is unchanged adds no entry, so a purely horizontal move
// logs only the left.
void CRWField::StepOfTwo(int32_t oneCaption, int32_t severalCaption, void (CRWField::*first)(double),
                         double firstValue, void (CRWField::*second)(double), double secondValue) {
    const std::string caption =
        RWGenerateMacroCaption(Layout(), Text(oneCaption), Text(severalCaption), true, true, 0);
    UndoGroup group(Document().UndoStack(), caption);
    (this->*first)(firstValue);
    (this->*second)(secondValue);
}

// ---- Lookups ----

std::shared_ptr<CRWLayout> CRWField::Layout() {
    return TracedReportAndSwallow(kClass, "Get Layout", std::shared_ptr<CRWLayout>(), [&] {
        if (auto kept = KeptLayout()) return kept;
        CRWStorage& registry = *RWRequire(Document().Storage(), "registry");
        auto found = std::dynamic_pointer_cast<CRWLayout>(registry.GetAncestor(ID(), RWObjectType::Layout));
        // Only a layout found in the registry is remembered, with the table, registry and change
        // count it was found under; KeptLayout compares these later. The current layout returned
        // below is not kept, as it follows the selection and not the field.
        if (found) {
            layout_ = found;
            layoutOfBinding_ = true;
            layoutTable_ = &Table();
            layoutRegistry_ = &registry;
            layoutChanges_ = registry.Changes();
            return found;
        }
        // The document's own page header and footer lie outside every layout.
        return RWRequire(Document().Selection(), "selection")->CurrentLayout();
    });
}

// Returns the remembered layout if it still answers for this row, or null to make Layout search
// again. One found for the present binding is used without further checks until Bind runs or the
// layout itself is gone.
std::shared_ptr<CRWLayout> CRWField::KeptLayout() const {
    auto kept = layout_.lock();
    if (!kept || layoutOfBinding_) return kept;
    // Found for another row: every live row of a table lies in one container, so that row's
    // layout is this one's while the registry has not changed since (a command over many fields
    // of a strip captions each field's step after it). A removed field is looked up as before.
    const auto table = table_.lock();
    const auto document = document_.lock();
    // A layout found for another row is reused only if table, registry and change count all match:
    // found at count 12, it serves the next row while the count is 12 and is searched again at 13.
    // The remembered addresses are only compared, never followed. An expired table differs from
    // the remembered one, so the test ends before the row check would need it.
    const CRWStorage* registry = document ? document->Storage().get() : nullptr;
    if (table.get() != layoutTable_ || registry != layoutRegistry_ || !registry ||
        registry->Changes() != layoutChanges_ || !table->IsLiveRow(index_)) {
        return nullptr;
    }
    return kept;
}

std::shared_ptr<CRWSubsection> CRWField::Subsection() {
    return TracedReportAndSwallow(kClass, "Subsection", std::shared_ptr<CRWSubsection>(), [&] {
        // Kept until Bind drops it. A field outside every subsection leaves nothing to keep, so it
        // is searched for again on each call.
        if (auto kept = subsection_.lock()) return kept;
        auto found = std::dynamic_pointer_cast<CRWSubsection>(
            RWRequire(Document().Storage(), "registry")->GetAncestor(ID(), RWObjectType::Subsection));
        subsection_ = found;
        return found;
    });
}

UnknownPtr CRWField::Thresholds() {
    return ReportAndSwallow(kClass, "Get Thresholds", UnknownPtr(), [&]() -> UnknownPtr {
        // These four kinds get null without the table being asked; the other kinds get what their
        // row holds.
        switch (FieldType()) {
            case RWFieldType::GridGraph:
            case RWFieldType::Panel:
            case RWFieldType::PanelStack:
            case RWFieldType::Selector: return nullptr;
            default: return Table().Thresholds(index_);
        }
    });
}

// ---- Property dispatch ----

RWStatus CRWField::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        // An id without a let changes nothing and still ends in Done. The let is the shared one,
        // so the rules of the field's own kind take no part here; LetThroughField is the way to
        // reach those.
        const CommonLet* let = FindLet(propertyId);
        // Converted before anything is touched, so a value of the wrong type changes nothing.
        if (let) let->own(*this, RWValueOfKind(let->kind, value));
        return RWStatus::Done;
    });
    return status;
}

bool CRWField::Supports(int32_t propertyId) {
    return RWDoesFieldSupportProperty(static_cast<int32_t>(FieldType()), propertyId);
}

// Converts and applies through the field's own face, so that its kind's rules take part. False
// tells the caller that the id has no common let and that nothing was done.
bool CRWField::LetThroughField(IRWField& field, int32_t propertyId, const Variant& value) {
    const CommonLet* let = FindLet(propertyId);
    if (let) let->face(field, RWValueOfKind(let->kind, value));
    return let != nullptr;
}

void CRWField::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    ReportAndSwallow(kClass, "QuerySupportedValues", 0, [&] {
        // Only the back style has a list of values here. They are added behind whatever the
        // collection already holds, and for any other id it stays as it is.
        if (propertyId == kBackStyle) {
            for (int32_t style : {kSolid, kTransparent, kGradient}) collection.emplace_back(style);
        }
        return 0;
    });
}

// ---- Loading ----

void CRWField::Apply(IRWField& field, int32_t propertyId, const Variant& value) {
    // Expects a value already converted to the kind that KindOf gives. A 3-D border colour goes
    // straight into this object's row, with no live check, undo entry or notification; all others
    // go through the let of the given face, and an id that has neither raises.
    if (const DirectColour* colour = FindDirectColour(propertyId)) {
        (Table().*colour->set)(index_, value.ToLong());
        return;
    }
    RequireLet(propertyId).face(field, value);
}

void CRWField::LoadFromFormat(IRWField& field, const std::shared_ptr<IFormatObject>& format,
                              int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromFormat", errorInfo, status, [&] {
        const int32_t fieldType = static_cast<int32_t>(FieldType());
        // Each row is read and applied before the next is looked at, because the depth fallback
        // needs what was stored just before it. A failure midway therefore leaves the earlier rows
        // applied, unlike in LoadFromXML.
        for (const FormatRow& row : kFormatRows) {
            if (!Applies(row.rule, mode, fieldType, row.id)) continue;
            switch (row.value) {
                case FormatValue::DepthFallback:
                    // Runs in every mode and for every field type, after the depth row: a field
                    // whose depth is still 0 gets 3, and one that has just loaded 5 keeps it.
                    if (field.DropShadowDepth() == 0) field.SetDropShadowDepth(kDefaultDropShadowDepth);
                    continue;
                case FormatValue::GradientVariant:
                    field.SetGradientVariant(RWLoadGradientVariant(format));
                    continue;
                default: break;
            }
            Variant value;
            // A property that the format does not have is passed over, and the field keeps its
            // present value; no default is put in, as there is for a field element.
            if (!RWGetPropertyValue(RWGetPropertySet(format, row.set), row.property, value)) continue;
            // The effect arrives as a number, and only its being zero or not matters: 4 becomes
            // true and 0 false.
            if (row.value == FormatValue::NotZero) value = Variant(value.ToDouble() != 0.0);
            Apply(field, row.id, RWValueOfKind(KindOf(row.id), value));
        }
        return RWStatus::Done;
    });
}

void CRWField::LoadFromXML(IRWField& field, const XMLDOMElement& element, int32_t what,
                           int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        // Every value is read and converted before the first is applied, so that a bad payload
        // leaves the field as it was.
        for (const auto& [id, value] : ReadXML(static_cast<int32_t>(FieldType()), element, what, except))
            Apply(field, id, value);
        return RWStatus::Done;
    });
}

// Works from its arguments alone and touches no row, so one result can be given to several fields
// of the same type through LoadXMLValues. The values keep the order of kXmlRows, which is the
// order in which they are applied.
std::vector<std::pair<int32_t, Variant>> CRWField::ReadXML(int32_t fieldType, const XMLDOMElement& element,
                                                           int32_t what, int32_t except) {
    const auto common = FirstBelow(element, "eC");
    const auto style = FirstBelow(element, "eS");
    std::vector<std::pair<int32_t, Variant>> values;
    for (const XmlRow& row : kXmlRows) {
        if (!GroupRead(row.group, what, except) || !RWDoesFieldSupportProperty(fieldType, row.id)) continue;
        const auto& source = row.style ? style : common;
        // Raised only when a row that is really read needs the element: a load of group 4 alone
        // does not miss an absent eC, and one of groups 1 and 2 does not miss eS.
        if (!source) {
            throw RWError(errors::InvalidProcedureCall,
                          std::string("The field element has no ") + (row.style ? "eS" : "eC"));
        }
        // Taken as the parser gives it: the text is not unescaped a second time.
        auto text = source->GetAttribute(row.attribute);
        // An absent attribute stands for its default, so a missing aL loads as a left of 0 and
        // replaces the stored one. Only the name has no default: without aN the field keeps its
        // name.
        if (!text && !row.absent) continue;
        // The default is turned into a string only if the attribute is absent, and the line above
        // has already passed over the row whose default is null, so no null pointer becomes a
        // text.
        values.emplace_back(row.id, RWValueOfKind(KindOf(row.id), Variant(text.value_or(row.absent))));
    }
    return values;
}

// The second half of LoadFromXML, for values that ReadXML has already read, and traced under the
// same name. They are not converted or tested for support again, so they must have been read for
// this field's type.
void CRWField::LoadXMLValues(IRWField& field, const std::vector<std::pair<int32_t, Variant>>& values,
                             ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        for (const auto& [id, value] : values) Apply(field, id, value);
        return RWStatus::Done;
    });
}

}  // namespace rw
