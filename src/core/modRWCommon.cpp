/*
 * Supports the report document model in two halves: the first compares coordinates, converts ruler
 * units, derives border colours, ranks subsections and words captions; the second finds nodes,
 * formats, forms and objects in the server's object model. Between calls nothing is kept here but
 * constant tables, several of which are indexed directly by a code. RWRequire turns a missing
 * object into an error, and the functions differ in where that error ends: in a reported fallback
 * value, a silent one, a status, or the caller. The group-by search builds on RWFindVKBNode, and
 * the form lookups on IsFormInCollection and IsFormID, so a change to those reaches further than
 * their own callers.
 */
#include "core/modRWCommon.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutSelection.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWGroup.h"
#include "layout/CRWGroups.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSection.h"
#include "layout/CRWSubsection.h"
#include "reportwriting/IColor.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace rw {

void RWRaiseError(const ErrorInfoPtr& errorInfo) {
    // The function is declared as not returning, so a null errorInfo must end in a throw too; it
    // becomes its own error instead of being dereferenced below.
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
    // Text without a point has no decimals to cut, so whole numbers are compared in full.
    if (point == std::string::npos) return text;
    const size_t exponent = text.find('E');
    const size_t mantissaEnd = exponent == std::string::npos ? text.size() : exponent;
    // With six places, 1.2345678E-05 has its point at 1 and its E at 9, so min(9, 1 + 1 + 6) keeps
    // 8 characters and the result is 1.234567E-05. The minimum stops a short mantissa from running
    // into the exponent, which the next line appends once.
    const size_t keep = std::min(mantissaEnd, point + 1 + size_t(places));
    return text.substr(0, keep) + text.substr(mantissaEnd);
}

int32_t RulerMode(const std::shared_ptr<CRWDocument>& document) {
    // An unreadable ruler unit converts as inches.
    return TrapSilently(int32_t{0}, [&] {
        // A null document or null properties raises here, and the surrounding trap turns that into
        // mode 0, so ConvertUnit then hands the value back unchanged.
        return RWRequire(RWRequire(document, "document")->Properties(), "document properties")
            ->RulerMode();
    });
}

constexpr double kCentimetresPerInch = 2.54;

