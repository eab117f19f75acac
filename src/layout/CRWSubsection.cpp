/*
 * Keeps the property values of one strip of a report section and moves them between callers, the
 * server's format objects and XML. Constant tables at the top tie a property id to its field, its
 * setter rule, its format entry and its XML attribute, and the methods further down loop over
 * those tables. A setter goes through Let, which converts the value, applies the rule, stores it,
 * notifies observers and in most cases logs an undo entry; reading a format stores straight into
 * the values. Layout, section and field collection are found through the document's registry by
 * the strip's id, so Construct has to run first, and Terminate cuts those ties.
 */
#include "layout/CRWSubsection.h"

#include "layout/CRWSubsectionFace.h"
#include "core/RWModelFace.h"

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWKeepableValue.h"
#include "core/RWRuntime.h"
#include "core/RWVariantAs.h"
#include "core/RWXMLElementStage.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCalls.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWXML.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/RWFieldGroupKey.h"
#include "fields/CRWFieldContainerIterator.h"
#include "fields/CRWFields.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWField.h"
#include "formatting/CRWDefaults.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "properties/CRWPropValue.h"
#include "properties/CRWPropValues.h"
#include "properties/CRWPropValuesIterator.h"
#include "properties/RWPropertyID.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/ServerConstants.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWSubsection";
// Message number of the undo caption that ChangeProperties falls back on when its caller gives an
// empty one.
constexpr int32_t kChangePropertiesCaption = 1275;

using V = CRWSubsection::Values;
using Field = std::variant<int32_t V::*, bool V::*, double V::*, std::string V::*>;

// Which setter rule a property follows.
enum class Rule { Plain, NonNegative, BackColor, Gradient, Height, Name };

// Ties a property id to a pointer to its member, so that a single visitor can read, convert or
// store a property whatever its type. A new strip property needs a row here before Let, GetValue
// or Store will take its id.
struct PropertyRow {
    int32_t id;
    Field field;  // its type is the property's type, and the conversion of ChangeProperty
    Rule rule;
};

// clang-format off
constexpr PropertyRow kProperties[] = {
    {2, &V::BackColor, Rule::BackColor},         {3, &V::BackStyle, Rule::Plain},
    {19, &V::CanGrowHeight, Rule::Plain},        {20, &V::CanGrowWidth, Rule::Plain},
    {21, &V::CanShrinkHeight, Rule::Plain},      {22, &V::CanShrinkWidth, Rule::Plain},
    {41, &V::ForceNewPage, Rule::Plain},         {44, &V::GradientColor, Rule::Gradient},
    {45, &V::GradientVariant, Rule::Gradient},   {57, &V::Height, Rule::Height},
    {60, &V::HideIfEmpty, Rule::Plain},          {69, &V::KeepTogether, Rule::Plain},
    {84, &V::MaxHeight, Rule::NonNegative},      {85, &V::MaxWidth, Rule::NonNegative},
    {87, &V::Name, Rule::Name},                  {110, &V::RepeatHorizontally, Rule::Plain},
    {111, &V::RepeatSection, Rule::Plain},       {140, &V::ShowInHTMLViewMode, Rule::Plain},
    {186, &V::Tooltip, Rule::Plain},             {196, &V::Visible, Rule::Plain},
    {214, &V::Width, Rule::Plain},
};
// clang-format on

// Ids that stand for something other than a strip property in the tables below.
constexpr int32_t kSectionExpanded = 32;  // the owning section's Expanded
constexpr int32_t kHeight = 57;           // the own height (read), the shown height (format)
constexpr int32_t kGradientVariant = 45;  // written through its own codec
constexpr int32_t kIndex = 0;             // the position among the section's strips

// The row of each property id, by id; -1 for an id that is no strip property.
constexpr auto kPropertyRowOf = [] {
    // Filled at compile time: id 2 gets row 0, id 3 row 1, id 19 row 2. An id in kProperties that
    // is not below kPropertyCount would index past the array, which a constant expression does not
    // allow, so the build stops. Rows are kept as int8_t, which limits the table to 128 rows.
    std::array<int8_t, kPropertyCount> rows{};
    // Without this fill the unused ids would hold 0, which means row 0, the BackColor row.
    rows.fill(-1);
    for (std::size_t row = 0; row < std::size(kProperties); ++row) rows[static_cast<std::size_t>(kProperties[row].id)] = static_cast<int8_t>(row);
    return rows;
}();

// Gives null both for an id outside the array and for a gap inside it, so callers have a single
// test to make. Id 57 finds row 9, the height; id 32 finds -1 and gives null, because the expanded
// flag belongs to the section.
const PropertyRow* FindProperty(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(kPropertyRowOf.size())) return nullptr;
    const int8_t row = kPropertyRowOf[static_cast<std::size_t>(id)];
    return row < 0 ? nullptr : &kProperties[static_cast<std::size_t>(row)];
}

// The value type behind a member pointer: `bool V::*` gives bool. Applying the pointer to an
// lvalue yields a reference, which remove_cvref_t strips so that the type can be passed to
// VariantAs.
template <class T>
using MemberValue = std::remove_cvref_t<decltype(std::declval<V&>().*std::declval<T>())>;

// `value` converted to the type of the property's field; raises 13 when it does not convert and 5
// when the strip could not keep it (a text that is no UTF-8, a number that is not finite, a
// gradient variant a format does not keep, which a save would turn into another).
Variant Typed(const PropertyRow& row, const Variant& value) {
    Variant typed =
        std::visit([&](auto member) { return Variant(VariantAs<MemberValue<decltype(member)>>(value)); }, row.field);
    RWRequireKeepableValue(row.id, typed);
    // The gradient variant has a second check because being a keepable number is not enough for
    // it; the check runs on the converted value, so a text holding a number is judged by that
    // number.
    if (row.id == kGradientVariant) RWRequireGradientVariant(typed.ToLong());
    return typed;
}

// The formatting entries of a strip, in reading and writing order. Scopes: bit 0 the whole strip
// (0), bit 1 the default formatting (1), bit 2 the background (2).
constexpr int kScopeAll = 1, kScopeDefaults = 2, kScopeBackground = 4;
constexpr int kScopes01 = kScopeAll | kScopeDefaults;
// A scope number s selects the rows whose mask has the bit 1 << s. Scope 2 tests for 4, which just
// the four pattern rows carry, so reading or saving a background leaves sizes and paging alone.
constexpr int kScopesAny = kScopes01 | kScopeBackground;

// `set` and `number` address the entry in the server's format, `id` says which value it belongs
// to, and `defaultValue` is handed to the helper on reading and on saving alike.
struct FormatRow {
    std::string_view set;
    int32_t number;
    int32_t id;
    Variant defaultValue;
    int scopes;
};

