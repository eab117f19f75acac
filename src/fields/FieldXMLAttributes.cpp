/*
 * Describes the XML attributes of a field's "eC" and "eS" elements in two constant tables and
 * reads them into a FieldRecord. A read takes "eC" first, then "eS"; each attribute passes a
 * filter on the groups asked for, those of "eS" also one on the field's kind, and is then
 * converted by the type of the member it fills. The record's FieldType must be set beforehand,
 * because it decides which style attributes count. Checking an element runs the same read on a
 * scratch record, so a check and a load judge values alike. Which kind carries which attribute is
 * remembered per thread until the property catalogue's revision changes.
 */
#include "fields/FieldXMLAttributes.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <system_error>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/RWRuntime.h"
#include "fields/RWFieldType.h"
#include "properties/RWPropertyCatalogue.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace rw {

namespace {

using R = FieldRecord;
using E = FieldXMLEncoding;
using G = FieldXMLGroup;
constexpr int32_t kShape = static_cast<int32_t>(RWFieldType::Shape);

// Left out at `def`; absent gives `def`.
constexpr FieldXMLAttribute Int(const char* name, int32_t guard, int32_t R::*member, int32_t def, G group,
                                bool everyShape = false) {
    // The default is held as a double so that one field serves numbers and flags; a double holds
    // every int32_t exactly, so the cast back in Store gives the same value.
    return {name, guard, everyShape, 0, member, E::Integer, false, double(def), "", group, false};
}
// A gradient variant, left out and absent as 0. A value no format keeps is refused: a save would
// keep another variant in its place.
constexpr FieldXMLAttribute GradientVariant(const char* name, int32_t guard, int32_t R::*member, G group) {
    FieldXMLAttribute attribute = Int(name, guard, member, 0, group);
    // Makes Store test the value before it writes it, so a refused variant never reaches the
    // record.
    attribute.gradient = true;
    return attribute;
}
// A number whose 0 stands for none (a depth, a corner radius) and reads as absent: kept as 0 it
// would be saved as 0, which a format reads back as something else (a depth of 3; for a radius,
// corners on top only).
constexpr FieldXMLAttribute NoneAtZero(const char* name, int32_t guard, int32_t R::*member, int32_t def, G group,
                                       bool everyShape = false) {
    FieldXMLAttribute attribute = Int(name, guard, member, def, group, everyShape);
    // With the default of 2 that "aDrSD" has, a stored "0" and a missing attribute both read as 2;
    // for "aRCR" both give 5.
    attribute.noneAtZero = true;
    return attribute;
}
constexpr FieldXMLAttribute Bool(const char* name, int32_t guard, bool R::*member, bool def, G group,
                                 bool everyShape = false) {
    // A flag's default travels as 1.0 or 0.0, and Store turns it back by testing for non-zero.
    return {name, guard, everyShape, 0, member, E::Boolean, false, def ? 1.0 : 0.0, "", group, false};
}
constexpr FieldXMLAttribute Dbl(const char* name, int32_t guard, double R::*member, double def, G group) {
    return {name, guard, false, 0, member, E::Double, false, def, "", group, false};
}
// A text left out when empty; absent gives "".
constexpr FieldXMLAttribute Text(const char* name, int32_t guard, std::string R::*member, G group,
                                 E encoding = E::Escaped) {
    // The encoding can be chosen because "aSeT" passes Stored; it makes no difference to Store,
    // which copies the text as it is.
    return {name, guard, false, 0, member, encoding, false, 0, "", group, false};
}
// Written whenever the kind carries it; absent keeps the member.
constexpr FieldXMLAttribute IntAlways(const char* name, int32_t guard, int32_t R::*member, G group) {
    // The last value marks the attribute as kept: ReadFieldXMLAttribute returns early when it is
    // absent, so the 0 given here as default is not stored.
    return {name, guard, false, 0, member, E::Integer, true, 0, "", group, true};
}
constexpr FieldXMLAttribute BoolAlways(const char* name, int32_t guard, bool R::*member, G group) {
    return {name, guard, false, 0, member, E::Boolean, true, 0, "", group, true};
}
constexpr FieldXMLAttribute TextAlways(const char* name, int32_t guard, std::string R::*member, G group) {
    return {name, guard, false, 0, member, E::Escaped, true, 0, "", group, true};
}

// An entry's position is also its bit in the presence set, 0 for "aN" up to 6 for "aW", so
// reordering the table moves the bits. No entry has a guard or a single kind, which is why
// ReadCommon doesn't ask whether the kind carries it. Left and Top form a group of their own: a
// read of positions alone moves a field without resizing it.
constexpr FieldXMLAttribute kCommon[] = {
    TextAlways("aN", 0, &R::Name, G::Name),
    Dbl("aH", 0, &R::Height, 0, G::All),
    Dbl("aL", 0, &R::Left, 0, G::Position),
    Text("aTT", 0, &R::Tooltip, G::All),
    Dbl("aT", 0, &R::Top, 0, G::Position),
    Bool("aV", 0, &R::Visible, true, G::All),
    Dbl("aW", 0, &R::Width, 0, G::All),
};

// The second value is the property the catalogue is asked about for the field's kind. Positions
// matter here too, for the presence bits and the kept answers, while lookup goes by name. Four
// entries are spelled out because no helper fits them: "aDS" and "aTID" fill no member, "aSDP" has
// its own encoding, and "aFCh" is marked as always written yet reads as 0 when absent.
constexpr FieldXMLAttribute kStyle[] = {
    Int("aBC", 2, &R::BackColor, 16777215, G::Format),
    Int("aBS", 3, &R::BackStyle, 1, G::Format),
    Int("aB3DCB", 5, &R::Border3DColorBottom, 0, G::Format),
    Int("aB3DCL", 6, &R::Border3DColorLeft, 0, G::Format),
    Int("aB3DCR", 7, &R::Border3DColorRight, 0, G::Format),
    Int("aB3DCT", 8, &R::Border3DColorTop, 0, G::Format),
    Int("aB3DE", 9, &R::Border3DEffect, 0, G::Format),
    Int("aB3DW", 10, &R::Border3DWeight, 0, G::Format),
    Int("aBBC", 11, &R::BorderBottomColor, 0, G::Format),
    Int("aBBS", 12, &R::BorderBottomStyle, 0, G::Format),
    Int("aBLC", 13, &R::BorderLeftColor, 0, G::Format),
    Int("aBLS", 14, &R::BorderLeftStyle, 0, G::Format),
    Int("aBRC", 15, &R::BorderRightColor, 0, G::Format),
    Int("aBRS", 16, &R::BorderRightStyle, 0, G::Format),
    Int("aBTC", 17, &R::BorderTopColor, 0, G::Format),
    Int("aBTS", 18, &R::BorderTopStyle, 0, G::Format),
    {"aDS", 23, false, 0, {}, E::DataSourceID, true, 0, "", G::All, true},
    Bool("aDrS", 27, &R::DropShadow, false, G::Format),
    NoneAtZero("aDrSD", 28, &R::DropShadowDepth, 2, G::Format),
    // Free text: escaped like every other free text, so a quote cannot end the attribute.
    Text("aFDF", 33, &R::FilterDetailsFormatting, G::Format),
    Bool("aFB", 34, &R::FontBold, false, G::Format),
    {"aFCh", 35, false, 0, &R::FontCharset, E::NumberText, true, 0, "", G::Format, false},
    Bool("aFI", 36, &R::FontItalic, false, G::Format),
    TextAlways("aFN", 37, &R::FontName, G::Format),
    Int("aFS", 38, &R::FontSize, 10, G::Format),
    Bool("aFSt", 39, &R::FontStrikethru, false, G::Format),
    Bool("aFU", 40, &R::FontUnderline, false, G::Format),
    Int("aFCo", 42, &R::ForeColor, 0, G::Format),
    Int("aGrC", 44, &R::GradientColor, 16777215, G::Format),
    GradientVariant("aGrV", 45, &R::GradientVariant, G::Format),
    Int("aGA", 48, &R::GridAreaPercent, 50, G::All),
    Int("aGD", 50, &R::GridDisplayMode, 0, G::All),
    Int("aGEO", 51, &R::GridExportOverflow, 0, G::All),
    Int("aGO", 52, &R::GridOverflow, 0, G::All),
    Int("aGP", 53, &R::GridPosition, 1, G::All),
    Bool("aGPF", 54, &R::GridPrefetch, false, G::All),
    Int("aHM", 58, &R::HeightMode, 0, G::All),
    Int("aHA", 61, &R::HorizontalAlignment, 0, G::Format),
    Text("aHTx", 62, &R::HTMLText, G::All),
    Int("aHTy", 63, &R::HTMLType, 0, G::All),
    Text("aHy", 64, &R::Hyperlink, G::All),
    Text("aHys", 65, &R::Hyperlinks, G::All),
    Text("aIS", 66, &R::ImageSource, G::All),
    Bool("aIH", 68, &R::IsHyperlink, false, G::All),
    Int("aLDir", 71, &R::LightDirection, 135, G::Format),
    Int("aLC", 72, &R::LineColor, 0, G::Format),
    Int("aLO", 75, &R::LineOrientation, 0, G::All),
    Int("aLS", 76, &R::LineStyle, 1, G::Format),
    Int("aLW", 77, &R::LineWeight, 1, G::Format),
    Bool("aLd", 78, &R::Linked, false, G::All),
    Bool("aLA", 79, &R::LockAspectRatio, true, G::All),
    IntAlways("aNC", 88, &R::NFCategory, G::All),
    IntAlways("aNCP", 89, &R::NFCurrencyPosition, G::All),
    TextAlways("aNCS", 90, &R::NFCurrencySymbol, G::All),
    IntAlways("aND", 91, &R::NFDecimalPlaces, G::All),
    TextAlways("aNF", 92, &R::NFFormat, G::All),
    IntAlways("aNN", 93, &R::NFNegativeNumbers, G::All),
    BoolAlways("aNT", 94, &R::NFThousandSeparator, G::All),
    Bool("aON", 95, &R::OpenInNewWindow, true, G::All),
    Dbl("aPB", 97, &R::PaddingBottom, 1.0, G::Format),
    Dbl("aPL", 98, &R::PaddingLeft, 1.0, G::Format),
    Dbl("aPR", 99, &R::PaddingRight, 1.0, G::Format),
    Dbl("aPT", 100, &R::PaddingTop, 1.0, G::Format),
    NoneAtZero("aRCR", 113, &R::RoundedCornerRadius, 5, G::Format, true),
    Bool("aRC", 114, &R::RoundedCorners, false, G::Format, true),
    Bool("aRCOTO", 115, &R::RoundedCornersOnTopOnly, false, G::Format, true),
    {"aSDP", 122, false, 0, &R::SecondaryDataProviders, E::ProviderIDs, false, 0, "", G::All, false},
    Int("aSeAT", 124, &R::SelectorActionType, 0, G::All),
    // Free text, escaped for the same reason as "aFDF".
    Text("aSeAFA", 125, &R::SelectorAliasForAll, G::All),
    Int("aSeDS", 126, &R::SelectorDHTMLStyle, 0, G::All),
    Int("aSeFS", 127, &R::SelectorFlashStyle, 0, G::All),
    Bool("aSeHA", 128, &R::SelectorHoverAction, false, G::All),
    Int("aSeIS", 129, &R::SelectorItemSpacing, 2, G::All),
    Bool("aSeIWM", 130, &R::SelectorItemWidthMode, false, G::All),
    Bool("aSeM", 131, &R::SelectorMultiselect, false, G::All),
    Int("aSeO", 132, &R::SelectorOrientation, 0, G::All),
    Bool("aSeSOA", 133, &R::SelectorShowOptionAll, false, G::All),
    // A source ID is set by the host as free text: escaped like "aFDF".
    Text("aSeSID", 134, &R::SelectorSourceID, G::All),
    Text("aSeT", 135, &R::SelectorTargets, G::All, E::Stored),
    Bool("aSeUDE", 136, &R::SelectorUseDesiredElement, false, G::All),
    Bool("aSTB", 142, &R::ShowTitleBar, false, G::All),
    {"aTID", 0, false, static_cast<int32_t>(RWFieldType::GridGraph), {}, E::TemplateID, true, 0, "", G::None, true},
    TextAlways("aTx", 146, &R::Text, G::All),
    Int("aTD", 147, &R::TextDirection, 0, G::Format),
    Text("aTi", 148, &R::Title, G::All),
    Int("aTiBC", 149, &R::TitleBackColor, 16777215, G::All),
    Int("aTiBS", 150, &R::TitleBackStyle, 1, G::All),
    Int("aTiBD", 151, &R::TitleBarDisplay, 0, G::All),
    Int("aTiBBC", 152, &R::TitleBorderBottomColor, 0, G::All),
    Int("aTiBBS", 153, &R::TitleBorderBottomStyle, 0, G::All),
    Int("aTiBLC", 154, &R::TitleBorderLeftColor, 0, G::All),
    Int("aTiBLS", 155, &R::TitleBorderLeftStyle, 0, G::All),
    Int("aTiBRC", 156, &R::TitleBorderRightColor, 0, G::All),
    Int("aTiBRS", 157, &R::TitleBorderRightStyle, 0, G::All),
    Int("aTiBTC", 158, &R::TitleBorderTopColor, 0, G::All),
    Int("aTiBTS", 159, &R::TitleBorderTopStyle, 0, G::All),
    Bool("aTiFB", 160, &R::TitleFontBold, false, G::All),
    Int("aTiFCh", 161, &R::TitleFontCharset, 0, G::All),
    Bool("aTiFI", 162, &R::TitleFontItalic, false, G::All),
    TextAlways("aTiFN", 163, &R::TitleFontName, G::All),
    Int("aTiFS", 164, &R::TitleFontSize, 10, G::All),
    Bool("aTiFSt", 165, &R::TitleFontStrikethru, false, G::All),
    Bool("aTiFU", 166, &R::TitleFontUnderline, false, G::All),
    Int("aTiFCo", 168, &R::TitleForeColor, 0, G::All),
    Int("aTiGrC", 169, &R::TitleGradientColor, 16777215, G::All),
    GradientVariant("aTiGrV", 170, &R::TitleGradientVariant, G::All),
    Dbl("aTiH", 171, &R::TitleHeight, 0.2, G::All),
    Int("aTiHA", 172, &R::TitleHorizontalAlignment, 0, G::All),
    Int("aTiVA", 173, &R::TitleVerticalAlignment, 1, G::All),
    Int("aTrD", 188, &R::TransitionDuration, 3, G::All),
    Int("aTrT", 189, &R::TransitionType, 1, G::All),
    Int("aVA", 195, &R::VerticalAlignment, 1, G::Format),
    Text("aU", 191, &R::URL, G::All),
    Int("aWdN", 212, &R::WidgetID, 0, G::All),
    Int("aWdF", 213, &R::WidgetNonFlashRendering, 0, G::All),
    Int("aWM", 215, &R::WidthMode, 0, G::All),
    Int("aWS", 216, &R::WindowState, 0, G::All),
    Bool("aWW", 217, &R::WordWrap, true, G::Format),
};
static_assert(std::size(kStyle) == 118);
// 7 common and 118 style attributes make 125. The readers note a style attribute at 7 plus its
// position, so the highest bit they set is 124.
static_assert(std::size(kCommon) + std::size(kStyle) == kFieldXMLAttributeCount);

// Each visitor stores the attribute's value, or its default when absent.
struct Store {
    const FieldXMLAttribute& attribute;
    // Null means the attribute is absent and the default applies. An empty text is not null: it
    // counts as present and goes through the conversion.
    const std::string_view* text;
    FieldRecord& row;

