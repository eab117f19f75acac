/*
 * Maps the members of a field record to numbered places in the property sets of a server format
 * object, in two constant tables: one for the field itself and one for its title bar. A caller
 * takes the rows as a span, tests a field row's read or write condition with FormatApplies, and
 * moves the value through FieldMemberValue or SetFieldMember, which pick the member's type at run
 * time. Where a plain copy is not enough a row only names a rule; carrying it out is left to the
 * code that walks the rows.
 */
#include "fields/RWFieldFormatTables.h"

#include <type_traits>

#include "core/RWVariantAs.h"
#include "core/modRWErrorTrap.h"

#include "properties/modRWProperties.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

using R = FieldRecord;
using enum FormatRule;

// The parameter type of these makers fixes the type of the default. It is the type of the stored
// number, which under a rule need not suit the member: RoundedCornersOnTopOnly has I(5), and since
// CornerTopOnly reads True only for 0, a missing value loads as False.
FormatDefault I(int32_t value) { return {FormatSource::Value, Variant(value)}; }
FormatDefault B(bool value) { return {FormatSource::Value, Variant(value)}; }
FormatDefault D(double value) { return {FormatSource::Value, Variant(value)}; }
FormatDefault S(const char* value) { return {FormatSource::Value, Variant(value)}; }
// Leaves the value Empty, because a font name, script or currency default depends on the document
// and a constant row can only name its source.
FormatDefault From(FormatSource source) { return {source, Variant()}; }

// The kinds whose Name is read and written with the appearance set; each kind is one bit, placed
// by its kind code.
constexpr uint16_t kTitled = KindBit(RWFieldType::GridGraph) | KindBit(RWFieldType::Panel) |
                             KindBit(RWFieldType::PanelStack) | KindBit(RWFieldType::Selector);
// kAnyKind is 0x3FE, bits 1 to 9 for the kind codes 1 to 9; masking out the panel's bit leaves the
// other eight.
constexpr uint16_t kSized = kAnyKind & ~KindBit(RWFieldType::Panel);
// Rounded corners: a kind that offers them, or a shape.
constexpr FormatWhen kRounded{114, kAllModes, KindBit(RWFieldType::Shape), true};
// The number in a gate is a property id that the field's kind has to support. The border rows use
// this gate for writing only: they are read for every kind, but a kind without property 9 never
// stores them.
constexpr FormatWhen kBorders3D = Gate(9);
// As with the borders, this limits only the writing; the font rows are read with kAlways.
constexpr FormatWhen kFonts = Gate(37);
// An autostyle (mode 2) fails this condition, so it leaves a field's grid layout as it stands.
constexpr FormatWhen kGridLayout = Gate(48, kModes01);
// Links, like the number formats in the next condition, belong to one field of the definition:
// neither the defaults nor an autostyle reads or writes them.
constexpr FormatWhen kHyperlink = Gate(68, kMode0);
constexpr FormatWhen kNumbers = Gate(88, kMode0);
constexpr FormatWhen kPadding = Gate(97);
constexpr FormatWhen kSelector = Gate(124);
// Panels neither read nor write Width and Height through this condition. HeightMode and WidthMode
// use it for reading only and are written for every kind.
constexpr FormatWhen kSize = ForKinds(kSized, kModes01);
// Property 216 also gates the WindowState row, so a restored size goes only with a kind that has a
// window state.
constexpr FormatWhen kRestored = Gate(216, kModes01);

// Local names for the property set ids. Some differ from the id they stand for: kGrid is the
// crosstab set, kLink the navigation set, kBack the patterns set and kTitleBar the view set.
constexpr std::string_view kAlignment = propset::AlignmentId;
constexpr std::string_view kAppearance = propset::AppearanceId;
constexpr std::string_view kBorders = propset::BorderId;
constexpr std::string_view kGrid = propset::CrosstabId;
constexpr std::string_view kFont = propset::FontId;
constexpr std::string_view kLine = propset::LineId;
constexpr std::string_view kLink = propset::NavigationId;
constexpr std::string_view kNumber = propset::NumberId;
constexpr std::string_view kZIndex = propset::ZIndexId;
constexpr std::string_view kPaddingSet = propset::PaddingId;
constexpr std::string_view kBack = propset::PatternsId;
constexpr std::string_view kPosition = propset::PositionId;
constexpr std::string_view kSelectorSet = propset::SelectorId;
constexpr std::string_view kSizeSet = propset::SizeId;
constexpr std::string_view kTransitions = propset::TransitionsId;
constexpr std::string_view kTitleBar = propset::ViewId;
constexpr std::string_view kWidget = propset::WidgetId;