// These defaults are not those of kXmlRows: height is 0.5 here and 0.0 there, width 1.0 and 0.0,
// back style 0 and 1. The two tables therefore cannot share a default column. The number and
// default of the gradient row are not used, since both loops branch on its id first. Name (87) has
// no row in either table, so neither route carries it.
const FormatRow kFormatRows[] = {
    {propset::AppearanceId, 6, 186, Variant(std::string()), kScopeAll},
    {propset::AppearanceId, 2, 196, Variant(true), kScopeAll},
    {propset::SectionId, 8, 140, Variant(true), kScopeAll},
    {propset::SectionId, 5, kSectionExpanded, Variant(true), kScopes01},
    {propset::SectionId, 2, 41, Variant(int32_t{0}), kScopes01},
    {propset::SectionId, 9, 60, Variant(false), kScopes01},
    {propset::SectionId, 4, 69, Variant(false), kScopes01},
    {propset::SectionId, 7, 110, Variant(false), kScopes01},
    {propset::SectionId, 1, 111, Variant(false), kScopes01},
    {propset::SizeId, 3, 19, Variant(true), kScopes01},
    {propset::SizeId, 10, 20, Variant(true), kScopes01},
    {propset::SizeId, 4, 21, Variant(true), kScopes01},
    {propset::SizeId, 11, 22, Variant(true), kScopes01},
    {propset::SizeId, 2, kHeight, Variant(0.5), kScopes01},
    {propset::SizeId, 5, 84, Variant(0.0), kScopes01},
    {propset::SizeId, 12, 85, Variant(0.0), kScopes01},
    {propset::SizeId, 1, 214, Variant(1.0), kScopes01},
    {propset::PatternsId, 1, 2, Variant(int32_t{16777215}), kScopesAny},
    {propset::PatternsId, 4, 3, Variant(int32_t{0}), kScopesAny},
    {propset::PatternsId, 6, 44, Variant(int32_t{16777215}), kScopesAny},
    {propset::PatternsId, 0, kGradientVariant, Variant(), kScopesAny},
};

// The attributes of the strip's "eP" element, in writing and reading order, with the value each
// leaves out when written and takes when absent.
struct XmlRow {
    // The default is part of the file format: an attribute left out on writing comes back as this
    // value, so changing it changes what existing XML means.
    std::string_view name;
    int32_t id;
    Variant defaultValue;
};

// The type of a default matters as well as its value. ResolveXmlRow takes the direct route only
// when it matches the field's type, so an int32_t default on a double such as "aW" would send that
// attribute through the general path. A new row needs its id in kProperties too, or a branch of
// its own in the reader and the writer.
const XmlRow kXmlRows[] = {
    {"aBC", 2, Variant(int32_t{16777215})}, {"aBS", 3, Variant(int32_t{1})},
    {"aCGH", 19, Variant(true)},            {"aCGW", 20, Variant(true)},
    {"aCSH", 21, Variant(true)},            {"aCSW", 22, Variant(true)},
    {"aE", kSectionExpanded, Variant(true)}, {"aFNP", 41, Variant(int32_t{0})},
    {"aGrC", 44, Variant(int32_t{16777215})}, {"aGrV", 45, Variant(int32_t{0})},
    {"aH", kHeight, Variant(0.0)},          {"aHE", 60, Variant(false)},
    {"aIx", kIndex, Variant()},             {"aK", 69, Variant(false)},
    {"aMH", 84, Variant(0.0)},              {"aMW", 85, Variant(0.0)},
    {"aRH", 110, Variant(false)},           {"aRS", 111, Variant(false)},
    {"aSW", 140, Variant(true)},            {"aTT", 186, Variant(std::string())},
    {"aV", 196, Variant(true)},             {"aW", 214, Variant(0.0)},
};

// One attribute of the "eP" element, left out when it equals the row's default, as RWGetAttrXML2
// writes it.
template <class T>
void WriteUnlessDefault(RWXMLElementStage& xml, const XmlRow& row, const T& value) {
    // The slower route, through Variants; WriteProperties also uses it for doubles that are not
    // finite.
    xml.Writer().ValueAttributeUnlessDefault(row.name, Variant(value), row.defaultValue);
}

// How each "eP" attribute is written, resolved once from the tables above: a flag, number or
// double member whose default has the member's own type is compared and written in place, with
// no Variant made; any other goes through the general path.
struct XmlWriteRow {
    // Flag, Number and Double are read from the values by offset; Index and SectionExpanded take
    // their value from the arguments of WriteProperties, and Tooltip has its own escaped output.
    enum class Kind : uint8_t { Index, SectionExpanded, Tooltip, Flag, Number, Double, General };
    const XmlRow* row = nullptr;
    // ` name="`, copied as eight bytes at once (the names are short; a longer one is General).
    char start[8] = {};
    // Which member holds the default follows from `kind`: `flag` for Flag and SectionExpanded,
    // `number` for Number, `real` for Double. For the other kinds the union is not read.
    union {
        bool flag;
        int32_t number;
        double real = 0.0;
    } defaultValue;
    // Sixteen bits are enough only while the member lies within the first 65536 bytes of the
    // values.
    uint16_t offset = 0;  // of the member in the values
    Kind kind = Kind::General;
    uint8_t startSize = 0;

    // The member's value in `values`, of the row's kind.
    template <class T>
    T ValueIn(const V& values) const {
        // T has to be the type that the row's kind stands for, since the bytes are copied without
        // a check: asking a Flag row for a double would also take in the bytes that follow the
        // flag.
        T value;
        std::memcpy(&value, reinterpret_cast<const char*>(&values) + offset, sizeof value);
        return value;
    }
};

