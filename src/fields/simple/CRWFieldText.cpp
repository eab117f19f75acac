/*
 * Implements the text field's properties, mostly by expanding the property lists of the header
 * into getters, lets and switch cases. Edits by id and values from a server format both pass
 * through ChangeKindProperty, so they obey the same clamps and link rules. Loading from XML works
 * differently: the values are only converted into a list of ids and variants and returned. Order
 * matters when a format is loaded, because setting a link changes the link flag, and the flag
 * changes the underline.
 */
#include "fields/simple/CRWFieldText.h"

#include "core/modRWCommon.h"
#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldTextFace.h"
#include "fields/simple/RWKindValues.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IPropertySets.h"
#include "tracking/UndoGroup.h"
#include "core/CRWDocument.h"

namespace rw {

namespace {

enum : int32_t {
    kHideDuplicates = 59,
    kNFCategory = 88,
    kTextDirection = 147,
};

bool SameDouble(double a, double b) { return RWCompareDoubles(a, b) == 0; }

// Only doubles bring a comparison of their own; for the other types a null pointer is handed to
// ChangeOwn.
template <class T>
bool (*SameOf())(T, T) {
    if constexpr (std::is_same_v<T, double>) {
        return &SameDouble;
    } else {
        return nullptr;
    }
}

// Keeps -1 apart from the range: -1 stays -1, while -2 and 12 both become 9.
int32_t ClampCategory(int32_t value) { return value == -1 || (value >= 0 && value <= 9) ? value : 9; }
// Falls back to 0 rather than to the nearest end, so 5 gives 0 and not 3.
int32_t ClampCurrencyPosition(int32_t value) { return value >= 0 && value <= 3 ? value : 0; }
// Falls back to 1 on either side, so 0 and 7 both give 1.
int32_t ClampNegativeNumbers(int32_t value) { return value >= 1 && value <= 4 ? value : 1; }

// Id 93 is served by the default branch. A property added to the clamped list needs its own case
// here, or it is held to 1-4.
constexpr int32_t (*ClampOf(int32_t propertyId))(int32_t) {
    switch (propertyId) {
        case 88: return &ClampCategory;
        case 89: return &ClampCurrencyPosition;
        default: return &ClampNegativeNumbers;
    }
}

using kindvalues::As;
using kindvalues::Conversion;
using kindvalues::StyleRow;
using C = Conversion;

// In reading order: the formatting group (the font rows in the middle), then the full group, the
// link before its flag.
constexpr StyleRow kBeforeFontRows[] = {{"aFDF", 33, C::String, true, ""}};
constexpr StyleRow kAfterFontRows[] = {
    {"aPB", 97, C::Double, true, "1.0"},    {"aPL", 98, C::Double, true, "1.0"},
    {"aPR", 99, C::Double, true, "1.0"},    {"aPT", 100, C::Double, true, "1.0"},
    {"aTD", 147, C::Direction, true, "0"},  {"aWW", 217, C::Boolean, true, "True"},
    {"aHy", 64, C::String, false, ""},      {"aHys", 65, C::String, false, ""},
    {"aIH", 68, C::Boolean, false, "False"}, {"aNC", 88, C::Long, false, nullptr},
    {"aNCP", 89, C::Long, false, nullptr},  {"aNCS", 90, C::String, false, nullptr},
    {"aND", 91, C::Long, false, nullptr},   {"aNF", 92, C::String, false, nullptr},
    {"aNN", 93, C::Long, false, nullptr},   {"aNT", 94, C::Boolean, false, nullptr},
    {"aON", 95, C::Boolean, false, "True"}, {"aTx", 146, C::String, false, nullptr},
};

// One value of a server format: the set, the property and the let's id.
struct FormatRow {
    const char* set;
    const char* name;
    // Must be an id that the switch in ChangeKindProperty handles; any other is silently dropped.
    int32_t propertyId;
    bool everyMode;  // false: read in mode 0 only
};

// "Category" is read on its own (its default counts as -1), between the navigation and the rest
// of the number format.
constexpr FormatRow kNavigationRows[] = {
    {"FormattingNavigation", "Hyperlink", 64, false},
    {"FormattingNavigation", "Hyperlinks", 65, false},
    {"FormattingNavigation", "IsHyperlink", 68, false},
    {"FormattingNavigation", "OpenInNewWindow", 95, false},
};
constexpr FormatRow kFormatRows[] = {
    {"FormattingNumber", "DecimalPlaces", 91, false},
    {"FormattingNumber", "ThousandSeparator", 94, false},
    {"FormattingNumber", "CurrencySymbol", 90, false},
    {"FormattingNumber", "CurrencyPosition", 89, false},
    {"FormattingNumber", "Format", 92, false},
    {"FormattingNumber", "NegativeNumbers", 93, false},
    {"FilterDetailsFormatProperties", "FilterDetailsFormat", 33, true},
    {"FormattingAlignment", "Horizontal", 61, true},
    {"FormattingAlignment", "TextDirection", 147, true},
    {"FormattingAlignment", "TextWrap", 217, true},
    {"FormattingFont", "Bold", 34, true},
    {"FormattingFont", "Script", 35, true},
    {"FormattingFont", "Italic", 36, true},
    {"FormattingFont", "Name", 37, true},
    {"FormattingFont", "Size", 38, true},
    {"FormattingFont", "Strikeout", 39, true},
    {"FormattingFont", "Underline", 40, true},
    {"FormattingFont", "Color", 42, true},
    {"FormattingPadding", "BottomPadding", 97, true},
    {"FormattingPadding", "LeftPadding", 98, true},
    {"FormattingPadding", "RightPadding", 99, true},
    {"FormattingPadding", "TopPadding", 100, true},
};

}  // namespace

// Getters come from all three lists, but lets only from the plain and clamped ones; the ruled lets
// are written out by hand below. The id is unused here and is present because the lists pass three
// arguments.
#define RW_TEXT_GET(Type, Name, Id) \
    Type CRWFieldText::Name() { return Table().Name(RowIndex()); }
RW_TEXT_PLAIN_PROPERTIES(RW_TEXT_GET)
RW_TEXT_CLAMPED_PROPERTIES(RW_TEXT_GET)
RW_TEXT_RULED_PROPERTIES(RW_TEXT_GET)
#undef RW_TEXT_GET

#define RW_TEXT_PLAIN_LET(Type, Name, Id)                                                          \
    void CRWFieldText::Set##Name(RW_TEXT_ARGUMENT(Type) value) {                                   \
        ChangeOwn<Type>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, value, SameOf<Type>()); \
    }
