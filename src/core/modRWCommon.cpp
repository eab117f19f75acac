#include "core/modRWCommon.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/RWRuntime.h"
#include "core/TraceScope.h"
#include "core/modRWErrorTrap.h"
#include "core/seams/IRWColorSeam.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace rw {

void RWRaiseError(const ErrorInfoPtr& errorInfo) {
    if (!errorInfo) throw ComError(errors::ObjectRequired, "The failure left no error information");
    throw ComError(errorInfo->Number(), errorInfo->Description(), errorInfo->Source(),
                   errorInfo->HelpFile(), errorInfo->HelpContext());
}

// ---- Numbers, measurement, colours and field types ----

namespace {

constexpr const char* kModule = "modRWCommon";

// A value's text cut `places` characters after its point. The exponent of E notation stays, so
// that 1.2345678E-05 and 1.2345678E-09 do not compare equal.
std::string CutNumberText(double value, int32_t places) {
    const std::string text = NumberText(value);
    const size_t point = text.find('.');
    if (point == std::string::npos) return text;
    const size_t exponent = text.find('E');
    const size_t mantissaEnd = exponent == std::string::npos ? text.size() : exponent;
    const size_t keep = std::min(mantissaEnd, point + 1 + size_t(places));
    return text.substr(0, keep) + text.substr(mantissaEnd);
}

int32_t RulerMode(const std::shared_ptr<IRWRulerSeam>& document) {
    // An unreadable ruler unit converts as inches.
    return TrapSilently(int32_t{0}, [&] {
        if (!document) throw RWError::MissingObject("document");
        return document->RulerMode();
    });
}

constexpr double kCentimetresPerInch = 2.54;

double ConvertUnit(const std::shared_ptr<IRWRulerSeam>& document, double value, bool toInches) {
    switch (RulerMode(document)) {
        case 0: return value;
        case 1: return toInches ? value / kCentimetresPerInch : value * kCentimetresPerInch;
        default: return 0.0;
    }
}

int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

// One 3-D border colour: each component of the base colour scaled and offset, chosen by the
// base colour's luminance.
struct BorderRule {
    int32_t threshold;
    double darkScale, darkOffset;      // luminance below the threshold
    double brightScale, brightOffset;  // luminance at or above it
};

constexpr BorderRule kHighlight{151, 0.6, 102.0, 0.9, 0.0};
constexpr BorderRule kShadow{10, 0.8, 30.0, 0.4, 0.0};

int32_t BorderColor(IRWColorSeam& color, int32_t baseColor, int32_t luminance,
                    const BorderRule& rule) {
    color.SetOleColor(baseColor);
    const bool below = luminance < rule.threshold;
    const double scale = below ? rule.darkScale : rule.brightScale;
    const double offset = below ? rule.darkOffset : rule.brightOffset;
    auto scaled = [&](int32_t component) { return Round(component * scale + offset); };
    color.SetRGB(scaled(color.Red()), scaled(color.Green()), scaled(color.Blue()));
    return color.OleColor();
}

// Page sections rank highest, the detail lowest; RWSectionType 0-8 in order.
constexpr int32_t kSectionLevels[] = {1, 1, 0, 2, 2, 4, 4, 3, 3};
constexpr int32_t kGroupLevel = 2;

int32_t SectionLevel(int32_t sectionType) {
    if (sectionType < 0 || sectionType >= int32_t(std::size(kSectionLevels))) {
        throw RWError(errors::SubscriptOutOfRange,
                      "Unknown section type " + std::to_string(sectionType));
    }
    return kSectionLevels[sectionType];
}

std::shared_ptr<IRWLevelSectionSeam> SectionOf(const std::shared_ptr<IRWLevelSubsectionSeam>& s) {
    if (!s) throw RWError::MissingObject("subsection");
    auto section = s->Section();
    if (!section) throw RWError::MissingObject("section of the subsection");
    return section;
}

std::shared_ptr<IRWLevelGroupSeam> GroupOf(const std::shared_ptr<IRWLevelSectionSeam>& section) {
    auto group = section->Group();
    if (!group) throw RWError::MissingObject("group level of the section");
    return group;
}

// Which of two different group levels comes first among the layout's levels, outermost first.
int32_t CompareGroupLevels(const std::shared_ptr<IRWLevelGroupSeam>& a,
                           const std::shared_ptr<IRWLevelGroupSeam>& b) {
    const std::string idA = a->ID(), idB = b->ID();
    if (idA == idB) return 0;
    auto layout = a->Layout();
    if (!layout) throw RWError::MissingObject("layout of the group level");
    std::shared_ptr<IRWLevelGroupsIteratorSeam> levels;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    layout->GetGroupsIterator(levels, errorInfo, status);
    if (status == RWStatus::Failed || !levels) return 0;
    while (levels->MoveNext()) {
        const auto level = levels->Current();
        if (!level) continue;
        const std::string id = level->ID();
        if (id == idA) return 1;
        if (id == idB) return -1;
    }
    return 0;
}

constexpr std::string_view kAutoTextCodes[] = {
    "{&USER}",          "{&DATETIME}", "{&DOCUMENT}", "{&EXECUTIONTIME}",
    "{&FILTERDETAILS}", "{&PAGE}",     "{&PROJECT}",  "{&NPAGES}",
};

// The names of the field kinds by RWFieldType, 0 standing for mixed kinds.
struct KindNames {
    int32_t singular;  // message id; 0 for none
    int32_t plural;
    bool fillsTemplate;  // otherwise the caption is the name alone
};

constexpr KindNames kKindNames[] = {
    /* 0 mixed       */ {0, 2584, true},
    /* 1 grid/graph  */ {1201, 2487, true},
    /* 2 HTML        */ {7750, 7750, true},
    /* 3 image       */ {1202, 2486, true},
    /* 4 line        */ {1203, 2488, true},
    /* 5 panel       */ {10735, 10679, false},
    /* 6 panel stack */ {10736, 10746, false},
    /* 7 selector    */ {10678, 10747, false},
    /* 8 shape       */ {1205, 2489, true},
    /* 9 text        */ {2476, 2490, true},
};

constexpr int32_t kSelectionModeFields = 2;

// The field type and single flag the selection decides, when the caption follows it.
void TakeFromSelection(const std::shared_ptr<IRWCaptionLayoutSeam>& layout, bool& single,
                       int32_t& fieldType) {
    if (!layout) throw RWError::MissingObject("layout");
    auto selection = layout->Selection();
    if (!selection) throw RWError::MissingObject("selection of the layout");
    if (selection->Mode() != kSelectionModeFields) return;
    auto fields = selection->SelectedFields();
    if (!fields) throw RWError::MissingObject("selected fields");
    single = fields->Count() == 1;
    fieldType = fields->FieldTypes();
}

std::string FillTemplate(const std::string& messageTemplate, const std::string& name) {
    auto& formatter = RWRuntime::Current()->Formatter();
    if (!formatter) throw RWError::MissingObject("message formatter");
    std::vector<Variant> inserts{name};
    return formatter->Format(messageTemplate, inserts);
}

// RWFieldType to the server's control type; field types without a row have none.
struct ControlTypeRow {
    int32_t fieldType;
    int32_t serverControlType;
};

constexpr ControlTypeRow kServerControlTypes[] = {
    {3, 2},  // image
    {4, 7},  // line
    {7, 1},  // selector
    {8, 1},  // shape
    {9, 3},  // text
};

// The server's control type to RWFieldType; anything else loads as text.
constexpr ControlTypeRow kFieldTypesOfControls[] = {
    {8, 1},  // shape
    {3, 2},  // image
    {4, 7},  // line
};
constexpr int32_t kTextFieldType = 9;

constexpr int32_t kNoServerControlTypeMessage = 10748;

}  // namespace