// Columns: set, number, member, read condition, write condition, default, rule, legacy value. Keep
// the order where rows build on earlier ones: Derive3DColors follows the four 3-D colours it
// checks, and NFCategory precedes the number rows that depend on it. One member may have several
// rows. The corner radius is read from number 12 only, since 13 has kNever for reading, yet it is
// written to both; Height is number 2 as shown and 14 as restored. A border style missing from the
// format loads as 1, while a legacy grid/graph gets 0.
const FieldFormatRow kFieldFormatRows[] = {
    {kAlignment, 1, &R::HorizontalAlignment, Gate(61), Gate(61), I(1)},
    {kAlignment, 4, &R::TextDirection, Gate(147), Gate(147), I(0)},
    {kAlignment, 3, &R::WordWrap, Gate(217), Gate(217), B(false)},
    {kAlignment, 2, &R::VerticalAlignment, Gate(195), Gate(195), I(1)},
    {kAppearance, 9, &R::DropShadowDepth, Gate(28), Gate(28), I(3), ZeroIsNone},
    {kAppearance, 8, &R::DropShadow, Gate(27), Gate(27), I(0), FlagAsNumber},
    {kAppearance, 1, &R::Name, ForKinds(kTitled, kMode0), ForKinds(kTitled, kMode0), S("")},
    {kAppearance, 14, &R::RoundedCornersOnTopOnly, kRounded, kRounded, I(5), CornerTopOnly},
    {kAppearance, 15, &R::RoundedCornersOnTopOnly, kNever, kRounded, I(5), CornerTopOnly},
    {kAppearance, 12, &R::RoundedCornerRadius, kRounded, kRounded, I(5), ZeroIsNone},
    {kAppearance, 13, &R::RoundedCornerRadius, kNever, kRounded, I(5)},
    // The corners are written after their four radius numbers.
    {kAppearance, 7, &R::RoundedCorners, kRounded, kRounded, B(false)},
    {kAppearance, 6, &R::Tooltip, InModes(kMode0), InModes(kMode0), S("")},
    {kAppearance, 2, &R::Visible, InModes(kMode0), InModes(kMode0), B(true)},
    {kBorders, 15, &R::Border3DColorBottom, kAlways, kBorders3D, I(0), Border3DColor},
    {kBorders, 16, &R::Border3DColorLeft, kAlways, kBorders3D, I(0), Border3DColor},
    {kBorders, 17, &R::Border3DColorRight, kAlways, kBorders3D, I(0), Border3DColor},
    {kBorders, 18, &R::Border3DColorTop, kAlways, kBorders3D, I(0), Border3DColor},
    {kBorders, 13, &R::Border3DEffect, kAlways, kBorders3D, I(0)},
    {kBorders, 14, &R::Border3DWeight, kAlways, kBorders3D, I(2)},
    {kBorders, 11, &R::BorderBottomColor, kAlways, kBorders3D, I(0)},
    {kBorders, 5, &R::BorderBottomStyle, kAlways, kBorders3D, I(1), Plain, I(0)},
    {kBorders, 10, &R::BorderLeftColor, kAlways, kBorders3D, I(0)},
    {kBorders, 4, &R::BorderLeftStyle, kAlways, kBorders3D, I(1), Plain, I(0)},
    {kBorders, 12, &R::BorderRightColor, kAlways, kBorders3D, I(0)},
    {kBorders, 6, &R::BorderRightStyle, kAlways, kBorders3D, I(1), Plain, I(0)},
    {kBorders, 9, &R::BorderTopColor, kAlways, kBorders3D, I(0)},
    {kBorders, 3, &R::BorderTopStyle, kAlways, kBorders3D, I(1), Plain, I(0)},
    {{}, 0, {}, kAlways, kNever, {}, Derive3DColors},
    {kGrid, 2, &R::GridAreaPercent, kGridLayout, kGridLayout, I(50)},
    {kGrid, 6, &R::GridExportOverflow, kGridLayout, kGridLayout, I(0)},
    {kGrid, 3, &R::GridOverflow, kGridLayout, kGridLayout, I(0)},
    {kGrid, 1, &R::GridPosition, kGridLayout, kGridLayout, I(1)},
    {kGrid, 7, &R::GridPrefetch, kGridLayout, kGridLayout, B(false)},
    {kFont, 2, &R::FontBold, kAlways, kFonts, B(false)},
    {kFont, 8, &R::FontCharset, kAlways, kFonts, From(FormatSource::ProjectFontScript)},
    {kFont, 3, &R::FontItalic, kAlways, kFonts, B(false)},
    {kFont, 1, &R::FontName, kAlways, kFonts, From(FormatSource::ProjectFontName)},
    {kFont, 4, &R::FontSize, kAlways, kFonts, I(10)},
    {kFont, 5, &R::FontStrikethru, kAlways, kFonts, B(false)},
    {kFont, 6, &R::FontUnderline, kAlways, kFonts, B(false)},
    {kFont, 7, &R::ForeColor, kAlways, kFonts, I(0)},
    {kLine, 2, &R::LineColor, Gate(72), Gate(72), I(0)},
    {kLine, 1, &R::LineStyle, Gate(76), Gate(76), I(1)},
    {kLine, 4, &R::LineWeight, Gate(77), Gate(77), I(1)},
    {kLine, 3, &R::LineOrientation, Gate(75), Gate(75, kModes01), I(0), StoredInModes01},
    {kLink, 2, &R::Hyperlink, kHyperlink, kHyperlink, S("")},
    {kLink, 1, &R::IsHyperlink, kHyperlink, kHyperlink, B(false)},
    {kLink, 3, &R::OpenInNewWindow, kHyperlink, kHyperlink, B(true)},
    {kLink, 0, &R::Hyperlinks, kHyperlink, kHyperlink, S(""), HyperlinkList},
    {kNumber, 1, &R::NFCategory, kNumbers, kNumbers, I(9), NumberCategory},
    {kNumber, 2, &R::NFDecimalPlaces, kNumbers, kNumbers, I(0), NumberFormat},
    {kNumber, 3, &R::NFThousandSeparator, kNumbers, kNumbers, B(true), NumberFormat},
    {kNumber, 4, &R::NFCurrencySymbol, kNumbers, kNumbers, From(FormatSource::ProjectCurrencySymbol), NumberFormat},
    {kNumber, 5, &R::NFCurrencyPosition, kNumbers, kNumbers, From(FormatSource::ProjectCurrencyPosition), NumberFormat},
    {kNumber, 6, &R::NFFormat, kNumbers, kNumbers, S("General"), NumberFormat},
    {kNumber, 7, &R::NFNegativeNumbers, kNumbers, kNumbers, I(3), NumberFormat},
    {kZIndex, 1, &R::ZIndex, InModes(kMode0), InModes(kMode0), I(1), ZOrder},
    {kPaddingSet, 4, &R::PaddingBottom, kPadding, kPadding, D(1.0)},
    {kPaddingSet, 1, &R::PaddingLeft, kPadding, kPadding, D(1.0)},
    {kPaddingSet, 2, &R::PaddingRight, kPadding, kPadding, D(1.0)},
    {kPaddingSet, 3, &R::PaddingTop, kPadding, kPadding, D(1.0)},
    {kBack, 1, &R::BackColor, Gate(2), Gate(2), I(16777215), BackColor},
    {kBack, 4, &R::BackStyle, Gate(2), Gate(3), I(0), BackStyle, I(1)},
    {kBack, 6, &R::GradientColor, Gate(44), Gate(44), I(16777215)},
    {kBack, 7, &R::GradientVariant, Gate(44), Gate(44), I(0), Gradient},
    // Only a field of the definition takes the format's position: defaults and autostyles leave
    // a field where it stands.
    {kPosition, 2, &R::Left, InModes(kMode0), InModes(kMode0), D(0.0)},
    {kPosition, 1, &R::Top, InModes(kMode0), InModes(kMode0), D(0.0)},
    {kSelectorSet, 6, &R::SelectorHoverAction, kSelector, kSelector, I(0), FlagAsNumber},
    {kSelectorSet, 1, &R::SelectorDHTMLStyle, kSelector, kSelector, I(0)},
    {kSelectorSet, 7, &R::SelectorItemSpacing, kSelector, kSelector, I(-1)},
    {kSelectorSet, 5, &R::SelectorItemWidthMode, kSelector, kSelector, I(1), FlagAsZero},
    {kSelectorSet, 2, &R::SelectorMultiselect, kSelector, kSelector, B(false)},
    {kSelectorSet, 3, &R::SelectorOrientation, kSelector, kSelector, I(0)},
    {kSizeSet, 2, &R::Height, kSize, kSize, D(0.5), WindowHeight},
    {kSizeSet, 6, &R::HeightMode, kSize, InModes(kModes01), I(0)},
    {kSizeSet, 9, &R::LockAspectRatio, Gate(79), Gate(79), B(true)},
    {kSizeSet, 14, &R::Height, kRestored, kRestored, D(0.0), RestoredSize},
    {kSizeSet, 13, &R::Width, kRestored, kRestored, D(0.0), RestoredSize},
    {kSizeSet, 1, &R::Width, kSize, kSize, D(1.0), WindowWidth},
    {kSizeSet, 7, &R::WidthMode, kSize, InModes(kModes01), I(0)},
    {kTransitions, 2, &R::TransitionType, Gate(189), Gate(189), S(""), TransitionType},
    {kTransitions, 3, &R::TransitionDuration, Gate(189), Gate(189), I(-1), TransitionDuration},
    {kTitleBar, 1, &R::ShowTitleBar, Gate(142), Gate(142, kModes01), B(false)},
    {kTitleBar, 3, &R::Title, Gate(148), Gate(148, kMode0), S("")},
    {kTitleBar, 4, &R::TitleBarDisplay, Gate(151), Gate(151, kModes01), I(0)},
    {kTitleBar, 2, &R::WindowState, Gate(216), Gate(216, kMode0), I(0)},
    {kWidget, 1, &R::WidgetID, ForKinds(KindBit(RWFieldType::GridGraph)),
     ForKinds(KindBit(RWFieldType::GridGraph)), {}, GridGraphWidget},
    {kWidget, 1, &R::SelectorFlashStyle, ForKinds(KindBit(RWFieldType::Selector)),
     ForKinds(KindBit(RWFieldType::Selector)), {}, SelectorWidget},
};