    // No stored value comes this way, since ReadFieldXMLAttribute returns first for the two
    // entries without a member, but std::visit needs an overload for each alternative.
    void operator()(std::monostate) const {}
    void operator()(int32_t R::*member) const {
        // The value is converted, checked and adjusted in a local, and the member is written last,
        // so an exception on the way leaves the member as it was.
        int32_t value = text ? Variant(*text).ToLong() : static_cast<int32_t>(attribute.number);
        if (attribute.gradient) RWRequireGradientVariant(value);
        if (attribute.noneAtZero && value == 0) value = static_cast<int32_t>(attribute.number);
        row.*member = value;
    }
    void operator()(bool R::*member) const {
        row.*member = text ? Variant(*text).ToBool() : attribute.number != 0;
    }
    void operator()(double R::*member) const {
        row.*member = text ? Variant(*text).ToDouble() : attribute.number;
    }
    void operator()(std::string R::*member) const { row.*member = text ? std::string(*text) : attribute.text; }
};

}  // namespace

std::span<const FieldXMLAttribute> FieldXMLCommonAttributes() { return kCommon; }

std::span<const FieldXMLAttribute> FieldXMLStyleAttributes() { return kStyle; }

// Gives the position in kStyle, or -1 for an unknown name; the match is exact, including case. The
// map is built on the first call, which the language makes safe across threads, and its keys point
// at the names in the table.
int32_t FieldXMLStyleAttributeIndex(std::string_view name) {
    static const auto index = [] {
        std::unordered_map<std::string_view, int32_t> byName;
        for (int32_t at = 0; at < static_cast<int32_t>(std::size(kStyle)); ++at) byName.emplace(kStyle[at].name, at);
        return byName;
    }();
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

// The order of the tests matters. Kinds outside the range are answered before the catalogue is
// asked. The single-kind test comes before the guard test because "aTID" has guard 0, which would
// otherwise let it apply to every kind. A shape takes the three rounded corner attributes whatever
// the catalogue says, but for "aFB" with guard 34 the catalogue decides.
bool FieldXMLAttributeApplies(const FieldXMLAttribute& attribute, int32_t fieldType) {
    if (fieldType < static_cast<int32_t>(RWFieldType::GridGraph) || fieldType > static_cast<int32_t>(RWFieldType::Text)) {
        return false;
    }
    if (attribute.onlyKind != 0) return fieldType == attribute.onlyKind;
    if (attribute.guard == 0 || (attribute.everyShape && fieldType == kShape)) return true;
    return RWDoesFieldSupportProperty(fieldType, attribute.guard);
}

namespace {

// Which style attributes each field kind carries, kept while the catalogue's kind tables stay as
// they were: every field written or read asks for each of them, and the tables change almost never.
struct KeptStyleKinds {
    uint64_t revision = 0;
    // Indexed by the field kind itself. A worked-out entry has one element for each of the 118
    // style attributes, so an empty one can only mean it hasn't been filled.
    std::array<std::vector<char>, kFieldTypeColumns> applying;  // empty: not worked out yet
    std::array<std::vector<FieldXMLStep>, kFieldTypeColumns> steps;
    // Needed beside the lists because an empty list of steps could be a real answer, for a kind
    // that carries no style attribute.
    std::array<bool, kFieldTypeColumns> stepsKnown{};
};

// Whether every question the style attributes ask of the catalogue has an answer it would not
// refuse (and so report), which is what makes the answers worth keeping.
bool AnswersAreKept(const RWPropertyCatalogue* catalogue) {
    if (!catalogue || !catalogue->fieldKinds) return false;
    // A guard outside 0 to kPropertyCount - 1 anywhere in the table turns keeping off for all
    // kinds, and the callers then ask attribute by attribute.
    return std::all_of(std::begin(kStyle), std::end(kStyle),
                       [](const FieldXMLAttribute& attribute) { return attribute.guard >= 0 && attribute.guard < kPropertyCount; });
}

// The thread's kept answers, renewed when the catalogue's kind tables changed; null when the
// answers are not kept.
KeptStyleKinds* KeptFor(int32_t fieldType) {
    // This must come first: the callers use the kind as an array index as soon as they get a
    // non-null result.
    if (fieldType < static_cast<int32_t>(RWFieldType::GridGraph) || fieldType > static_cast<int32_t>(RWFieldType::Text)) {
        return nullptr;
    }
    RWRuntime* runtime = RWRuntime::Peek();
    const RWPropertyCatalogue* catalogue = runtime ? &runtime->PropertyCatalogue() : nullptr;
    if (!AnswersAreKept(catalogue)) return nullptr;
    thread_local KeptStyleKinds kept;
    // The whole object is replaced, for all kinds at once. Pointers handed out earlier on this
    // thread must not be used after a call that finds a new revision. Being thread_local, the
    // object needs no lock, and each thread works out its own answers.
    if (kept.revision != catalogue->kindsRevision) kept = KeptStyleKinds{catalogue->kindsRevision, {}, {}, {}};
    return &kept;
}

// Flattens a table entry so that its user needs no variant: the one member pointer that matches
// the entry's type is set, and "aDS" and "aTID" set none.
FieldXMLStep StepOf(const FieldXMLAttribute& attribute) {
    FieldXMLStep step{&attribute, attribute.name, attribute.encoding, attribute.always, 0, attribute.number,
                      attribute.text, {}};
    if (const auto* integer = std::get_if<int32_t R::*>(&attribute.member)) {
        step.member.integer = *integer;
        // Limited to the Integer encoding, so for "aFCh", an integer member encoded as NumberText,
        // the step's integer stays 0.
        if (attribute.encoding == E::Integer) step.integer = static_cast<int32_t>(attribute.number);
    }
    if (const auto* flag = std::get_if<bool R::*>(&attribute.member)) {
        step.member.flag = *flag;
        step.integer = attribute.number != 0 ? 1 : 0;
    }
    if (const auto* number = std::get_if<double R::*>(&attribute.member)) step.member.number = *number;
    if (const auto* text = std::get_if<std::string R::*>(&attribute.member)) step.member.text = *text;
    return step;
}

}  // namespace

// Built once and shared by all field kinds, since common attributes don't depend on the kind; the
// span stays valid for the rest of the program.
std::span<const FieldXMLStep> FieldXMLCommonSteps() {
    static const auto steps = [] {
        std::array<FieldXMLStep, std::size(kCommon)> all{};
        std::transform(std::begin(kCommon), std::end(kCommon), all.begin(), StepOf);
        return all;
    }();
    return steps;
}

// Steps that don't apply are left out, so an index in the result is not a position in kStyle; the
// step's pointer to its attribute leads back to the table.
std::vector<FieldXMLStep> FieldXMLStyleStepsFor(int32_t fieldType) {
    std::vector<FieldXMLStep> steps;
    for (const FieldXMLAttribute& attribute : kStyle) {
        if (FieldXMLAttributeApplies(attribute, fieldType)) steps.push_back(StepOf(attribute));
    }
    return steps;
}

// Null means nothing can be kept, and the caller has to build the list with FieldXMLStyleStepsFor.
// Otherwise the pointer belongs to the calling thread's kept answers and lasts until they are
// renewed.
const std::vector<FieldXMLStep>* FieldXMLStyleStepsKept(int32_t fieldType) {
    KeptStyleKinds* kept = KeptFor(fieldType);
    if (!kept) return nullptr;
    const auto column = static_cast<std::size_t>(fieldType);
    if (!kept->stepsKnown[column]) {
        kept->steps[column] = FieldXMLStyleStepsFor(fieldType);
        // Set after the list is stored, so if building it raises, the next call tries again.
        kept->stepsKnown[column] = true;
    }
    return &kept->steps[column];
}

const std::vector<char>* FieldXMLStyleAttributesApplying(int32_t fieldType) {
    KeptStyleKinds* kept = KeptFor(fieldType);
    if (!kept) return nullptr;
    auto& applying = kept->applying[static_cast<std::size_t>(fieldType)];
    if (applying.empty()) {
        applying.reserve(std::size(kStyle));
        // Attributes that don't apply get an entry as well, which keeps the index equal to the
        // position in kStyle that ReadStyle uses.
        for (const FieldXMLAttribute& attribute : kStyle) applying.push_back(FieldXMLAttributeApplies(attribute, fieldType));
    }
    return &applying;
}

// The mask `what` selects groups and `except` takes them away again. Attributes in group All are
// read only by a full read, where `what` is -1, and `except` doesn't touch them. So -1 with
// Position excepted reads heights and colours but leaves Left and Top alone. Group None, which
// holds "aTID", is not read here at all.
bool FieldXMLAttributeRead(const FieldXMLAttribute& attribute, int32_t what, int32_t except) {
    switch (attribute.group) {
        case G::None: return false;
        case G::All: return what == -1;
        default: {
            const auto bit = static_cast<int32_t>(attribute.group);
            return (what & bit) != 0 && (except & bit) == 0;
        }
    }
}

void ReadFieldXMLAttribute(const FieldXMLAttribute& attribute, const std::string_view* text, FieldRecord& row) {
    // Comes before the default is considered, so a missing name or number format leaves what the
    // record already holds.
    if (!text && attribute.kept) return;
    switch (attribute.encoding) {
        // These two have no member to fill. ReadStyle hands a data source ID to its caller's
        // function instead.
        case E::DataSourceID:
        case E::TemplateID:
            return;
        default:
            // From here the member's type alone decides the conversion, so NumberText reads like
            // any integer and ProviderIDs like any text.
            std::visit(Store{attribute, text, row}, attribute.member);
    }
}

}  // namespace rw