// Where a member lies in the values.
template <class T>
uint16_t OffsetOf(T V::* member) {
    // The offsetof macro needs a member's name, and here there is just a member pointer, so the
    // distance is measured on a real object. The probe is static, so each member type builds it
    // once.
    static const V probe;
    return static_cast<uint16_t>(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

// ` name="` fits the eight bytes of a row's start.
constexpr std::size_t kLongestPackedName = 5;

// Puts ` name="`, the value `put` writes and `"` in place on the stage.
template <class Put>
void PutRow(RWXMLElementStage& xml, const XmlWriteRow& write, Put&& put) {
    // The room reserved has to cover the eight start bytes, the longest value `put` can write and
    // the closing quote, because nothing below checks the space again.
    char* at = xml.Reserve(RWXMLElementStage::kRowRoom);
    // Eight bytes are copied even when the start is shorter. For "aBC" the start is six bytes
    // long, so the value begins at offset 6 and overwrites the two zero bytes of padding. `put`
    // has to return the position just after its last character, where the quote goes.
    std::memcpy(at, write.start, sizeof write.start);
    at = put(at + write.startSize);
    *at++ = '"';
    xml.Commit(at);
}

// Picks the writing route for one attribute. The index and the expanded flag are tested first
// because they have no row in kProperties, and the tooltip comes before the property lookup
// because it needs escaping. Whatever matches no branch keeps the initial kind General, which is
// slower but handles each field type.
XmlWriteRow ResolveXmlRow(const XmlRow& row) {
    using Kind = XmlWriteRow::Kind;
    XmlWriteRow resolved;
    resolved.row = &row;
    const VariantType type = row.defaultValue.Type();
    if (row.id == kIndex) {
        resolved.kind = Kind::Index;
    } else if (row.id == kSectionExpanded) {
        resolved.kind = type == VariantType::Bool ? Kind::SectionExpanded : Kind::General;
        if (type == VariantType::Bool) resolved.defaultValue.flag = row.defaultValue.ToBool();
    } else if (row.id == 186) {
        resolved.kind = Kind::Tooltip;
    } else if (const PropertyRow* property = FindProperty(row.id)) {
        // Both the field's type and the default's type have to agree, or the union would be filled
        // from a Variant of another type. "aGrC", for example, is an int32_t field with an int32_t
        // default, so it becomes a Number row with the default 16777215.
        if (const auto* flag = std::get_if<bool V::*>(&property->field); flag && type == VariantType::Bool) {
            resolved.kind = Kind::Flag;
            resolved.offset = OffsetOf(*flag);
            resolved.defaultValue.flag = row.defaultValue.ToBool();
        } else if (const auto* number = std::get_if<int32_t V::*>(&property->field); number && type == VariantType::I4) {
            resolved.kind = Kind::Number;
            resolved.offset = OffsetOf(*number);
            resolved.defaultValue.number = row.defaultValue.ToLong();
        } else if (const auto* real = std::get_if<double V::*>(&property->field); real && type == VariantType::R8) {
            resolved.kind = Kind::Double;
            resolved.offset = OffsetOf(*real);
            resolved.defaultValue.real = row.defaultValue.ToDouble();
        }
    }
    // A space, five letters, an equals sign and a quote make exactly eight bytes, so a sixth
    // letter would run past `start`. A longer name falls back to General; the tooltip may keep its
    // kind because it is written by name and does not use `start`.
    if (row.name.size() > kLongestPackedName) {
        if (resolved.kind != Kind::Tooltip) resolved.kind = Kind::General;
    } else {
        resolved.start[0] = ' ';
        std::memcpy(resolved.start + 1, row.name.data(), row.name.size());
        std::memcpy(resolved.start + 1 + row.name.size(), "=\"", 2);
        // The three extra bytes are the space, the equals sign and the quote: "aCGH" gives 4 + 3 =
        // 7.
        resolved.startSize = static_cast<uint8_t>(row.name.size() + 3);
    }
    return resolved;
}

// The rows are resolved on the first call and shared by later ones. Each keeps a pointer into
// kXmlRows, which stays valid because that table has static storage.
const std::array<XmlWriteRow, std::size(kXmlRows)>& XmlWriteRows() {
    static const auto rows = [] {
        std::array<XmlWriteRow, std::size(kXmlRows)> resolved;
        for (std::size_t at = 0; at < resolved.size(); ++at) resolved[at] = ResolveXmlRow(kXmlRows[at]);
        return resolved;
    }();
    return rows;
}

void WriteFlagUnlessDefault(RWXMLElementStage& xml, const XmlWriteRow& write, bool value) {
    if (value == write.defaultValue.flag) return;
    PutRow(xml, write, [value](char* at) {
        // Both literals are padded to eight bytes so that the copy has a fixed size. The returned
        // end, 4 or 5 characters on, leaves the padding out, and the closing quote lands on its
        // first zero.
        std::memcpy(at, value ? "True\0\0\0\0" : "False\0\0\0", 8);
        return at + (value ? 4 : 5);
    });
}

// Terminate sets document_ to null, so a method that comes here afterwards raises a missing-object
// error instead of going through a null pointer.
CRWDocument& Required(CRWDocument* document) {
    if (!document) throw RWError::MissingObject("document");
    return *document;
}

// A missing section counts as shared. Callers rely on this: a false answer means that the section
// exists and may be used without another test.
bool IsShared(const std::shared_ptr<CRWSection>& section) { return !section || section->IsShared(); }

// The first element of that name below `element`; the empty element when there is none.
XMLDOMElement FirstBelow(const XMLDOMElement& element, const char* name) {
    const auto found = element.GetElementsByTagName(name);
    return found.empty() ? XMLDOMElement() : found.front();
}

// Switches the dependent rules off for a scope and back on on every path.
class PropagationOff {
public:
    // Lets LoadFromXML set colours and style as they were written, without LetDependent deriving
    // one from the other. The destructor switches the rules on rather than restoring an earlier
    // state, so two of these must not be nested on one strip.
    explicit PropagationOff(CRWSubsection& subsection) : subsection_(subsection) {
        subsection_.SetPropagatePropertyChanges(false);
    }
    ~PropagationOff() { subsection_.SetPropagatePropertyChanges(true); }
    PropagationOff(const PropagationOff&) = delete;
    PropagationOff& operator=(const PropagationOff&) = delete;

private:
    CRWSubsection& subsection_;
};

}  // namespace

// ---- Values ----

Variant CRWSubsection::GetValue(int32_t propertyId) {
    // An id that is no strip property gives an empty Variant, not an error.
    const PropertyRow* row = FindProperty(propertyId);
    if (!row) return Variant();
    // The height goes through Height(), which may answer with the layout's shared height, whereas
    // Store writes the strip's own. Reading 57 right after storing it can therefore give a
    // different number.
    if (propertyId == kHeight) return Variant(Height());
    return std::visit([&](auto member) { return Variant(values_.*member); }, row->field);
}

// The bare write: no setter rule, no notice, no undo entry. The setters call it after their own
// checks, and ReadFormat calls it for values that are being loaded. An unknown id is ignored.
void CRWSubsection::Store(int32_t propertyId, const Variant& value) {
    const PropertyRow* row = FindProperty(propertyId);
    if (!row) return;
    std::visit([&](auto member) { values_.*member = VariantAs<MemberValue<decltype(member)>>(value); },
               row->field);
}

// Observers get the property and strip ids, not the value. The outcome of the call is ignored, so
// a failing observer does not undo or stop a change that is already stored.
void CRWSubsection::Notify(int32_t propertyId) {
    if (document_ && document_->Observers())
        RWCallIgnoringStatus(*document_->Observers(), &CRWDocumentObservers::OnChangeSubsectionProp, propertyId, id_);
}

// The old value is passed in because the new one has already been stored when this runs. Without
// an undo stack nothing is recorded.
void CRWSubsection::LogChange(int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    if (document_ && document_->UndoStack())
        document_->UndoStack()->LogCmdSubsectionProperty(id_, propertyId, oldValue, newValue);
}

// ---- Setters ----

void CRWSubsection::SetBackColor(int32_t value) { Let(2, Variant(value)); }
void CRWSubsection::SetBackStyle(int32_t value) { Let(3, Variant(value)); }
void CRWSubsection::SetCanGrowHeight(bool value) { Let(19, Variant(value)); }
void CRWSubsection::SetCanGrowWidth(bool value) { Let(20, Variant(value)); }
void CRWSubsection::SetCanShrinkHeight(bool value) { Let(21, Variant(value)); }
void CRWSubsection::SetCanShrinkWidth(bool value) { Let(22, Variant(value)); }
void CRWSubsection::SetForceNewPage(int32_t value) { Let(41, Variant(value)); }
void CRWSubsection::SetGradientColor(int32_t value) { Let(44, Variant(value)); }
void CRWSubsection::SetGradientVariant(int32_t value) { Let(45, Variant(value)); }
void CRWSubsection::SetHeight(double value) { Let(kHeight, Variant(value)); }
void CRWSubsection::SetHideIfEmpty(bool value) { Let(60, Variant(value)); }
void CRWSubsection::SetKeepTogether(bool value) { Let(69, Variant(value)); }
void CRWSubsection::SetMaxHeight(double value) { Let(84, Variant(value)); }
void CRWSubsection::SetMaxWidth(double value) { Let(85, Variant(value)); }
void CRWSubsection::SetName(const std::string& value) { Let(87, Variant(value)); }
void CRWSubsection::SetRepeatHorizontally(bool value) { Let(110, Variant(value)); }
void CRWSubsection::SetRepeatSection(bool value) { Let(111, Variant(value)); }
void CRWSubsection::SetShowInHTMLViewMode(bool value) { Let(140, Variant(value)); }
void CRWSubsection::SetTooltip(const std::string& value) { Let(186, Variant(value)); }
void CRWSubsection::SetVisible(bool value) { Let(196, Variant(value)); }
void CRWSubsection::SetWidth(double value) { Let(214, Variant(value)); }

// The common way in for the setters. The value is converted before the switch, so one that does
// not convert raises an error while the strip is still unchanged. Errors end in ReportAndSwallow
// and the method returns nothing; a caller that needs a status uses ChangeProperty.
void CRWSubsection::Let(int32_t propertyId, const Variant& value) {
    const PropertyRow* row = FindProperty(propertyId);
    if (!row) return;
    ReportAndSwallow(kClass, "Let", 0, [&] {
        const Variant typed = Typed(*row, value);
        switch (row->rule) {
            case Rule::Plain: LetPlain(propertyId, typed); break;
            case Rule::NonNegative:
                // A negative limit is dropped without an error: SetMaxHeight(-1) leaves the former
                // maximum in place.
                if (typed.ToDouble() >= 0) LetPlain(propertyId, typed);
                break;
            case Rule::Height: LetHeight(typed.ToDouble()); break;
            case Rule::BackColor:
            // The last argument is the style the property belongs to: 1 for the background colour,
            // 2 for the two gradient properties.
            case Rule::Gradient: LetDependent(propertyId, typed, row->rule == Rule::BackColor ? 1 : 2); break;
            case Rule::Name:
                // A rename is announced to observers but gets no undo entry, unlike the other
                // rules.
                if (values_.Name != typed.ToString()) {
                    values_.Name = typed.ToString();
                    Notify(87);
                }
                break;
        }
        return 0;
    });
}

void CRWSubsection::LetPlain(int32_t propertyId, const Variant& typed) {
    // Has to be read before Store, which overwrites it; both the comparison and the undo entry
    // need it.
    const Variant old = GetValue(propertyId);
    // An equal value ends here, so setting a property to what it already holds produces neither a
    // notice nor an undo step.
    if (VariantEquals(old, typed)) return;
    Store(propertyId, typed);
    Notify(propertyId);
    LogChange(propertyId, old, typed);
}

// Negative heights are ignored, as for the maximum sizes. Zero is accepted.
void CRWSubsection::LetHeight(double value) {
    if (value < 0) return;
    double old = values_.Height;
    // Strips that render side by side share the layout's height, so the value goes there and the
    // strip's own height stays as it was. The comparison is also with the shared height: with an
    // own height of 2.0 and a shared one of 3.0, setting 2.0 is a change and lowers the shared
    // height to 2.0.
    if (RenderHorizontally()) {
        const auto layout = RWRequire(Layout(), "layout");
        old = layout->HorizontalHeight();
        if (value == old) return;
        layout->SetHorizontalHeight(value);
    } else {
        if (value == old) return;
        values_.Height = value;
    }
    Notify(kHeight);
    LogChange(kHeight, Variant(old), Variant(value));
}

// BackColor (`style` 1) and the gradient (`style` 2): a value already stored changes nothing
// only while the style already fits; otherwise the change, and the style it implies, are one
// undo step.
void CRWSubsection::LetDependent(int32_t propertyId, const Variant& typed, int32_t style) {
    const Variant old = GetValue(propertyId);
    // A background colour fits any style but 1, while a gradient fits only style 2. Setting the
    // colour to the value it already has under style 1 therefore still goes on and moves the style
    // to 0.
    const bool fits = style == 1 ? values_.BackStyle != 1 : values_.BackStyle == 2;
    if (VariantEquals(old, typed) && fits) return;
    UndoGroup group(Required(document_).UndoStack(), RWGetPropertyName(propertyId));
    Store(propertyId, typed);
    // SetBackStyle takes the full route through Let and LetPlain, so it logs its own entry. It is
    // called while the group is open, which puts the style and the colour into one step, the style
    // first.
    if (propagate_) {
        if (style == 2) SetBackStyle(2);
        else if (values_.BackStyle == 1) SetBackStyle(0);
    }
    LogChange(propertyId, old, typed);
    group.Close();
    // Sent after the group is closed. The notice for an implied style has already gone out by
    // then, from inside LetPlain.
    Notify(propertyId);
}

// A strip without a section counts as not rendering horizontally, which makes the height methods
// fall back on its own height.
bool CRWSubsection::RenderHorizontally() {
    const auto section = Section();
    return section && section->RenderHorizontally();
}

// Stores no flag; whether strips render side by side is the section's property. Passing true lifts
// the layout's shared height to this strip's own height if that is larger and does not lower it:
// an own height of 3 raises a shared 2 to 3, an own height of 1 leaves it at 2. Passing false does
// nothing.
void CRWSubsection::SetRenderHorizontally(bool value) {
    if (!value) return;
    const auto layout = RWRequire(Layout(), "layout");
    if (values_.Height > layout->HorizontalHeight()) layout->SetHorizontalHeight(values_.Height);
}

// LoadFromXML calls this once the own height is stored, because the comparison in
// SetRenderHorizontally needs it.
void CRWSubsection::RaiseSharedHeight() {
    if (RenderHorizontally()) SetRenderHorizontally(true);
}

double CRWSubsection::Height() {
    return ReportAndSwallow(kClass, "Height", 0.0, [&] {
        // The own height stays in values_.Height while the shared one is shown, so it is still
        // there if the section stops rendering horizontally.
        return RenderHorizontally() ? RWRequire(Layout(), "layout")->HorizontalHeight() : values_.Height;
    });
}

// ---- Lookups ----

std::string CRWSubsection::COMFieldGroupKey() {
    // Reading the key can change the document: with no key yet, a field group is added for this
    // strip. If that fails the key stays empty, so the next call tries again. GetVKBFieldGroupNode
    // does the same job but reports the failure.
    if (comFieldGroupKey_.empty() && document_) {
        TrapSilently(0, [&] {
            std::string key;
            ErrorInfoPtr errorInfo;
            RWStatus status = RWStatus::Failed;
            RWRequire(document_->DocumentManipulator(false), "manipulator")
                ->ManipAddFieldGroup(*document_, comKey_, key, errorInfo, status);
            // The key is kept only on Done, so whatever a failed call may have left in `key` is
            // not taken for a field group.
            if (status == RWStatus::Done) KeepFieldGroupKey(key);
            return 0;
        });
    }
    return comFieldGroupKey_;
}

// Both places that create a field group come through here, so that the new key is also passed to
// RWForgetFieldGroupOnTakeBack. Load sets the member directly, since the group it finds exists
// already.
void CRWSubsection::KeepFieldGroupKey(const std::string& key) {
    comFieldGroupKey_ = key;
    RWForgetFieldGroupOnTakeBack(Required(document_), ID(), key);
}

int32_t CRWSubsection::COMTreeType() {
    return TrapSilently(0, [&] {
        // Stays 0 when the lookup sets nothing; Thresholds reads 0 as having no tree.
        int32_t tree = 0;
        ErrorInfoPtr errorInfo;
        RWGetCOMTreeTypeFromNodeKey(Required(document_), comKey_, tree, errorInfo);
        return tree;
    });
}

// The cache is a weak pointer, so the strip does not keep its fields alive. A live pointer alone
// is not enough, because someone else may still hold a collection that is no longer bound; in that
// case the registry is asked again.
std::shared_ptr<CRWFields> CRWSubsection::Fields() {
    if (!document_ || !document_->Storage()) return nullptr;
    // Writing a section asks every strip for its fields: a lookup in the registry each time
    // would cost more than the writing.
    if (auto cached = fields_.lock(); cached && cached->IsBound()) return cached;
    auto found = FindFields();
    // A null result leaves the cache empty, so a strip asked before its fields are registered
    // finds them on a later call.
    fields_ = found;
    return found;
}

// Uses the document and its storage without a test, so the caller has to have checked both, as
// Fields does.
std::shared_ptr<CRWFields> CRWSubsection::FindFields() {
    return TrapSilently(std::shared_ptr<CRWFields>(), [&] {
        auto& storage = *document_->Storage();
        // The field collection is the strip's only child; the others are walked only when it is not.
        auto first = storage.GetFirstChild(id_);
        if (first && first->ObjectType() == RWObjectType::Fields) return QueryInterface<CRWFields>(first);
        const auto children = storage.GetChildren(id_);
        while (children->MoveNext()) {
            auto object = QueryInterface<IRWObject>(children->Current());
            if (object && object->ObjectType() == RWObjectType::Fields) return QueryInterface<CRWFields>(object);
        }
        return std::shared_ptr<CRWFields>();
    });
}

std::shared_ptr<CRWLayout> CRWSubsection::Layout() {
    // A cached layout is returned before the document is looked at, which is why Terminate has to
    // clear the cache.
    if (auto cached = layout_.lock()) return cached;
    if (!document_ || !document_->Storage()) return nullptr;
    auto found = QueryInterface<CRWLayout>(document_->Storage()->GetAncestor(id_, RWObjectType::Layout));
    if (found) {
        // Only an ancestor is cached. The current layout returned below can change from one call
        // to the next, and a cached one would go stale.
        layout_ = found;
        return found;
    }
    // The document's own page sections follow the layout the designer shows.
    return document_->Selection() ? document_->Selection()->CurrentLayout() : nullptr;
}

// While the cached section object lives, it is returned without asking the registry again.
// WriteProperties and the height methods depend on this lookup, so it runs often.
std::shared_ptr<CRWSection> CRWSubsection::Section() {
    if (auto cached = section_.lock()) return cached;
    if (!document_ || !document_->Storage()) return nullptr;
    auto found = QueryInterface<CRWSection>(document_->Storage()->GetAncestor(id_, RWObjectType::Section));
    section_ = found;
    return found;
}

UnknownPtr CRWSubsection::Thresholds() {
    return TrapSilently(UnknownPtr(), [&]() -> UnknownPtr {
        const int32_t tree = COMTreeType();
        // Leaves before the document definition is required, so a strip without a tree gives null
        // rather than raising an error.
        if (tree == 0) return nullptr;
        const auto definition = RWRequire(Required(document_).VKBDocumentDefinition(), "document definition");
        return QueryInterface<IThresholdsOwner>(definition->FindNode(tree, comKey_));
    });
}

// Turns a position into a field in two steps: the registry gives the id of the child at that
// index, and the collection gives the field with that id. No trap surrounds it, so errors reach
// the caller, among them the one for a position that has no child.
std::shared_ptr<IRWField> CRWSubsection::ZOrderItem(int32_t position) {
    const auto fields = RWRequire(Fields(), "fields");
    const std::string key = RWRequire(Required(document_).Storage(), "object registry")->GetChildIDByIndex(fields->ID(), position);
    if (key.empty()) throw RWError(errors::SubscriptOutOfRange, "No field at that position");
    return fields->ItemByID(key);
}

// ---- Changes by id ----

void CRWSubsection::ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "ChangeProperty", errorInfo, status, [&] {
        const PropertyRow* row = FindProperty(propertyId);
        // An id that is no strip property, or the name, counts as done without a change.
        // ChangeProperties can thus be given a list that holds other objects' properties and still
        // run to its end.
        if (!row || row->rule == Rule::Name) return RWStatus::Done;
        // Let converts again, but it keeps its errors to itself; converting here lets a bad value
        // show up in this method's status.
        const Variant typed = Typed(*row, value);  // before anything changes
        Let(propertyId, typed);
        return RWStatus::Done;
    });
}