// Marks a legacy column that has no value to offer, as for the title's border colours and font
// flags.
const FormatDefault kNone{};

// Columns after the member: read default, write default, legacy value for a grid/graph, legacy
// value for a panel stack. The places repeat those of the field table: number 2 of the font set is
// FontBold there and TitleFontBold here, so a place alone does not identify a member. Only
// TitleFontSize has a read default that differs from its write default, and only the two
// alignments differ between the legacy columns. The legacy fills 11776947 (0xB3B3B3) and 15395562
// (0xEAEAEA) are greys, their three bytes being equal.
const TitleFormatRow kTitleFormatRows[] = {
    {kAlignment, 1, &R::TitleHorizontalAlignment, I(1), I(1), I(0), I(2)},
    {kAlignment, 2, &R::TitleVerticalAlignment, I(1), I(1), I(0), I(1)},
    {kBorders, 11, &R::TitleBorderBottomColor, I(0), I(0), kNone, kNone},
    {kBorders, 5, &R::TitleBorderBottomStyle, I(1), I(1), I(0), I(0)},
    {kBorders, 10, &R::TitleBorderLeftColor, I(0), I(0), kNone, kNone},
    {kBorders, 4, &R::TitleBorderLeftStyle, I(1), I(1), I(0), I(0)},
    {kBorders, 12, &R::TitleBorderRightColor, I(0), I(0), kNone, kNone},
    {kBorders, 6, &R::TitleBorderRightStyle, I(1), I(1), I(0), I(0)},
    {kBorders, 9, &R::TitleBorderTopColor, I(0), I(0), kNone, kNone},
    {kBorders, 3, &R::TitleBorderTopStyle, I(1), I(1), I(0), I(0)},
    {kFont, 2, &R::TitleFontBold, B(false), B(false), kNone, kNone},
    {kFont, 8, &R::TitleFontCharset, From(FormatSource::ProjectFontScript),
     From(FormatSource::ProjectFontScript), kNone, kNone},
    {kFont, 3, &R::TitleFontItalic, B(false), B(false), kNone, kNone},
    {kFont, 1, &R::TitleFontName, From(FormatSource::ProjectFontName), From(FormatSource::ProjectFontName),
     From(FormatSource::LegacyTitleFontName), From(FormatSource::LegacyTitleFontName)},
    {kFont, 4, &R::TitleFontSize, From(FormatSource::LegacyTitleFontSize), I(10),
     From(FormatSource::LegacyTitleFontSize), From(FormatSource::LegacyTitleFontSize)},
    {kFont, 5, &R::TitleFontStrikethru, B(false), B(false), kNone, kNone},
    {kFont, 6, &R::TitleFontUnderline, B(false), B(false), kNone, kNone},
    {kFont, 7, &R::TitleForeColor, I(0), I(0), kNone, kNone},
    {kBack, 1, &R::TitleBackColor, I(16777215), I(16777215), I(11776947), I(11776947)},
    {kBack, 4, &R::TitleBackStyle, I(0), I(0), I(2), I(2)},
    {kBack, 6, &R::TitleGradientColor, I(16777215), I(16777215), I(15395562), I(15395562)},
    {kBack, 7, &R::TitleGradientVariant, I(0), I(0), I(3), I(3), true},
    {kSizeSet, 2, &R::TitleHeight, D(0.5), D(0.5), D(0.2), D(0.2)},
};

}  // namespace