namespace rw {

namespace {

void ReadCommon(const XMLDOMElement& field, int32_t what, int32_t except, FieldRecord& row, FieldXMLPresence* present) {
    // Looked up before any filtering, so a field without "eC" is refused even when no common
    // attribute was asked for.
    const XMLDOMElement common = field.FirstElementByTagName("eC");
    if (common.IsNull()) throw RWError(errors::InvalidProcedureCall, "A field without eC");
    for (std::size_t at = 0; at < std::size(kCommon); ++at) {
        const auto& attribute = kCommon[at];
        if (!FieldXMLAttributeRead(attribute, what, except)) continue;
        // The optional has to outlive the read, because the view below points into its text.
        const auto text = common.GetAttribute(attribute.name);
        const std::string_view value = text ? std::string_view(*text) : std::string_view();
        ReadFieldXMLAttribute(attribute, text ? &value : nullptr, row);
        if (present && text) present->set(at);
    }
}

// Each attribute of "eS" is looked up once: one pass over the element's attributes files them by
// their place in the table, then the table is walked in order.
void ReadStyle(const XMLDOMElement& field, int32_t what, int32_t except, FieldRecord& row,
               const std::function<void(std::string_view)>& dataSource, FieldXMLPresence* noted) {
    XMLDOMElement style;  // the texts below point into its document, which the caller keeps
    std::array<std::string_view, std::size(kStyle)> texts;
    // Tells an attribute with an empty value from one that isn't there; both leave an empty view
    // in `texts`.
    std::bitset<std::size(kStyle)> present;
    // Null when the answers can't be kept, and the loop then asks about each attribute separately.
    const std::vector<char>* applying = FieldXMLStyleAttributesApplying(row.FieldType);
    for (std::size_t at = 0; at < std::size(kStyle); ++at) {
        const auto& attribute = kStyle[at];
        if (!FieldXMLAttributeRead(attribute, what, except)) continue;
        if (applying ? !(*applying)[at] : !FieldXMLAttributeApplies(attribute, row.FieldType)) continue;
        // The element is sought when the first attribute passes both filters, so a read that wants
        // no style attribute doesn't need "eS" to exist.
        if (style.IsNull()) {
            style = field.FirstElementByTagName("eS");
            if (style.IsNull()) throw RWError(errors::InvalidProcedureCall, "A field without eS");
            style.ForEachAttribute([&](std::string_view name, std::string_view value) {
                const int32_t found = FieldXMLStyleAttributeIndex(name);
                // Unknown names are skipped without an error, and if a name came twice the first
                // value would stand.
                if (found < 0 || present[static_cast<std::size_t>(found)]) return;
                present[static_cast<std::size_t>(found)] = true;
                texts[static_cast<std::size_t>(found)] = value;
            });
        }
        const std::string_view* text = present[at] ? &texts[at] : nullptr;
        // Style bits follow the common ones: "aBC" at position 0 is bit 7. The bit is set before
        // the conversion, so it can be set even when the read then raises.
        if (noted && text) noted->set(std::size(kCommon) + at);
        if (attribute.encoding != E::DataSourceID) {
            // An empty ID, or a caller that passed no function, leaves the data source out without
            // an error.
            ReadFieldXMLAttribute(attribute, text, row);
        } else if (text && !text->empty() && dataSource) {
            dataSource(*text);
        }
    }
}

}  // namespace

// Values go straight into `row`, so if a later attribute raises, the earlier ones have already
// been changed. A caller that wants all or nothing should read into a copy.
void ReadFieldXMLAttributes(const XMLDOMElement& field, int32_t what, int32_t except, FieldRecord& row,
                            const std::function<void(std::string_view)>& dataSource, FieldXMLPresence* present) {
    ReadCommon(field, what, except, row, present);
    ReadStyle(field, what, except, row, dataSource, present);
}

std::string ReadFieldXMLAttributesOrReason(const XMLDOMElement& field, int32_t what, int32_t except, FieldRecord& row,
                                           const std::function<void(std::string_view)>& dataSource,
                                           FieldXMLPresence* present) {
    try {
        ReadFieldXMLAttributes(field, what, except, row, dataSource, present);
        return {};
    } catch (const RWError& error) {
        // An empty result means success, so an error without a description needs a text of its
        // own. Exceptions other than RWError pass through.
        return error.Description().empty() ? "unreadable" : error.Description();
    }
}

std::string CheckFieldXMLAttributes(const XMLDOMElement& field, int32_t fieldType, int32_t what, int32_t except) {
    FieldRecord scratch;
    scratch.FieldType = fieldType;
    // With no function for data sources, their IDs are not examined; a passing check says nothing
    // about them.
    return ReadFieldXMLAttributesOrReason(field, what, except, scratch, nullptr);
}

void RefuseFieldElement(const std::string& reason) {
    throw RWError(errors::InvalidProcedureCall, "Malformed field element: " + reason);
}

// Returns the kind, from 1 to 9, after checking the element's shape but not its attribute values.
int32_t FieldElementKind(const XMLDOMElement& field) {
    if (field.NodeName() != "eF") RefuseFieldElement("\"" + field.NodeName() + "\" is no field");
    const std::string code = field.GetAttribute("aF").value_or("");
    int32_t fieldType = 0;
    // from_chars takes no leading blank or plus sign and ignores the locale. A missing "aF"
    // becomes an empty text and fails, "3x" stops before its end and is refused, and a number too
    // large for int32_t reports a failure.
    const auto [end, failure] = std::from_chars(code.data(), code.data() + code.size(), fieldType);
    if (failure != std::errc() || end != code.data() + code.size() || fieldType < 1 || fieldType > 9)
        RefuseFieldElement("no field kind \"" + code + "\"");
    if (field.FirstElementByTagName("eC").IsNull() || field.FirstElementByTagName("eS").IsNull())
        RefuseFieldElement("eC or eS missing");
    return fieldType;
}

void CheckFieldElement(const XMLDOMElement& field) {
    const int32_t fieldType = FieldElementKind(field);
    // The values -1 and 0 ask for every group and except none. The kind has to be known first,
    // since it decides which style attributes are converted and so can fail.
    if (const std::string reason = CheckFieldXMLAttributes(field, fieldType, -1, 0); !reason.empty())
        RefuseFieldElement(reason);
}

}  // namespace rw