int32_t RWCompareDoubles(double a, double b) { return CompareDoubles(a, b, 6); }

int32_t CompareDoubles(double a, double b, int32_t places) {
    return ReportAndSwallow(kModule, "CompareDoubles", int32_t{0}, [&] {
        if (places < 0) {
            throw RWError(errors::InvalidProcedureCall, "A negative number of places");
        }
        if (CutNumberText(a, places) == CutNumberText(b, places)) return int32_t{0};
        return a > b ? int32_t{1} : int32_t{-1};
    });
}

double RWConvertToInches(const std::shared_ptr<IRWRulerSeam>& document, double value) {
    return ConvertUnit(document, value, true);
}

double RWConvertFromInches(const std::shared_ptr<IRWRulerSeam>& document, double value) {
    return ConvertUnit(document, value, false);
}

void RWGet3DBorders(int32_t baseColor, int32_t effect, int32_t& bottom, int32_t& left,
                    int32_t& right, int32_t& top) {
    if (effect == 0) return;
    ReportAndSwallow(kModule, "RWGet3DBorders", 0, [&] {
        auto color = RWNewColorHelper();
        if (!color) throw RWError::MissingObject("colour helper");
        color->SetOleColor(baseColor);
        const int32_t luminance =
            Round(0.3 * color->Red() + 0.59 * color->Green() + 0.11 * color->Blue());
        const int32_t highlight = BorderColor(*color, baseColor, luminance, kHighlight);
        const int32_t shadow = BorderColor(*color, baseColor, luminance, kShadow);
        if (effect == 1) {
            top = left = highlight;
            bottom = right = shadow;
        } else if (effect == 2) {
            top = left = shadow;
            bottom = right = highlight;
        }
        return 0;
    });
}