// In mode 1, 5.08 becomes 2 towards inches, and 2 becomes 5.08 the other way.
double ConvertUnit(const std::shared_ptr<CRWDocument>& document, double value, bool toInches) {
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

// At luminance 100 a component of 100 becomes 100 * 0.6 + 102 = 162; at luminance 200 a component
// of 200 becomes 180. The dark branch tops out at 255 * 0.6 + 102 = 255, so a component stays
// within a byte; new factors have to keep that bound.
constexpr BorderRule kHighlight{151, 0.6, 102.0, 0.9, 0.0};
constexpr BorderRule kShadow{10, 0.8, 30.0, 0.4, 0.0};

int32_t BorderColor(IColor& color, int32_t baseColor, int32_t luminance,
                    const BorderRule& rule) {
    // The helper object is shared between calls and still holds the last border colour, so the
    // base colour has to be loaded again before its components are read.
    color.SetOleColor(baseColor);
    const bool below = luminance < rule.threshold;
    const double scale = below ? rule.darkScale : rule.brightScale;
    const double offset = below ? rule.darkOffset : rule.brightOffset;
    auto scaled = [&](int32_t component) { return Round(component * scale + offset); };
    // The three components are read and scaled as arguments, before SetRGB overwrites the colour
    // they come from.
    color.SetRGB(scaled(color.Red()), scaled(color.Green()), scaled(color.Blue()));
    return color.OleColor();
}

// Page sections rank highest, the detail lowest; RWSectionType 0-8 in order.
constexpr int32_t kSectionLevels[] = {1, 1, 0, 2, 2, 4, 4, 3, 3};
// Must equal the level that kSectionLevels gives the group sections: it is the one level at which
// a tie is settled further, by comparing the group levels themselves.
constexpr int32_t kGroupLevel = 2;

int32_t SectionLevel(RWSectionType sectionType) {
    const auto index = static_cast<int32_t>(sectionType);
    // The value is cast from an enumeration and could hold a number outside the table, so it is
    // checked before it is used as an index.
    if (index < 0 || index >= int32_t(std::size(kSectionLevels))) {
        throw RWError(errors::SubscriptOutOfRange, "Unknown section type " + std::to_string(index));
    }
    return kSectionLevels[index];
}

std::shared_ptr<CRWSection> SectionOf(const std::shared_ptr<CRWSubsection>& subsection) {
    return RWRequire(RWRequire(subsection, "subsection")->Section(), "section of the subsection");
}

std::shared_ptr<CRWGroup> GroupOf(const std::shared_ptr<CRWSection>& section) {
    // A group section without a group level raises here; RWCompareSubsectionLevels then reports it
    // and answers 0.
    return RWRequire(section->Group(), "group level of the section");
}

// Which of two different group levels comes first among the layout's levels, outermost first.
int32_t CompareGroupLevels(const std::shared_ptr<CRWGroup>& a, const std::shared_ptr<CRWGroup>& b) {
    // The levels are walked from the outermost inwards, and whichever ID turns up first wins. With
    // levels Year, Quarter, Month, comparing Month with Year meets Year first and answers -1. Only
    // the layout of `a` is walked, so both group levels are expected to belong to it.
    const std::string idA = a->ID(), idB = b->ID();
    if (idA == idB) return 0;
    const auto layout = RWRequire(a->Layout(), "layout of the group level");
    std::shared_ptr<CRWGroupsIterator> levels;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    const auto groups = RWRequire(layout->Groups(), "group levels of the layout");
    groups->GetIterator(levels, errorInfo, status);
    // Without an iterator the order cannot be decided, and the two count as level; no error is
    // raised for it here.
    if (status == RWStatus::Failed || !levels) return 0;
    while (levels->MoveNext()) {
        const auto level = QueryInterface<CRWGroup>(levels->Current());
        if (!level) continue;
        const std::string id = level->ID();
        if (id == idA) return 1;
        if (id == idB) return -1;
    }
    // Reached when neither ID is among the layout's levels.
    return 0;
}

// The position in this table is the code callers pass to RWGetAutoTextCode, so entries may be
// appended but not reordered.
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

// Indexed directly by field type, so a row's position is its meaning. Mixed kinds have no singular
// name, which makes RWGenerateMacroCaption answer an empty caption for a single field of type 0.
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

// The field type and single flag the selection decides, when the caption follows it.
void TakeFromSelection(const std::shared_ptr<CRWLayout>& layout, bool& single, int32_t& fieldType) {
    const auto selection =
        RWRequire(RWRequire(layout, "layout")->Selection(), "selection of the layout");
    // When something other than fields is selected, the single flag and field type passed in by
    // the caller stay in force.
    if (selection->Mode() != RWSelectionMode::Fields) return;
    const auto fields = RWRequire(selection->SelectedFields(), "selected fields");
    // An empty selection counts as plural, since only a count of exactly one is single.
    single = fields->Count() == 1;
    fieldType = fields->FieldTypes();
}

std::string FillTemplate(const std::string& messageTemplate, const std::string& name) {
    const auto formatter = RWRuntime::Current()->Formatter();
    // The error raised here ends in the trap of RWGenerateMacroCaption, so a missing formatter
    // yields an empty caption, not the unfilled template.
    if (!formatter) throw RWError::MissingObject("message formatter");
    std::vector<Variant> inserts{name};
    return formatter->Format(messageTemplate, inserts);
}

// RWFieldType to the server's control type; field types without a row have none.
struct ControlTypeRow {
    int32_t fieldType;
    int32_t serverControlType;
};

// Selector and shape share control type 1, so the way back cannot tell them apart; the reverse
// table below settles on shape for it.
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
        // A value that is not a finite number has no text to cut: it is equal only to itself,
        // and below anything it is not greater than.
        if (!std::isfinite(a) || !std::isfinite(b)) return a == b ? int32_t{0} : a > b ? int32_t{1} : int32_t{-1};
        // The same bits write the same text; a let that finds its stored value costs no text.
        if (std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b)) return int32_t{0};
        // Equality is decided on cut text, not on a tolerance: 0.1234567 and 0.1234568 both cut to
        // 0.123456 and are equal, while 1.9999999 and 2 cut to 1.999999 and 2 and differ despite
        // being closer together.
        if (CutNumberText(a, places) == CutNumberText(b, places)) return int32_t{0};
        // The order comes from the full numbers, so it is asked for only once the cut texts are
        // known to differ.
        return a > b ? int32_t{1} : int32_t{-1};
    });
}