RW_TEXT_PLAIN_PROPERTIES(RW_TEXT_PLAIN_LET)
#undef RW_TEXT_PLAIN_LET

#define RW_TEXT_CLAMPED_LET(Type, Name, Id)                                                   \
    void CRWFieldText::Set##Name(Type value) {                                                \
        CRWField::Rule<Type> rule;                                                            \
        rule.adjust = ClampOf(Id);                                                            \
        Common().Change<Type>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, value, rule); \
    }
RW_TEXT_CLAMPED_PROPERTIES(RW_TEXT_CLAMPED_LET)
#undef RW_TEXT_CLAMPED_LET

void CRWFieldText::SetHyperlink(const std::string& value) {
    // The flag is set through SetIsHyperlink, so the underline follows whenever the flag really
    // changes.
    ChangeHyperlink(value, [this](bool linked) { SetIsHyperlink(linked); });
}

void CRWFieldText::SetHyperlinks(const std::string& value) { ChangeHyperlinks(value); }

void CRWFieldText::SetIsHyperlink(bool value) {
    constexpr int32_t kIsHyperlink = 68;
    const bool old = IsHyperlink();
    // An unchanged flag leaves the underline alone: setting True on a link whose underline was
    // removed does not bring it back.
    if (value == old) return;
    RequireLive();
    UndoGroup group(Document().UndoStack(), RWGetPropertyName(kIsHyperlink));
    Table().SetIsHyperlink(RowIndex(), value);
    Record(kIsHyperlink, Variant(old), Variant(value));
    // Must run before the group closes, so that undoing the flag takes the underline back with it.
    SetFontUnderline(value);
    group.Close();
    Announce(kIsHyperlink);
}