void CRWSubsection::ChangeProperties(const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                                     ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "ChangeProperties", errorInfo, status, [&] {
        const std::string text =
            caption.empty() ? RWRuntime::Current()->MessageService()->GetString(kChangePropertiesCaption) : caption;
        std::shared_ptr<CRWPropValuesIterator> entries;
        RWStatus listed = RWStatus::Failed;
        RWRequire(values, "property values")->GetIterator(entries, errorInfo, listed);
        if (listed == RWStatus::Failed) return RWStatus::Failed;
        // One group spans the whole list, so that undoing takes the entries back as a single step
        // under `text`.
        UndoGroup group(Required(document_).UndoStack(), text);
        while (RWRequire(entries, "iterator")->MoveNext()) {
            const auto entry = RWRequire(entries->Current(), "property value");
            // The first failing entry ends the loop, and the method returns without reaching
            // group.Close(); what becomes of the entries already made is then up to the group's
            // destructor.
            if (RWCallFailed(errorInfo, *this, &CRWSubsection::ChangeProperty, entry->Prop(), entry->Value()))
                return RWStatus::Failed;
        }
        group.Close();
        return RWStatus::Done;
    });
}

void CRWSubsection::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    // Property 3, the back style, is the one with a fixed list. The values are appended to
    // whatever the collection already holds, and for other ids it stays untouched.
    if (propertyId != 3) return;
    for (int32_t style : {0, 1, 2}) collection.emplace_back(style);
}