double RWConvertToInches(const std::shared_ptr<CRWDocument>& document, double value) {
    return ConvertUnit(document, value, true);
}

double RWConvertFromInches(const std::shared_ptr<CRWDocument>& document, double value) {
    return ConvertUnit(document, value, false);
}

void RWGet3DBorders(int32_t baseColor, int32_t effect, int32_t& bottom, int32_t& left,
                    int32_t& right, int32_t& top) {
    // Without an effect the function leaves before it needs the host application, so this case
    // works even where none is available.
    if (effect == 0) return;
    ReportAndSwallow(kModule, "RWGet3DBorders", 0, [&] {
        const auto host = RWRequire(RWRuntime::Current()->HostApplication(), "host application");
        const auto color = RWRequire(RWRequire(host->Services(), "host services")->NewColor(),
                                     "colour helper");
        color->SetOleColor(baseColor);
        // The weighted brightness is taken once from the base colour, before BorderColor starts
        // overwriting the helper. For a grey of 192 it is 192, above both thresholds, so the
        // highlight components are 173 (172.8) and the shadow components 77 (76.8).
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

int32_t RWCompareSubsectionLevels(const std::shared_ptr<CRWSubsection>& a,
                                  const std::shared_ptr<CRWSubsection>& b) {
    // Kept outside the trapped body so that a decision survives a later failure; what the trap
    // itself returns is not used.
    int32_t result = 0;
    ReportAndSwallow(kModule, "RWCompareSubsectionLevels", 0, [&] {
        const auto sectionA = SectionOf(a), sectionB = SectionOf(b);
        const int32_t levelA = SectionLevel(sectionA->SectionType());
        const int32_t levelB = SectionLevel(sectionB->SectionType());
        if (levelA != levelB) {
            result = levelA > levelB ? 1 : -1;
        } else if (levelA == kGroupLevel) {
            // Reached only when both sections are group sections, since their levels are equal at
            // this point. Ties on other levels, such as a header against a footer of the same
            // kind, stay 0.
            result = CompareGroupLevels(GroupOf(sectionA), GroupOf(sectionB));
        }
        return 0;
    });
    return result;
}

std::string RWGetAutoTextCode(int32_t code) {
    return TracedReportAndSwallow(kModule, "RWGetAutoTextCode", std::string(), [&] {
        if (code < 0 || code >= int32_t(std::size(kAutoTextCodes))) return std::string("{&}");
        return std::string(kAutoTextCodes[code]);
    });
}

std::string RWGenerateMacroCaption(const std::shared_ptr<CRWLayout>& layout,
                                   const std::string& singularTemplate,
                                   const std::string& pluralTemplate, bool fromSelection,
                                   bool single, int32_t fieldType) {
    return TracedReportAndSwallow(kModule, "RWGenerateMacroCaption", std::string(), [&] {
        // Single and field type are this function's own copies, so what the selection decides does
        // not travel back to the caller. It has to happen before the range check, which must see
        // the final field type.
        if (fromSelection) TakeFromSelection(layout, single, fieldType);
        if (fieldType < 0 || fieldType >= int32_t(std::size(kKindNames))) return std::string();
        const KindNames& kind = kKindNames[fieldType];
        // A single image (type 3) takes message 1202 and fills the singular template; several
        // images take 2486 and the plural one. A single panel takes 10735 and is returned as it
        // is, with neither template used.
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
        // The throw stays inside RunTraced, which turns it into the failed status and error
        // information; the out value is assigned only after this check and so keeps its old
        // content.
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
    // Going there and back is lossy for one kind: a selector (7) maps to control type 1, which
    // comes back as a shape (8). Text (9) maps to 3, has no row here and returns through the
    // default.
    for (const auto& row : kFieldTypesOfControls) {
        if (row.serverControlType == serverControlType) return row.fieldType;
    }
    return kTextFieldType;
}

}  // namespace rw

// ---------------------------------------------------------------------------------------------
// Server object and node lookups
// ---------------------------------------------------------------------------------------------

#include <array>

#include "core/modRWErrorTrap.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw {

namespace {

// Unnamed namespaces within one source file are the same scope, so this constant needs a name
// different from kModule above.
constexpr const char* kCommon = "modRWCommon";
constexpr int32_t kMetricsUnitType = 2;
constexpr std::array<int32_t, 3> kTreesInOrder = {server::kTreeContent, server::kTreePageHeader,
                                                  server::kTreePageFooter};

// Missing lets a search go on to the next tree, while Failed has to stop it: a server that could
// not answer says nothing about whether the key exists.
enum class NodeLookup { Found, Missing, Failed };

// One FindNode call, telling the server's "not found" apart from every other failure.
NodeLookup FindNodeIn(const IRWServerDocument& document, int32_t tree, const std::string& key,
                      std::shared_ptr<IDefinitionNode>& node) {
    try {
        // The assignment happens only when FindNode returns, so a throw leaves the caller's
        // pointer as it was.
        node = RWRequire(document.VKBDocumentDefinition(), "document definition")->FindNode(tree, key);
        return NodeLookup::Found;
    } catch (const RWError& error) {
        // A missing document definition raises an RWError with a different number and therefore
        // counts as Failed, not as a key that was not found.
        return error.Number() == errors::ElementNotFound ? NodeLookup::Missing : NodeLookup::Failed;
    } catch (...) {
        return NodeLookup::Failed;
    }
}

// The face a late-bound member of `object` would have been called on; 438 when it has none.
template <class Face>
std::shared_ptr<Face> LateBound(const UnknownPtr& object, const char* member) {
    // Two different errors come out of here: a null object raises the missing-object error, an
    // object without the wanted interface the not-supported one.
    auto face = QueryInterface<Face>(RWRequire(object, member));
    if (!face) throw RWError(errors::NotSupported, std::string("Object doesn't support this property or method: ") + member);
    return face;
}

std::shared_ptr<IFormatObject> NewNodeFormat(const std::shared_ptr<IDocumentDefinition>& definition) {
    // The factory is reached through the definition's own server object, so a definition that does
    // not offer IDefinitionSource raises here and no format is made.
    auto source = LateBound<IDefinitionSource>(definition, "document definition");
    auto factory = RWRequire(RWRequire(source->ServerObject(), "definition object")->FormatFactory(),
                             "format factory");
    auto object = factory->NewObject(server::kTypeFormat, nullptr);
    return LateBound<IFormatObject>(object, "format object");
}

// Adds the forms of `candidates` that the working set uses or that are ID forms.
void AddUsedForms(const IElementSource& candidates, const std::shared_ptr<IElementSource>& used,
                  RWFormCollection& forms) {
    // The server collection counts from 1, so the loop includes Count itself.
    for (int32_t position = 1; position <= candidates.Count(); ++position) {
        auto form = candidates.Item(Variant(position));
        // The silent membership test comes first; IsFormID, which reports its failures, runs only
        // for forms the working set does not use.
        if (IsFormInCollection(used, form) || IsFormID(form)) {
            forms.Add(form, RWRequire(RWRequire(form, "form")->Object(), "form object")->ID());
        }
    }
}

bool GroupByUnitsMatch(int32_t kind, const std::shared_ptr<IServerObject>& object,
                       const IGroupByUnitList& units) {
    if (kind == 1 && object) {
        // The count is checked before the first unit is read, so an empty list is a plain mismatch
        // and not an error. Only the first unit is compared; later ones do not matter.
        return units.Count() >= 1 &&
               RWRequire(RWRequire(units.Item(1), "group-by unit")->Object(), "unit object")->ID() == object->ID();
    }
    if (kind == 1) return units.Count() == 0;
    if (kind == 2) {
        return units.Count() >= 1 && RWRequire(units.Item(1), "group-by unit")->GroupByUnitType() == kMetricsUnitType;
    }
    // An unknown kind matches nothing, so the search using it ends in false.
    return false;
}

}  // namespace

RWStatus RWFindVKBNode(const IRWServerDocument& document, int32_t treeType,
                       const std::string& nodeKey, std::shared_ptr<IDefinitionNode>& node,
                       ErrorInfoPtr&) {
    // Cleared first, so a node left over from an earlier call cannot be mistaken for a result when
    // the key is missing.
    node = nullptr;
    return TracedSilently(kCommon, "RWFindVKBNode", RWStatus::Failed, [&] {
        NodeLookup lookup = FindNodeIn(document, treeType, nodeKey, node);
        for (const int32_t tree : kTreesInOrder) {
            // Stops on a hit and on a server failure alike; only a clean "not found" moves on to
            // another tree.
            if (lookup != NodeLookup::Missing) break;
            // The tree asked for was already searched above. For tree 2 the order is thus 2, 1, 3.
            if (tree != treeType) lookup = FindNodeIn(document, tree, nodeKey, node);
        }
        if (lookup == NodeLookup::Failed) {
            node = nullptr;
            return RWStatus::Failed;
        }
        // A key found nowhere also ends here, so callers have to test the node as well as the
        // status.
        return RWStatus::Done;
    });
}

RWStatus RWGetCOMTreeTypeFromNodeKey(const IRWServerDocument& document, const std::string& nodeKey,
                                     int32_t& treeType, ErrorInfoPtr&) {
    return TracedSilently(kCommon, "RWGetCOMTreeTypeFromNodeKey", RWStatus::Failed, [&] {
        std::shared_ptr<IDefinitionNode> node;
        for (const int32_t tree : kTreesInOrder) {
            switch (FindNodeIn(document, tree, nodeKey, node)) {
                case NodeLookup::Found: treeType = tree; return RWStatus::Done;
                case NodeLookup::Failed: return RWStatus::Failed;
                // This break leaves only the switch; the loop continues with the next tree.
                case NodeLookup::Missing: break;
            }
        }
        // Reached when no tree holds the key. The status is the same as for a hit, so a caller who
        // must tell them apart has to preset treeType to a value that is no tree.
        return RWStatus::Done;
    });
}

std::shared_ptr<IFormatObject> RWGetNodeFormat(const IRWServerDocument& document,
                                               const std::shared_ptr<IDefinitionTreeNode>& node) {
    return RWGetNodeFormat(document.VKBDocumentDefinition(), node);
}

std::shared_ptr<IFormatObject> RWGetNodeFormat(const std::shared_ptr<IDocumentDefinition>& definition,
                                               const std::shared_ptr<IDefinitionTreeNode>& node) {
    RWRequire(node, "definition node");
    if (!node->Format()) node->SetFormat(NewNodeFormat(definition));
    // Read back from the node, so the caller gets the format the node holds, whether it was there
    // before or has just been attached.
    return node->Format();
}

std::shared_ptr<IFormatObject> RWNewFormatObject(const IRWServerDocument& document) {
    return NewNodeFormat(document.VKBDocumentDefinition());
}

std::shared_ptr<IFormatObject> RWGetNodeFormatByIndex(const IRWServerDocument& document,
                                                      const std::shared_ptr<IControlContainerNode>& node,
                                                      int32_t index) {
    RWRequire(node, "control container node");
    if (!node->FormatByIndex(index)) node->SetFormatByIndex(index, NewNodeFormat(document.VKBDocumentDefinition()));
    return node->FormatByIndex(index);
}

RWStatus RWFindVKBObjectInSource(const std::shared_ptr<IObjectSource>& source,
                                 const std::string& objectID, int32_t objectType,
                                 std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kCommon, "RWFindVKBObjectInSource", errorInfo, status, [&] {
        object = RWRequire(source, "object source")->FindObject(objectID, objectType, 0, nullptr, 0, 0);
        return RWStatus::Done;
    });
    return status;
}

RWStatus RWGetObjectFromTemplateUnit(const std::shared_ptr<ITemplateUnitEntry>& unit,
                                     std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kCommon, "RWGetObjectFromTemplateUnit", errorInfo, status, [&] {
        RWRequire(unit, "template unit");
        switch (unit->UnitType()) {
            case 1:
                // A unit whose attribute is absent is no error: `object` keeps its old value and
                // the status is still Done. Custom groups and consolidations behave the same way.
                if (auto attribute = LateBound<ITemplateAttributeUnit>(unit->Details(), "Attribute")->Attribute()) {
                    object = attribute->Info();
                }
                break;
            case 2:
                // Unlike the other unit types, a dimension unit must have its dimension; an absent
                // one raises and gives the failed status.
                object = RWRequire(LateBound<ITemplateDimensionUnit>(unit->Details(), "Dimension")->Dimension(),
                                   "dimension")->Info();
                break;
            case 4:
                if (auto group = LateBound<ITemplateCustomGroupUnit>(unit->Details(), "CustomGroup")->CustomGroup()) {
                    object = group->Info();
                }
                break;
            case 5:
                if (auto consolidation =
                        LateBound<ITemplateConsolidationUnit>(unit->Details(), "Consolidation")->Consolidation()) {
                    object = consolidation->Info();
                }
                break;
            default: break;
        }
        return RWStatus::Done;
    });
    return status;
}

bool RWGetAttributeForms(const IRWServerDocument& document,
                         const std::shared_ptr<IServerObject>& dataSource,
                         const std::shared_ptr<IAttribute>& attribute, RWFormCollection& forms,
                         ErrorInfoPtr& errorInfo) {
    return ReportAndSwallow(kCommon, "RWGetAttributeForms", false, [&] {
        auto reports = RWRequire(RWRequire(document.VKBSession(), "session")->ReportDefinitionService(),
                                 "report definition service");
        auto report = RWRequire(reports->NewInstance(dataSource, nullptr, 0, nullptr), "report instance");
        // The inner call traps and records its own failure, so only its status needs translating.
        // An error before this point leaves `forms` unemptied and does not reach errorInfo through
        // this call, so callers should go by the returned flag.
        return RWGetReportObjectForms(report->Workingset(), attribute, forms, errorInfo) != RWStatus::Failed;
    });
}

RWStatus RWGetReportObjectForms(const std::shared_ptr<IAttributeForms>& workingSetForms,
                                const std::shared_ptr<IAttribute>& attribute,
                                RWFormCollection& forms, ErrorInfoPtr& errorInfo) {
    // Emptied before anything can fail, so forms of an earlier attribute do not survive a failed
    // call.
    forms = RWFormCollection();
    RWStatus status = RWStatus::Failed;
    RunTraced(kCommon, "RWGetReportObjectForms", errorInfo, status, [&] {
        auto used = RWRequire(workingSetForms, "working set")->FormsOf(RWRequire(attribute, "attribute"));
        // The temporary pointer from RWRequire lives until the call ends, which keeps the
        // dereferenced collection valid throughout.
        AddUsedForms(*RWRequire(attribute->Forms(), "forms"), used, forms);
        AddUsedForms(*RWRequire(attribute->XDAForms(), "outside forms"), used, forms);
        return RWStatus::Done;
    });
    return status;
}

bool IsFormID(const std::shared_ptr<ISortCriterion>& form) {
    return TracedReportAndSwallow(kCommon, "IsFormID", false, [&] {
        // When the form has a base form, that alone decides and its sub-forms are not looked at.
        if (auto base = RWRequire(form, "form")->BaseForm()) return base->Number() == 0;
        bool result = false;
        int32_t next = 0;
        for (const auto& part : form->SubForms()) {
            auto base = RWRequire(part, "sub-form")->BaseForm();
            if (!base) continue;
            // Sub-forms with bases 0, none, 1 pass, because the one without a base is skipped and
            // uses up no number. Bases 0, 2 fail at the second, where 1 is expected. If no
            // sub-form has a base, the initial false stands.
            result = base->Number() == next;
            if (!result) break;
            ++next;
        }
        return result;
    });
}

bool IsFormInCollection(const std::shared_ptr<IElementSource>& forms,
                        const std::shared_ptr<ISortCriterion>& form) {
    return TrapSilently(false, [&] {
        // The item itself is not used: the lookup raising or not raising is the answer.
        RWRequire(forms, "forms")->Item(Variant(RWRequire(RWRequire(form, "form")->Object(), "form object")->ID()));
        return true;
    });
}

bool RWDoesControlGroupByNodeExist(const IRWServerDocument& document,
                                   const std::string& controlNodeKey, int32_t kind,
                                   const std::shared_ptr<IServerObject>& object,
                                   std::shared_ptr<IControlContainerNode>& node) {
    return ReportAndSwallow(kCommon, "RWDoesControlGroupByNodeExist", false, [&] {
        std::shared_ptr<IDefinitionNode> control;
        ErrorInfoPtr ignored;
        // The status is dropped because a failed lookup and an unknown key both leave the node
        // null, which raises just below. The search starts in the content tree but also falls back
        // to the page header and footer trees.
        RWFindVKBNode(document, server::kTreeContent, controlNodeKey, control, ignored);
        // The node of a field a control acts on keeps the control's group-by sections below it.
        for (auto child = RWRequire(control, "control node")->FirstChild(); child; child = child->NextSibling()) {
            // Children of other types are skipped, so group-by sections may stand anywhere among
            // them; the first match wins.
            if (child->NodeType() != server::kNodeSection) continue;
            auto section = LateBound<ISectionNodeList>(child, "SectionType");
            if (section->SectionType() != server::kSectionControlGroupBy) continue;
            if (GroupByUnitsMatch(kind, object, *RWRequire(section->Units(), "units"))) {
                node = LateBound<IControlContainerNode>(child, "FormatByIndex");
                return true;
            }
        }
        // Upwards the rule is stricter than among the children: the first ancestor that is not a
        // group-by section ends the search with false, while a group-by section that does not
        // match passes it on to its parent. Only an unbroken chain directly above the control
        // counts.
        for (auto ancestor = control->Parent(); ancestor; ancestor = ancestor->Parent()) {
            if (ancestor->NodeType() != server::kNodeSection) return false;
            auto section = LateBound<ISectionNodeList>(ancestor, "SectionType");
            if (section->SectionType() != server::kSectionControlGroupBy) return false;
            if (GroupByUnitsMatch(kind, object, *RWRequire(section->Units(), "units"))) {
                node = LateBound<IControlContainerNode>(ancestor, "FormatByIndex");
                return true;
            }
        }
        return false;
    });
}

bool RWIsObjectValid(const std::shared_ptr<IServerObject>& object) {
    return TrapSilently(false, [&] {
        // The name is read only to see whether the object still answers; a null object raises as
        // well and so gives false.
        RWRequire(object, "server object")->Name();
        return true;
    });
}

}  // namespace rw