std::string CRWFieldText::TextDirection() { return std::to_string(Table().TextDirection(RowIndex())); }

void CRWFieldText::SetTextDirection(const std::string& value) {
    const std::string old = TextDirection();
    if (value == old) return;
    const int32_t code = Variant(value).ToLong();
    RequireLive();
    Table().SetTextDirection(RowIndex(), code);
    // Logs the text as given, not as stored: "02" over 2 is recorded as "2" > "02", yet the getter
    // goes on returning "2".
    Record(kTextDirection, Variant(old), Variant(value));
    Announce(kTextDirection);
}

void CRWFieldText::SetHideDuplicates(bool value) {
    // False always equals what the getter returns, so there is nothing to do. True never does, so
    // each repeated True is recorded and announced again.
    if (!value) return;
    RequireLive();
    Record(kHideDuplicates, Variant(false), Variant(true));
    Announce(kHideDuplicates);
}

void CRWFieldText::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    QueryBoxValues(propertyId, collection);
}

void CRWFieldText::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
// Each listed id becomes a case label, so using one id twice across the lists fails to compile.
// The direction has a case of its own because its let takes text although the row holds a number.
#define RW_TEXT_CASE(Type, Name, Id) \
    case Id: Set##Name(As<Type>(value)); break;
        RW_TEXT_PLAIN_PROPERTIES(RW_TEXT_CASE)
        RW_TEXT_CLAMPED_PROPERTIES(RW_TEXT_CASE)
        RW_TEXT_RULED_PROPERTIES(RW_TEXT_CASE)
#undef RW_TEXT_CASE
        case kTextDirection: SetTextDirection(value.ToString()); break;
        default: break;
    }
}

void CRWFieldText::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    // A row whose set or property is absent is passed over, and the field keeps its value.
    const auto load = [&](const FormatRow& row) {
        if (!row.everyMode && mode != 0) return;
        Variant value;
        if (RWGetPropertyValue(RWGetPropertySet(format, row.set), row.name, value)) {
            ChangeKindProperty(row.propertyId, value);
        }
    };
    // The explicit flag is the last of these rows, so it overrides the one derived from the link
    // text: a link "x" with IsHyperlink false ends up not linked.
    for (const FormatRow& row : kNavigationRows) load(row);
    if (mode == 0) {
        // A missing set or value is skipped like any other, not a failed load.
        const auto number = RWGetPropertySet(format, "FormattingNumber");
        Variant value;
        if (RWGetPropertyValue(number, "Category", value)) {
            // The set is used only after the value was found in it, so it is not null here. A
            // category of 3 marked as default is stored as -1, an explicit 3 as 3, and an explicit
            // 12 is clamped to 9.
            SetNFCategory(number->Item("Category")->UseDefault() ? -1 : value.ToLong());
        }
    }
    // Runs after the link rows so that the format's own underline, when present, wins over the one
    // the link flag has just set.
    for (const FormatRow& row : kFormatRows) load(row);
}

std::vector<std::pair<int32_t, Variant>> CRWFieldText::ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                                       int32_t except) {
    // Nothing is stored here: the pairs are returned in reading order, and the field is untouched
    // if a conversion fails.
    std::vector<std::pair<int32_t, Variant>> values;
    kindvalues::ConvertStyleRows(element, kBeforeFontRows, what, except, values);
    kindvalues::ConvertStyleRows(element, kindvalues::kFontRows, what, except, values);
    kindvalues::ConvertStyleRows(element, kAfterFontRows, what, except, values);
    return values;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldText::MakeFace() {
    return std::make_shared<CRWFieldTextFace>(std::static_pointer_cast<CRWFieldText>(Self()));
}

}  // namespace rw