// ---- Life, persistence ----

void CRWSubsection::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        // An empty id asks the document for a new one; a given id is kept, so a strip can be built
        // under an id that is already known.
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        propagate_ = true;
        return RWStatus::Done;
    });
}

void CRWSubsection::GetIndex(int32_t& index, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetIndex", errorInfo, status, [&] {
        const auto& storage = RWRequire(Required(document_).Storage(), "object registry");
        // A strip that has left the registry stands among no strips.
        const std::string parent = TrapSilently(std::string(), [&] { return storage->GetParentID(id_); });
        index = parent.empty() ? 0 : storage->GetChildIndex(parent, id_);
        return RWStatus::Done;
    });
}

void CRWSubsection::GetFieldContainerIterator(std::shared_ptr<CRWFieldContainerIterator>& iterator,
                                              ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetFieldContainerIterator", errorInfo, status, [&] {
        auto& document = Required(document_);
        // The iterator is given an owning interface pointer, which the registry can supply and a
        // bare `this` cannot. The strip therefore has to be in the registry before this is called.
        const auto self = QueryInterface<IRWFieldContainer>(RWRequire(document.Storage(), "object registry")->GetObject(id_));
        auto made = std::make_shared<CRWFieldContainerIterator>();
        if (RWCallFailed(errorInfo, *made, &CRWFieldContainerIterator::Initialize, document, self))
            return RWStatus::Failed;
        // Assigned after Initialize has succeeded, so a failed call leaves the caller's pointer as
        // it was.
        iterator = std::move(made);
        return RWStatus::Done;
    });
}