bool FormatApplies(const FormatWhen& when, RWFieldType type, int32_t mode) {
    // The range test has to come before the shift, which is undefined for a negative count. Mode 2
    // against kModes01 gives 3 & 4 = 0, so the row is skipped; kNever has no mode bits and always
    // ends here.
    if (mode < 0 || mode > 2 || !(when.modes & (1u << mode))) return false;
    // Kind code 0 gives bit 0, which kAnyKind leaves out, so not even a kAlways row applies to it.
    const bool ofKind = (when.kinds & KindBit(type)) != 0;
    // kNoGate is -1 and no property id, so it must not reach the support lookup; gateOrKinds has
    // no effect without a gate.
    if (when.gate == kNoGate) return ofKind;
    const bool offered = RWDoesFieldSupportProperty(static_cast<int32_t>(type), when.gate);
    // The either-or form serves kRounded: a shape passes by its kind bit even if it does not offer
    // property 114. For a row made by Gate, whose kinds are kAnyKind, the other form comes down to
    // `offered`.
    return when.gateOrKinds ? offered || ofKind : offered && ofKind;
}

namespace {

// Accessing a member through its pointer yields a reference, such as int32_t&; stripping it leaves
// the plain type that VariantAs converts to.
template <class Pointer>
using MemberType = std::remove_cvref_t<decltype(std::declval<FieldRecord&>().*std::declval<Pointer>())>;

// Calls `onMember` with the member pointer, or answers `none` for a row without a member.
template <class Result, class OnMember>
Result WithMember(const FieldMember& member, Result none, OnMember&& onMember) {
    // The lambda is compiled once for each alternative of FieldMember, and std::visit needs one
    // return type from all of them, hence the explicit Result.
    return std::visit(
        [&](auto pointer) -> Result {
            // The choice is made at compile time, so `onMember` is never compiled for monostate,
            // on which `row.*pointer` would not build.
            if constexpr (std::is_same_v<decltype(pointer), std::monostate>) {
                return none;
            } else {
                return onMember(pointer);
            }
        },
        member);
}

}  // namespace

