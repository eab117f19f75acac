/*
 * Holds the property sets as compile-time tables and answers lookups into them by name, id or
 * project number. Each set row points at an array of properties with their defaults, and a second
 * table, computed from the rows, turns a property number into its place in that array. The hashed
 * and id lookups go through an index built once on first use. The finders return pointers into the
 * constant table, so callers never own or free a set, and the number lookup relies on receiving
 * one of those same rows.
 */
#include "platform/server/ServerPropertySchema.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/server/FoldedSetId.h"
#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

namespace {

// Numbers of each kind share one double field. A double holds any int32_t exactly, so Value gets
// the same integer back when it casts.
constexpr SchemaDefault I4(int32_t value) { return {VariantType::I4, double(value), {}}; }
constexpr SchemaDefault R8(double value) { return {VariantType::R8, value, {}}; }
constexpr SchemaDefault Bool(bool value) { return {VariantType::Bool, value ? 1.0 : 0.0, {}}; }
// Keeps only a view of the characters, so it must be given text that outlives the table, such as a
// literal.
constexpr SchemaDefault Text(std::string_view value) { return {VariantType::String, 0, value}; }

// A property's place is its row here, not its number: number 12 is at place 7, since numbers have
// gaps and rows numbered 0 take a place too. Inserting or moving a row shifts the places after it.
constexpr SchemaProperty kAppearance[] = {
    {1, "Name", Text("")},
    {2, "Visible", Bool(true)},
    {6, "TooltipText", Text("")},
    {7, "HasRoundedCorners", Bool(false)},
    {8, "DropShadowEffect", Bool(false)},
    {9, "DropShadowDepth", I4(0)},
    {0, "LightDirection", I4(0)},
    {12, "TopLeftCornerRadius", I4(0)},
    {13, "TopRightCornerRadius", I4(0)},
    {14, "BottomLeftCornerRadius", I4(0)},
    {15, "BottomRightCornerRadius", I4(0)},
    {0, "HideDuplicates", Bool(false)},
};
constexpr SchemaProperty kPosition[] = {
    {1, "Top", R8(0)},
    {2, "Left", R8(0)},
};
constexpr SchemaProperty kSize[] = {
    {1, "Width", R8(0)},
    {2, "Height", R8(0)},
    {6, "HeightMode", I4(0)},
    {7, "WidthMode", I4(0)},
    {9, "LockAspectRatio", Bool(false)},
    {0, "CanShrink", Bool(false)},
    {0, "LineOrientation", I4(0)},
};
constexpr SchemaProperty kBorder[] = {
    {3, "TopStyle", I4(0)},
    {4, "LeftStyle", I4(0)},
    {5, "BottomStyle", I4(0)},
    {6, "RightStyle", I4(0)},
    {9, "TopColor", I4(0)},
    {10, "LeftColor", I4(0)},
    {11, "BottomColor", I4(0)},
    {12, "RightColor", I4(0)},
    {13, "Border3DStyle", I4(0)},
    {14, "Border3DWeight", I4(1)},
    {15, "Border3DBottomColor", I4(0)},
    {16, "Border3DLeftColor", I4(0)},
    {17, "Border3DRightColor", I4(0)},
    {18, "Border3DTopColor", I4(0)},
};
constexpr SchemaProperty kPatterns[] = {
    {1, "FillColor", I4(0xFFFFFF)},
    {4, "FillStyle", I4(0)},
    {6, "GradientColor", I4(0)},
    {7, "GradientAngle", I4(0)},
    {9, "GradientYOffset", I4(0)},
};
// In number order: a reader that walks the set by position relies on it.
constexpr SchemaProperty kFont[] = {
    {1, "Name", Text("Arial")},
    {2, "Bold", Bool(false)},
    {3, "Italic", Bool(false)},
    {4, "Size", I4(10)},
    {5, "Strikeout", Bool(false)},
    {6, "Underline", Bool(false)},
    {7, "Color", I4(0)},
    {8, "Script", I4(0)},
};
constexpr SchemaProperty kAlignment[] = {
    {1, "Horizontal", I4(0)},
    {2, "Vertical", I4(0)},
    {3, "TextWrap", Bool(false)},
    {4, "TextDirection", I4(0)},
};
constexpr SchemaProperty kNumber[] = {
    {1, "Category", I4(0)},
    {2, "DecimalPlaces", I4(0)},
    {3, "ThousandSeparator", Bool(false)},
    {4, "CurrencySymbol", Text("")},
    {5, "CurrencyPosition", I4(0)},
    {6, "Format", Text("")},
    {7, "NegativeNumbers", I4(0)},
};
constexpr SchemaProperty kPadding[] = {
    {1, "LeftPadding", R8(0)},
    {2, "RightPadding", R8(0)},
    {3, "TopPadding", R8(0)},
    {4, "BottomPadding", R8(0)},
};
constexpr SchemaProperty kNavigation[] = {
    {1, "IsHyperlink", Bool(false)},
    {2, "Hyperlink", Text("")},
    {0, "Hyperlinks", Text("")},
    {3, "OpenInNewWindow", Bool(false)},
};
constexpr SchemaProperty kLine[] = {
    {1, "LineStyle", I4(0)},
    {2, "LineColor", I4(0)},
    {3, "LineOrientation", I4(0)},
    {4, "LineWeight", I4(1)},
};
constexpr SchemaProperty kHTML[] = {
    {0, "HTMLType", I4(0)},
    {0, "HTMLText", Text("")},
};
constexpr SchemaProperty kFilterDetails[] = {
    {0, "FilterDetailsFormat", Text("")},
};
constexpr SchemaProperty kCrosstab[] = {
    {1, "GridPosition", I4(0)},
    {2, "GridAreaPercent", I4(50)},
    {3, "OverflowMode", I4(0)},
    {6, "ExportOverflowMode", I4(0)},
    {7, "Prefetch", Bool(false)},
};
constexpr SchemaProperty kView[] = {
    {1, "ShowTitleBar", Bool(false)},
    {2, "WindowState", I4(0)},
    {3, "Title", Text("")},
    {4, "TitleBarDisplay", I4(0)},
};
constexpr SchemaProperty kTransitions[] = {
    {1, "Transition", Bool(false)},
    {3, "Duration", I4(-1)},
};
constexpr SchemaProperty kWidget[] = {
    {5, "NonFlashRender", I4(0)},
};
constexpr SchemaProperty kSection[] = {
    {5, "Expanded", Bool(true)},
    {0, "HideIfEmpty", Bool(false)},
};
// Rows are not in number order here: number 3 is at place 1 and number 2 at place 3. Code must
// look the place up rather than derive it from the number.
constexpr SchemaProperty kGroup[] = {
    {1, "KeepGroupTogether", I4(0)},
    {3, "PageBreakBetweenGroups", Bool(false)},
    {0, "IsChildrenHorizontal", Bool(false)},
    {2, "RestartPageNumbering", Bool(false)},
};
constexpr SchemaProperty kLayout[] = {
    {0, "DefaultDatasetID", Text("")},
};
constexpr SchemaProperty kAnalyticalEngine[] = {
    {0, "RemoveNullGroups", Bool(false)},
    {0, "TrimEmptySections", Bool(false)},
};
constexpr SchemaProperty kGraphInfo[] = {
    {0, "LayoutMode", I4(0)},
    {0, "EnhancedSeriesEffect", I4(0)},
};
constexpr SchemaProperty kTemplateFormatting[] = {
    {0, "SelectedAutostyleID", Text("")},
};
// All rows are numbered 0, so SchemaPositionOfNumber gives -1 for any number in this set; the
// set's own number stands in its kSets row.
constexpr SchemaProperty kProjectFont[] = {
    {0, "Name", Text("Arial")},
    {0, "Script", I4(0)},
};
constexpr SchemaProperty kProjectCurrency[] = {
    {0, "CurrencyPosition", I4(0)},
    {0, "CurrencySymbol", Text("$")},
};

// Holders are bits, so one set can belong to several kinds: 1 | 2 gives 3, which matches a lookup
// for either.
constexpr int32_t kFormatAndDefinition = kHeldByFormat | kHeldByDefinition;

// The row order is shared with kPositionOfNumber, which is computed from this table and indexed by
// the same row, so rows can be added or moved without touching it. A set with neither name nor id
// needs a project number to be found.
constexpr SchemaSet kSets[] = {
    {"FormattingAppearance", "F5B88901FF6E427E8D42DD3E200E5018", kHeldByFormat, 0, kAppearance},
    {"FormattingPosition", "167DB2BD34D64826BC72E2210449344A", kHeldByFormat, 0, kPosition},
    {"FormattingSize", "9082FA5A8AC34E319C198C4BB523F00B", kHeldByFormat, 0, kSize},
    {"FormattingBorder", "C32AEBC444CD11D5920000C04F37DCF8", kFormatAndDefinition, 0, kBorder},
    {"FormattingPatterns", "C32AEBC544CD11D5920000C04F37DCF8", kFormatAndDefinition, 0, kPatterns},
    {"FormattingFont", "C32AEBC344CD11D5920000C04F37DCF8", kHeldByFormat, 0, kFont},
    {"FormattingAlignment", "C32AEBC244CD11D5920000C04F37DCF8", kHeldByFormat, 0, kAlignment},
    {"FormattingNumber", "C32AEBC144CD11D5920000C04F37DCF8", kHeldByFormat, 0, kNumber},
    {"FormattingPadding", "7AA7976B7C7D475DBAF30A629D82D2F9", kHeldByFormat, 0, kPadding},
    {"FormattingNavigation", "92E7DF6A6DCE4CA5BBC965171EE8ECA9", kHeldByFormat, 0, kNavigation},
    {"FormattingLine", "BB6C48875F3F4DC589134FF0E5B08E4C", kHeldByFormat, 0, kLine},
    {"FormattingHTML", "", kHeldByFormat, 0, kHTML},
    {"FilterDetailsFormatProperties", "", kHeldByFormat, 0, kFilterDetails},
    {"FormattingCrosstab", "BF04BDE80FF64682B3553662293DD337", kHeldByFormat, 0, kCrosstab},
    {"FormattingView", "31FB047CF275E3C3989AEB3549CAE15B", kHeldByFormat, 0, kView},
    {"FormattingTransitions", "36E8E02CCD0149f389676D7377EAF991", kHeldByFormat, 0, kTransitions},
    {"FormattingWidget", "2732351B7AFF4d6483C0E862CE685EA4", kHeldByFormat, 0, kWidget},
    {"FormattingSection", "7259D25EC5B64394ABEBC34F01CE2B5A", kHeldByFormat, 0, kSection},
    {"FormattingGroup", "2ED84F2BF7ED414A8ED20B2433FB3026", kHeldByFormat, 0, kGroup},
    {"FormattingLayout", "", kHeldByFormat, 0, kLayout},
    {"AnalyticalEngineProperties", "", kHeldByDefinition, 0, kAnalyticalEngine},
    {"GraphInfo", "", kHeldByTemplate, 0, kGraphInfo},
    {"Template Formatting", "", kHeldByTemplate, 0, kTemplateFormatting},
    {"", "", kHeldByProject, 58, kProjectFont},
    {"", "", kHeldByProject, 56, kProjectCurrency},
};

// The place of each number in each set of the table, -1 for none: numbered access reads and
// writes some seventy values of a field's format on every load and save.
constexpr int32_t kNumbers = 32;
// Runs while compiling. A throw reached there is no constant expression, so a table that breaks
// one of the limits below stops the build instead of failing at run time.
constexpr auto kPositionOfNumber = [] {
    std::array<std::array<int8_t, kNumbers>, std::size(kSets)> positions{};
    for (std::size_t set = 0; set < std::size(kSets); ++set) {
        // Zero is a real place, the first property, so the zeroed row has to be overwritten before
        // unused numbers can read as none.
        positions[set].fill(-1);
        for (std::size_t position = 0; position < kSets[set].properties.size(); ++position) {
            const int32_t number = kSets[set].properties[position].number;
            if (number >= kNumbers) throw "a property number of the table is beyond kNumbers";
            // Places are stored in an int8_t, so 127 is the last one that fits; a larger one would
            // turn into a wrong place in the cast.
            if (position > INT8_MAX) throw "a set of the table has too many properties for its places";
            // Skips properties numbered 0, which have no numbered access. If two rows of a set
            // shared a number, the later would win.
            if (number > 0) positions[set][static_cast<std::size_t>(number)] = static_cast<int8_t>(position);
        }
    }
    return positions;
}();

// Names compared without regard to case, found without folding a copy of the one asked for.
struct FoldedHash {
    std::size_t operator()(std::string_view text) const {
        std::size_t hash = 14695981039346656037ULL;  // FNV-1a over the folded characters
        for (const char c : text) {
            // The cast to unsigned char keeps a byte above 127 from being sign-extended into the
            // high bits of the hash. Only A to Z are folded, so "Font" and "FONT" hash alike while
            // other bytes count as they are.
            hash = (hash ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * 1099511628211ULL;
        }
        return hash;
    }
};
// Has to agree with FoldedHash: names equal here must hash the same, or the map would miss them.
struct FoldedEqual {
    bool operator()(std::string_view left, std::string_view right) const {
        return EqualsIgnoringAsciiCase(left, right);
    }
};

// Holds views and pointers into kSets, copying no text. It is filled in the constructor and handed
// out only as const, so lookups never change it.
struct Index {
    std::unordered_map<std::string_view, const SchemaSet*, FoldedHash, FoldedEqual> byName;
    // Few enough to be compared one after the other, and they differ in their first eight digits.
    std::vector<std::pair<FoldedSetId, const SchemaSet*>> byId;
    std::unordered_map<int32_t, const SchemaSet*> byProjectNumber;