void CRWSubsection::GetVKBTemplateNode(const std::string& nodeKey, std::shared_ptr<IDefinitionNode>& node,
                                       ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetVKBTemplateNode", errorInfo, status, [&] {
        // The search runs in this strip's own tree, so `nodeKey` has to belong to that tree; a key
        // with no node there raises an error.
        const int32_t tree = COMTreeType();
        node = RWRequire(RWRequire(Required(document_).VKBDocumentDefinition(), "document definition")->FindNode(tree, nodeKey),
                         "template node");
        return RWStatus::Done;
    });
}

std::shared_ptr<IRWFields> CRWSubsection::FieldCollection() { return Fields(); }

RWStatus CRWSubsection::GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                             ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    GetVKBFieldGroupNode(create, node, errorInfo, status);
    return status;
}

// Gives an owning pointer to the strip itself by asking the registry for its own id, or null when
// there is no document or storage.
std::shared_ptr<CRWSubsection> CRWSubsection::Subsection() {
    if (!document_ || !document_->Storage()) return nullptr;
    return TrapSilently(std::shared_ptr<CRWSubsection>(), [&] {
        return QueryInterface<CRWSubsection>(document_->Storage()->GetObject(ID()));
    });
}

void CRWSubsection::GetVKBFieldGroupNode(bool create, std::shared_ptr<IDefinitionNode>& node,
                                         ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetVKBFieldGroupNode", errorInfo, status, [&] {
        auto& document = Required(document_);
        if (comFieldGroupKey_.empty()) {
            // Without a field group and without leave to create one, the call is Done and `node`
            // keeps what the caller put in it. A caller passing false should start with a null
            // node and test it afterwards.
            if (!create) return RWStatus::Done;
            std::string key;
            if (RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "manipulator"),
                             &CRWDocumentManipulator::ManipAddFieldGroup, document, comKey_, key))
                return RWStatus::Failed;
            KeepFieldGroupKey(key);
        }
        // Cleared first so that the null test below judges this lookup and not a node left over
        // from the caller.
        node = nullptr;
        if (RWFindVKBNode(document, server::kTreeContent, comFieldGroupKey_, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        // A key that names no node (a field group taken away on the server) is a failed lookup.
        if (!node) throw RWError(errors::ElementNotFound, "No field group node has the key " + comFieldGroupKey_);
        return RWStatus::Done;
    });
}

void CRWSubsection::Load(const std::shared_ptr<IDefinitionNode>& node, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        auto& document = Required(document_);
        RWRequire(node, "subsection node");
        // Kept first because later work depends on it: Save finds the strip's node by this key,
        // and adding a field group needs it too.
        comKey_ = node->NodeKey();
        // Found as the fields are, through a control group-by section wrapping it: a strip that
        // missed it would make a second field group and save its fields into that one.
        for (const auto& child : CRWDocument::CleanedChildren(*node)) {
            if (child->NodeType() == server::kNodeFieldGroup) {
                comFieldGroupKey_ = child->NodeKey();
                break;
            }
        }
        std::shared_ptr<IServerObject> format = node->Format();
        // Stays empty when the node has a format of its own; ReadFormat then takes the flag from
        // that format.
        std::optional<bool> expanded;
        if (!format) {
            // The document's defaults stand in, unchanged; page and report bands start collapsed.
            std::shared_ptr<IFormatObject> defaults;
            if (RWCallFailed(errorInfo, *RWRequire(document.Defaults(), "defaults"),
                             &CRWDefaults::GetSubsectionDefaults, defaults))
                return RWStatus::Failed;
            format = defaults;
            const auto section = Section();
            const auto type = section ? static_cast<int32_t>(section->SectionType()) : 0;
            // Section types 5 to 8 start collapsed: type 5 gives !(true), so false, while type 4
            // gives true. A missing section counts as type 0.
            expanded = !(type >= 5 && type <= 8);
        }
        ReadFormat(format, 0, expanded);
        auto fields = std::make_shared<CRWFields>();
        // The collection is constructed, then registered as a child of this strip, then filled.
        // Fields() finds it through the registry, so it cannot be reached before it is added.
        if (RWCallFailed(errorInfo, *fields, &CRWFields::Construct, document, std::string()) ||
            RWCallFailed(errorInfo, *RWRequire(document.Storage(), "object registry"), &CRWStorage::Add1,
                         std::shared_ptr<IRWObject>(fields), id_))
            return RWStatus::Failed;
        return RWCallFailed(errorInfo, *RWRequire(fields->Data(), "field records"),
                            &CRWFieldsData::LoadSubsectionFields, node)
                   ? RWStatus::Failed
                   : RWStatus::Done;
    });
}