Variant FieldMemberValue(const FieldRecord& row, const FieldMember& member) {
    return WithMember(member, Variant(), [&](auto pointer) { return Variant(row.*pointer); });
}

// The conversion finishes before the assignment, so a value that cannot be converted raises and
// leaves the member as it was. A row without a member ignores the value; the zeros only give
// WithMember a result type.
void SetFieldMember(FieldRecord& row, const FieldMember& member, const Variant& value) {
    WithMember(member, 0, [&](auto pointer) {
        row.*pointer = VariantAs<MemberType<decltype(pointer)>>(value);
        return 0;
    });
}

Variant AsFieldMemberType(const FieldMember& member, const Variant& value) {
    // Empty means that no value was there. Converting it could turn it into a 0 or an empty text
    // that looks like a stored one.
    if (value.IsEmpty()) return value;
    // Unlike SetFieldMember this does not raise: the first argument is the answer when the
    // conversion fails, so text that is no number comes back unchanged for an int32_t member.
    return TrapSilently(value, [&] {
        return WithMember(member, value, [&](auto pointer) {
            return Variant(VariantAs<MemberType<decltype(pointer)>>(value));
        });
    });
}

// Both spans view tables with static storage, so they own nothing and stay valid while the program
// runs.
std::span<const FieldFormatRow> FieldFormatRows() { return kFieldFormatRows; }
std::span<const TitleFormatRow> TitleFormatRows() { return kTitleFormatRows; }

}  // namespace rw