    Index() {
        for (const auto& set : kSets) {
            // On a duplicate name emplace keeps the earlier row, and the later one could not be
            // found by name. The same holds for project numbers below.
            if (!set.name.empty()) byName.emplace(set.name, &set);
            // An id that does not parse is left out without an error, so a mistyped id in the
            // table shows up only as a set that cannot be found.
            if (const auto id = FoldedSetId::Of(set.id)) byId.emplace_back(*id, &set);
            if (set.projectNumber != 0) byProjectNumber.emplace(set.projectNumber, &set);
        }
    }
};

const Index& SchemaIndex() {
    // Built by the first lookup; the language makes other threads that arrive meanwhile wait until
    // it is complete.
    static const Index index;
    return index;
}

}  // namespace

// Turns the stored form back by type: a Bool is true for any number but 0, and a text is copied
// into its own string. A type the helpers above do not make gives a default Variant.
Variant SchemaDefault::Value() const {
    switch (type) {
        case VariantType::Bool: return Variant(number != 0);
        case VariantType::I4: return Variant(static_cast<int32_t>(number));
        case VariantType::R8: return Variant(number);
        case VariantType::String: return Variant(std::string(text));
        default: return Variant();
    }
}

// Never gives kHeldByProject, as project sets are found by number. An unlisted type gives 0, which
// shares no bit with any set, so a lookup by name with it finds nothing.
int32_t HolderOfType(int32_t objectType) {
    switch (objectType) {
        case kTypeFormat: return kHeldByFormat;
        case kTypeDocument: return kHeldByDefinition;
        // An autostyle holds what it takes from a template.
        case kTypeTemplate:
        case kTypeAutostyle: return kHeldByTemplate;
        default: return kHoldsNone;
    }
}

const SchemaSet* FindSchemaSetByName(std::string_view name, int32_t holder) {
    const auto& byName = SchemaIndex().byName;
    const auto found = byName.find(name);
    // One shared bit is enough. FormattingBorder has holders 3, so asking with kHeldByDefinition
    // (2) finds it; FormattingFont has 1, and 1 & 2 is 0, so the same request gives null though
    // the name exists.
    if (found == byName.end() || (found->second->holders & holder) == 0) return nullptr;
    return found->second;
}

// Takes no holder, so a caller that cares which kind of object may carry the set must check its
// holders itself.
const SchemaSet* FindSchemaSetById(std::string_view id) {
    const auto folded = FoldedSetId::Of(id);
    if (!folded) return nullptr;
    for (const auto& [own, set] : SchemaIndex().byId) {
        if (own == *folded) return set;
    }
    return nullptr;
}

// The set must be the table's own row, as the finders return it: its index comes from its address,
// and a copy would give a meaningless one. The range check comes first because the number indexes
// an array of 32. In FormattingAppearance number 12 gives 7, while 3 gives -1.
int32_t SchemaPositionOfNumber(const SchemaSet& set, int32_t number) {
    if (number < 1 || number >= kNumbers) return -1;
    return kPositionOfNumber[static_cast<std::size_t>(&set - kSets)][static_cast<std::size_t>(number)];
}

// Number 58 finds the font row and 56 the currency row. Zero finds nothing, because the index
// leaves out sets whose project number is 0.
const SchemaSet* FindProjectSchemaSet(int32_t number) {
    const auto& byNumber = SchemaIndex().byProjectNumber;
    const auto found = byNumber.find(number);
    return found == byNumber.end() ? nullptr : found->second;
}

}  // namespace rw::server