void CRWSubsection::LoadFromFormat(const std::shared_ptr<IServerObject>& format, int32_t scope,
                                   ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromFormat", errorInfo, status, [&] {
        // With no override given, the section's expanded flag comes from the format if the scope
        // includes it.
        ReadFormat(format, scope, std::nullopt);
        return RWStatus::Done;
    });
}

// Writes into the values directly, so loading sends no notices for the strip's properties, logs no
// undo entries and applies no setter rules.
void CRWSubsection::ReadFormat(const std::shared_ptr<IServerObject>& format, int32_t scope,
                               std::optional<bool> expanded) {
    // Also keeps the shift below defined, since shifting by a negative count is not.
    if (!format || scope < 0 || scope > 2) return;
    for (const FormatRow& row : kFormatRows) {
        if (!(row.scopes & (1 << scope))) continue;
        if (row.id == kGradientVariant) {
            values_.GradientVariant = RWLoadGradientVariant(format);
            continue;
        }
        Variant value;
        RWGetPropertyValueByIndex(format, row.set, row.number, row.defaultValue, value, false);
        if (row.id == kSectionExpanded) {
            // The flag lives on the section, not on the strip, so loading one strip sets it for
            // the whole section. `expanded`, when given, wins over the value just read.
            if (const auto section = Section()) section->SetExpanded(expanded.value_or(value.ToBool()));
        } else if (row.id == kHeight) {
            values_.Height = value.ToDouble();
        } else {
            Store(row.id, value);
        }
    }
}

void CRWSubsection::SaveToFormat(const std::shared_ptr<IServerObject>& format, int32_t scope,
                                 ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToFormat", errorInfo, status, [&] {
        // A null format or an unknown scope counts as done, with nothing written.
        if (!format || scope < 0 || scope > 2) return RWStatus::Done;
        for (const FormatRow& row : kFormatRows) {
            if (!(row.scopes & (1 << scope))) continue;
            if (row.id == kGradientVariant) {
                if (RWSaveGradientVariant(format, values_.GradientVariant, errorInfo) == RWStatus::Failed)
                    return RWStatus::Failed;
                continue;
            }
            Variant value;
            // Saving requires a section where reading merely skips the flag. The other values come
            // from GetValue, so for a strip rendered side by side the height saved is the layout's
            // shared one; the XML gets the strip's own height.
            if (row.id == kSectionExpanded) value = Variant(RWRequire(Section(), "section")->Expanded());
            else value = GetValue(row.id);
            RWSavePropertyValueByIndex(format, row.set, row.number, row.defaultValue, value);
        }
        return RWStatus::Done;
    });
}

void CRWSubsection::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        auto& document = Required(document_);
        std::shared_ptr<IDefinitionNode> node;
        if (RWFindVKBNode(document, server::kTreeContent, comKey_, node, errorInfo) == RWStatus::Failed)
            return RWStatus::Failed;
        const std::shared_ptr<IServerObject> format = RWGetNodeFormat(document, RWRequire(node, "subsection node"));
        // The order matters: the format is filled first, and the manipulator receives it only if
        // that succeeded.
        if (RWCallFailed(errorInfo, *this, &CRWSubsection::SaveToFormat, format, 0) ||
            RWCallFailed(errorInfo, *RWRequire(document.DocumentManipulator(false), "manipulator"),
                         &CRWDocumentManipulator::ManipFormatSubsection, document, comKey_, format))
            return RWStatus::Failed;
        // The fields are saved last, after the strip's format has been handed over, so a failure
        // here does not take the format back.
        const auto fields = RWRequire(Fields(), "fields");
        return RWCallFailed(errorInfo, *RWRequire(fields->Data(), "field records"), &CRWFieldsData::SaveSubsectionFields)
                   ? RWStatus::Failed
                   : RWStatus::Done;
    });
}

void CRWSubsection::WriteProperties(RWXMLElementStage& xml, int32_t index, SectionFlagToWrite& section) {
    using Kind = XmlWriteRow::Kind;
    // `section` is passed from strip to strip during a walk, so the section is asked once and its
    // answer reused. It has to start fresh for each section, or strips would be written with a
    // neighbour's flag.
    if (!section.settled) {
        const auto own = Section();
        // For a shared section `expanded` stays empty and "aE" is not written; LoadFromXML skips
        // the attribute under the same condition.
        if (!IsShared(own)) section.expanded = own->Expanded();
        section.settled = true;
    }
    xml.Text("<eP");
    for (const XmlWriteRow& write : XmlWriteRows()) {
        const XmlRow& row = *write.row;
        switch (write.kind) {
            case Kind::Index:
                // Written even when it is 0, since the index has no default to be compared with.
                PutRow(xml, write, [index](char* at) { return RWXMLElementStage::PutNumber(at, index); });
                break;
            case Kind::SectionExpanded:
                if (section.expanded) WriteFlagUnlessDefault(xml, write, *section.expanded);
                break;
            case Kind::Tooltip:
                // An empty tooltip is left out and comes back as the row's empty default. The text
                // goes through the escaping writer because it may hold characters that XML
                // reserves.
                if (!values_.Tooltip.empty()) xml.Writer().EscapedAttribute(row.name, values_.Tooltip);
                break;
            case Kind::Flag: WriteFlagUnlessDefault(xml, write, write.ValueIn<bool>(values_)); break;
            case Kind::Number:
                if (const auto value = write.ValueIn<int32_t>(values_); value != write.defaultValue.number)
                    PutRow(xml, write, [value](char* at) { return RWXMLElementStage::PutNumber(at, value); });
                break;
            case Kind::Double: {
                const auto value = write.ValueIn<double>(values_);
                // Infinity and NaN are left to the general path, and PutNumberText sees finite
                // numbers only.
                if (!std::isfinite(value)) WriteUnlessDefault(xml, row, value);
                else if (value != write.defaultValue.real)
                    PutRow(xml, write, [value](char* at) { return PutNumberText(at, value); });
                break;
            }
            case Kind::General:
                // Repeats the special ids because ResolveXmlRow turns them into General too, for
                // instance when their name is too long for the packed start.
                if (row.id == kIndex) {
                    xml.Attribute(row.name, index);
                } else if (row.id == kSectionExpanded) {
                    if (section.expanded) WriteUnlessDefault(xml, row, *section.expanded);
                } else if (const PropertyRow* property = FindProperty(row.id)) {
                    std::visit([&](auto member) { WriteUnlessDefault(xml, row, values_.*member); }, property->field);
                } else {
                    xml.Writer().ValueAttributeUnlessDefault(row.name, Variant(), row.defaultValue);
                }
                break;
        }
    }
    xml.Text("/>");
}

void CRWSubsection::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        int32_t index = 0;
        // The index is looked up here for a strip saved on its own; a walk already knows the
        // position and passes it in.
        if (RWCallFailed(errorInfo, *this, &CRWSubsection::GetIndex, index) ||
            RWCallFailed(errorInfo, *this, &CRWSubsection::SaveToXMLAt, index, buffer))
            return RWStatus::Failed;
        return RWStatus::Done;
    });
}