int32_t RWCompareSubsectionLevels(const std::shared_ptr<IRWLevelSubsectionSeam>& a,
                                  const std::shared_ptr<IRWLevelSubsectionSeam>& b) {
    int32_t result = 0;
    ReportAndSwallow(kModule, "RWCompareSubsectionLevels", 0, [&] {
        const auto sectionA = SectionOf(a), sectionB = SectionOf(b);
        const int32_t levelA = SectionLevel(sectionA->SectionType());
        const int32_t levelB = SectionLevel(sectionB->SectionType());
        if (levelA != levelB) {
            result = levelA > levelB ? 1 : -1;
        } else if (levelA == kGroupLevel) {
            result = CompareGroupLevels(GroupOf(sectionA), GroupOf(sectionB));
        }
        return 0;
    });
    return result;
}

std::string RWGetAutoTextCode(int32_t code) {
    TraceScope trace(kModule, "RWGetAutoTextCode");
    if (code < 0 || code >= int32_t(std::size(kAutoTextCodes))) return "{&}";
    return std::string(kAutoTextCodes[code]);
}

std::string RWGenerateMacroCaption(const std::shared_ptr<IRWCaptionLayoutSeam>& layout,
                                   const std::string& singularTemplate,
                                   const std::string& pluralTemplate, bool fromSelection,
                                   bool single, int32_t fieldType) {
    TraceScope trace(kModule, "RWGenerateMacroCaption");
    return ReportAndSwallow(kModule, "RWGenerateMacroCaption", std::string(), [&] {
        if (fromSelection) TakeFromSelection(layout, single, fieldType);
        if (fieldType < 0 || fieldType >= int32_t(std::size(kKindNames))) return std::string();
        const KindNames& kind = kKindNames[fieldType];
        const int32_t message = single ? kind.singular : kind.plural;
        if (message == 0) return std::string();
        const std::string name = RWRuntime::Current()->MessageService()->GetString(message);
        if (!kind.fillsTemplate) return name;
        return FillTemplate(single ? singularTemplate : pluralTemplate, name);
    });
}

RWStatus RWGetCOMFieldTypeFromGUIFieldType(int32_t fieldType, int32_t& serverControlType,
                                           ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kModule, "RWGetCOMFieldTypeFromGUIFieldType", errorInfo, status, [&] {
        const auto row = std::find_if(std::begin(kServerControlTypes), std::end(kServerControlTypes),
                                      [&](const ControlTypeRow& r) { return r.fieldType == fieldType; });
        if (row == std::end(kServerControlTypes)) {
            throw RWError(errors::InvalidProcedureCall,
                          RWRuntime::Current()->MessageService()->GetString(
                              kNoServerControlTypeMessage));
        }
        serverControlType = row->serverControlType;
        return RWStatus::Done;
    });
    return status;
}

int32_t RWGetGUIFieldTypeFromCOMFieldType(int32_t serverControlType) {
    for (const auto& row : kFieldTypesOfControls) {
        if (row.serverControlType == serverControlType) return row.fieldType;
    }
    return kTextFieldType;
}

}  // namespace rw