void CRWSubsection::SaveToXMLAt(int32_t index, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                                RWStatus& status) {
    RunTraced(kClass, "SaveToXMLAt", errorInfo, status, [&] {
        // A fresh flag holder for a single strip, so WriteProperties asks the section itself.
        SectionFlagToWrite section;
        return AppendXML(index, section, buffer, errorInfo);
    });
}

void CRWSubsection::SaveToXMLInWalk(int32_t index, SectionFlagToWrite& section, CRWStringConcatenator& buffer,
                                    ErrorInfoPtr& errorInfo, RWStatus& status) {
    // Set before the work starts, so the caller reads a failure if the next line does not get as
    // far as assigning the status.
    status = RWStatus::Failed;
    status = Trapped(kClass, "SaveToXMLAt", errorInfo, [&] { return AppendXML(index, section, buffer, errorInfo); });
}

RWStatus CRWSubsection::AppendXML(int32_t index, SectionFlagToWrite& section, CRWStringConcatenator& buffer,
                                  ErrorInfoPtr& errorInfo) {
    RWXMLWriter xml(buffer, errorInfo);
    // The strip's start, its properties, its fields' element when it holds no field and its end
    // reach the buffer as one piece.
    RWXMLElementStage stage(xml);
    stage.Text("<eSu").Attribute("aID", id_).Attribute("aIx", index).Text(">");
    WriteProperties(stage, index, section);
    // The chain stops at the first failure, so the closing tag is not added after fields that
    // failed. The stage's status is asked first because the results of the Text calls above are
    // not looked at.
    const bool written = stage.Status() != RWStatus::Failed &&
                         RWRequire(Fields(), "fields")->SaveToXMLInWalk(stage, buffer, errorInfo) != RWStatus::Failed &&
                         stage.Text("</eSu>").Flush() != RWStatus::Failed;
    return written ? RWStatus::Done : RWStatus::Failed;
}

void CRWSubsection::LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromXML", errorInfo, status, [&] {
        auto& document = Required(document_);
        const XMLDOMElement properties = FirstBelow(element, "eP");
        const XMLDOMElement fieldsElement = FirstBelow(element, "eFs");
        // Checked before anything is created, so an incomplete element leaves the strip and the
        // registry as they were.
        if (properties.IsNull() || fieldsElement.IsNull())
            throw RWError(errors::InvalidProcedureCall, "A subsection element needs its properties and fields");
        const auto section = Section();
        // Every value is read and converted before anything changes.
        std::vector<std::pair<int32_t, Variant>> read;
        for (const XmlRow& row : kXmlRows) {
            // The position is given by the registry, not by the file. Skipping the flag for a
            // shared section also covers a missing one, which is what makes the use of `section`
            // in the loop below valid.
            if (row.id == kIndex || (row.id == kSectionExpanded && IsShared(section))) continue;
            Variant text;
            RWGetXMLAttributeDefault(text, properties, std::string(row.name), row.defaultValue);
            // The lookup is used without a null test: ids in kXmlRows other than the two special
            // ones need a row in kProperties.
            Variant value = row.id == kSectionExpanded ? Variant(text.ToBool()) : Typed(*FindProperty(row.id), text);
            read.emplace_back(row.id, std::move(value));
        }
        Variant fieldsID;
        RWGetXMLAttribute(fieldsID, fieldsElement, "aID");
        auto fields = std::make_shared<CRWFields>();
        if (RWCallFailed(errorInfo, *fields, &CRWFields::Construct, document,
                         fieldsID.IsNull() ? std::string() : fieldsID.ToString()) ||
            RWCallFailed(errorInfo, *RWRequire(document.Storage(), "object registry"), &CRWStorage::Add1,
                         std::shared_ptr<IRWObject>(fields), id_))
            return RWStatus::Failed;
        {
            // Needed because the gradient attributes follow "aBS" in the table. With the rules on,
            // a file with style 1 would end up with style 2 as soon as its gradient colour was
            // set.
            PropagationOff off(*this);
            for (const auto& [id, value] : read) {
                // The height two lines on is stored directly because Let would send it to the
                // layout's shared height when the strips render side by side.
                if (id == kSectionExpanded) section->SetExpanded(value.ToBool());
                else if (id == kHeight) values_.Height = value.ToDouble();  // the own height, as written
                else Let(id, value);
            }
            // Runs after the loop, when the own height is known. It can only raise the shared
            // height, so the order in which strips load does not matter: own heights of 1.5 and
            // 2.5 over a shared 2.0 give 2.5 either way.
            RaiseSharedHeight();
        }
        return RWCallFailed(errorInfo, *fields, &CRWFields::LoadFromXML, 4, fieldsElement) ? RWStatus::Failed
                                                                                             : RWStatus::Done;
    });
}

void CRWSubsection::Terminate(TerminateMode mode) {
    ReportAndSwallow(kClass, "Terminate", 0, [&] {
        // Fetched before anything is taken apart, because the lookup needs the registry and the
        // strip's id.
        const auto fields = Fields();
        if (mode == TerminateMode::ContentsOnly) {
            if (fields) fields->Terminate(mode);
            return 0;
        }
        // When the whole document or the layout goes, the selection is left alone. In the other
        // cases a strip that is selected has to be deselected first, so that the selection does
        // not go on pointing at it.
        if (mode != TerminateMode::WholeDocument && mode != TerminateMode::Layout) {
            const auto layout = Layout();
            const auto selection = layout ? layout->Selection() : nullptr;
            if (selection && selection->Mode() == RWSelectionMode::Subsection && selection->SelectedSubsection() &&
                selection->SelectedSubsection()->ID() == id_)
                RWCallIgnoringStatus(*selection, &CRWLayoutSelection::DeselectSubsection);
        }
        // The fields end while the strip is still registered, so the child goes before its parent
        // is removed.
        if (fields) fields->Terminate(mode);
        // For a whole document the strip is not removed from the registry one by one.
        if (mode != TerminateMode::WholeDocument && document_ && document_->Storage())
            RWCallIgnoringStatus(*document_->Storage(), &CRWStorage::Remove, id_);
        return 0;
    });
    // The return inside the lambda only left the lambda, so the mode is tested again. After
    // ContentsOnly the strip keeps its document and stays in use.
    if (mode == TerminateMode::ContentsOnly) return;
    document_ = nullptr;
    EndLifetime();
    // Layout() and Section() look at their caches before testing document_, so without these
    // resets a terminated strip could still hand out its old layout and section.
    layout_.reset();
    section_.reset();
    fields_.reset();
}

std::shared_ptr<CRWSubsectionFace> CRWSubsection::Face() { return RWFaceOf<CRWSubsectionFace, CRWSubsection>(face_, document_, id_); }

UnknownPtr CRWSubsection::HostFace() { return Face(); }

}  // namespace rw
