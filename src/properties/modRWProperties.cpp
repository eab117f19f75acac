#include "properties/modRWProperties.h"

#include <atomic>

#include "core/CRWDocument.h"
#include "core/RWRuntime.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWSelectedFields.h"
#include "layout/CRWSection.h"
#include "properties/RWPropertyCatalogue.h"
#include "properties/RWPropertyTables.h"
#include "properties/RWPropertyValueTables.h"
#include "reportwriting/RWError.h"

namespace rw {

using namespace propertytables;
using namespace propertyvalues;

namespace {

constexpr const char* kModule = "modRWProperties";

// An index outside a table, or a table not built yet: subscript out of range.
[[noreturn]] void SubscriptOutOfRange() {
    throw RWError(errors::SubscriptOutOfRange, "Subscript out of range");
}

void CheckIndex(int32_t index, int32_t size) {
    if (index < 0 || index >= size) SubscriptOutOfRange();
}

// The thread's catalogue. A thread that never started the library has built nothing, which
// reads as an absent table.
RWPropertyCatalogue& Catalogue() {
    RWRuntime* runtime = RWRuntime::Peek();
    if (!runtime) SubscriptOutOfRange();
    return runtime->PropertyCatalogue();
}

// Element `index` of a table; error 9 when the table is absent or the index lies outside it.
template <class Table>
decltype(auto) Cell(std::optional<Table>& table, int32_t index) {
    if (!table) SubscriptOutOfRange();
    CheckIndex(index, static_cast<int32_t>(table->size()));
    return (*table)[index];
}

// The cell (id, kind) of a kind table.
template <class Table>
bool KindCell(std::optional<Table> RWPropertyCatalogue::*table, int32_t kind, int32_t id) {
    const auto& kinds = Cell(Catalogue().*table, id);
    CheckIndex(kind, static_cast<int32_t>(kinds.size()));
    return kinds.test(static_cast<size_t>(kind));
}

// One cell of a kind-table row: the column of a field or section kind, and its flag.
struct RowCell {
    template <class Kind>
    RowCell(Kind kind, bool flag) : column(static_cast<size_t>(kind)), flag(flag) {}
    size_t column;
    bool flag;
};

// A kind table changed: a revision no catalogue of any thread has had before.
void NoteKindsChanged(RWPropertyCatalogue& catalogue) {
    static std::atomic<uint64_t> last{0};
    catalogue.kindsRevision = ++last;
}

// Replaces the whole row `id` of a kind table with the given cells.
template <class Table>
void WriteRow(const char* procedure, std::optional<Table> RWPropertyCatalogue::*table, int32_t id,
              std::initializer_list<RowCell> cells) {
    ReportAndSwallow(kModule, procedure, false, [&] {
        typename Table::value_type row;
        for (const RowCell& cell : cells) row[cell.column] = cell.flag;
        RWPropertyCatalogue& catalogue = Catalogue();
        Cell(catalogue.*table, id) = row;
        NoteKindsChanged(catalogue);
        return true;
    });
}

template <class Kind>
bool Has(KindSet kinds, Kind kind) {
    return ((kinds >> static_cast<unsigned>(kind)) & 1u) != 0;
}

// Writes one catalogue row for every id of every kind row through `writeRow(kinds, id)`.
template <size_t N, class Write>
void WriteKindRows(const KindRow (&rows)[N], Write&& writeRow) {
    for (const KindRow& row : rows) {
        row.ids.ForEach([&](int32_t id) { writeRow(row.kinds, id); });
    }
}

RWPropertyCatalogue::PropertyFlags FlagsOf(const IdList& ids) {
    RWPropertyCatalogue::PropertyFlags flags;
    ids.ForEach([&](int32_t id) { flags.set(static_cast<size_t>(id)); });
    return flags;
}

// The build steps. Each makes its table anew before filling it, so that a build repeated after
// a failure never mixes old and new rows.

void BuildSectionKinds(RWPropertyCatalogue& catalogue) {
    catalogue.sectionKinds.emplace();
    NoteKindsChanged(catalogue);
    WriteKindRows(kSectionKindRows, [](KindSet kinds, int32_t id) {
        UpdateRowInSubsectionLookup(
            Has(kinds, section::ReportHeader), Has(kinds, section::PageHeader),
            Has(kinds, section::GroupHeader), Has(kinds, section::DetailHeader),
            Has(kinds, section::Detail), Has(kinds, section::DetailFooter),
            Has(kinds, section::GroupFooter), Has(kinds, section::PageFooter),
            Has(kinds, section::ReportFooter), id);
    });
}

void BuildFieldKinds(RWPropertyCatalogue& catalogue) {
    catalogue.fieldKinds.emplace();
    NoteKindsChanged(catalogue);
    WriteKindRows(kFieldKindRows, [](KindSet kinds, int32_t id) {
        UpdateRowInFieldLookup(
            Has(kinds, field::GridGraph), Has(kinds, field::HTML), Has(kinds, field::Image),
            Has(kinds, field::PanelStack), Has(kinds, field::Line), Has(kinds, field::Panel),
            Has(kinds, field::Selector), Has(kinds, field::Shape), Has(kinds, field::Text), id);
    });
}

void BuildDisplayNames(RWPropertyCatalogue& catalogue, IMessageService& messages) {
    auto& names = catalogue.displayNames.emplace();
    for (const PropertyRow& row : kPropertyRows) {
        if (row.textId != NoText) names[row.id] = messages.GetString(row.textId);
    }
}

void BuildEditCommandMap(RWPropertyCatalogue& catalogue) {
    auto& map = catalogue.editCommandMap.emplace();
    for (const CommandRun& run : kEditCommandRuns) {
        for (int32_t command = run.firstCommand; command <= run.lastCommand; ++command) {
            map[command] = run.firstProperty + (command - run.firstCommand);
        }
    }
}

void BuildSectionNames(RWPropertyCatalogue& catalogue, IMessageService& messages) {
    auto& names = catalogue.sectionNames.emplace();
    for (const SectionNameRow& row : kSectionNameRows) {
        names[static_cast<size_t>(row.kind)] = messages.GetString(row.textId);
    }
}

}  // namespace

void modRWProperties::Initialize() {
    auto runtime = RWRuntime::Current();
    RWPropertyCatalogue& catalogue = runtime->PropertyCatalogue();
    if (catalogue.initialised) return;
    ReportAndSwallow(kModule, "Initialize", false, [&] {
        catalogue.documentFlags = FlagsOf(kDocumentProperties);
        BuildSectionKinds(catalogue);
        BuildFieldKinds(catalogue);
        catalogue.commonFieldFlags = FlagsOf(kCommonFieldProperties);
        BuildDisplayNames(catalogue, *runtime->MessageService());
        BuildEditCommandMap(catalogue);
        BuildSectionNames(catalogue, *runtime->MessageService());
        catalogue.initialised = true;
        return true;
    });
}

const std::string& RWGetPropertyName(int32_t id) {
    static const std::string kNoName;
    return *ReportAndSwallow(kModule, "RWGetPropertyName", &kNoName,
                             [&] { return &Cell(Catalogue().displayNames, id); });
}

std::string RWGetSectionName(int32_t sectionType) {
    return ReportAndSwallow(kModule, "RWGetSectionName", std::string(),
                            [&] { return Cell(Catalogue().sectionNames, sectionType); });
}

int32_t RWGetPropFromEditCmd(int32_t command) {
    return ReportAndSwallow(kModule, "RWGetPropFromEditCmd", int32_t{0},
                            [&] { return Cell(Catalogue().editCommandMap, command); });
}

bool RWIsCommonFieldProp(int32_t id) {
    return ReportAndSwallow(kModule, "RWIsCommonFieldProp", false,
                            [&] { return bool(Cell(Catalogue().commonFieldFlags, id)); });
}

bool RWDoesFieldSupportProperty(int32_t fieldType, int32_t id) {
    return ReportAndSwallow(kModule, "RWDoesFieldSupportProperty", false, [&] {
        return KindCell(&RWPropertyCatalogue::fieldKinds, fieldType, id);
    });
}

bool RWDoesSectionSupportProperty(int32_t sectionType, int32_t id) {
    return ReportAndSwallow(kModule, "RWDoesSectionSupportProperty", false, [&] {
        return KindCell(&RWPropertyCatalogue::sectionKinds, sectionType, id);
    });
}

namespace {

constexpr IdSet kHorizontalOnly = IdsIn(kHorizontalSubsectionProperties);

// A new walk over the selected fields; null when the selection answers status 3.
std::shared_ptr<CRWSelectedFieldsIterator> WalkSelection(
    const std::shared_ptr<CRWSelectedFields>& selectedFields) {
    std::shared_ptr<CRWSelectedFieldsIterator> fields;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(selectedFields, "selected fields")->GetIterator(fields, errorInfo, status);
    if (status == RWStatus::Failed) return nullptr;
    return RWRequire(fields, "walk over the selected fields");
}

// Whether the kinds of the selected fields alone refuse the property: no kind offers it (`every`
// false), or some kind does not (`every` true). A field supports only what its kind offers, so
// the walk would answer false too, having found every field; it is spared when the set knows
// every field's kind from its last walk. False, leaving the answer to the walk, whenever the
// kinds cannot tell or a lookup would fail (the walk then reports it as it always did).
bool KindsRefuse(const std::shared_ptr<CRWSelectedFields>& selectedFields, int32_t id, bool every) {
    uint32_t kinds = 0;
    if (!selectedFields || !selectedFields->KnownKinds(kinds)) return false;
    return TrapSilently(false, [&] {
        for (int32_t kind = 0; kinds != 0; ++kind, kinds >>= 1) {
            if ((kinds & 1U) == 0) continue;
            const bool offered = KindCell(&RWPropertyCatalogue::fieldKinds, kind, id);
            if (offered != every) return every;
        }
        return !every;
    });
}

// The value reader of one kind of object: the row's getter on the object `target()` gives,
// for an id the table answers.
template <class Class, class Target>
Variant ReadValue(const char* procedure, const ValueTable<Class>& table, int32_t id,
                  Target&& target) {
    const Reader<Class> read = table.Find(id);
    if (!read) return Variant();
    return ReportAndSwallow(kModule, procedure, Variant(), [&] { return read(target()); });
}

template <class Class>
Variant ReadFieldValue(const char* procedure, const ValueTable<Class>& table,
                       const std::shared_ptr<Class>& field, int32_t id) {
    return ReadValue(procedure, table, id, [&]() -> Class& { return *RWRequire(field, "field"); });
}

// The reader of one field kind, handed the field as the class of that kind.
using KindReader = Variant (*)(const std::shared_ptr<IRWField>&, int32_t);

template <class Kind, RWFieldType Type, Variant (*Read)(const std::shared_ptr<Kind>&, int32_t)>
Variant ReadKind(const std::shared_ptr<IRWField>& field, int32_t id) {
    // A field whose class is not that of its type fails here, inside the caller's silent trap.
    return Read(RWRequire(RWCastToFieldKind<Kind>(field, static_cast<int32_t>(Type)), "field of its kind"), id);
}

// By RWFieldType; 0 has no reader.
constexpr KindReader kKindReaders[] = {
    nullptr,
    ReadKind<CRWFieldGridGraph, RWFieldType::GridGraph, GetFieldGridGraphPropValue>,
    ReadKind<CRWFieldHTML, RWFieldType::HTML, GetFieldHTMLPropValue>,
    ReadKind<CRWFieldImage, RWFieldType::Image, GetFieldImagePropValue>,
    ReadKind<CRWFieldLine, RWFieldType::Line, GetFieldLinePropValue>,
    ReadKind<CRWFieldPanel, RWFieldType::Panel, GetFieldPanelPropValue>,
    ReadKind<CRWFieldPanelStack, RWFieldType::PanelStack, GetFieldPanelStackPropValue>,
    ReadKind<IRWFieldSelector, RWFieldType::Selector, GetFieldSelectorPropValue>,
    ReadKind<CRWFieldShape, RWFieldType::Shape, GetFieldShapePropValue>,
    ReadKind<CRWFieldText, RWFieldType::Text, GetFieldTextPropValue>,
};

}  // namespace

bool RWCanShowDocumentProp(const std::shared_ptr<CRWDocument>& document, int32_t id, Variant& value,
                           bool wantValue) {
    return ReportAndSwallow(kModule, "RWCanShowDocumentProp", false, [&] {
        if (!Cell(Catalogue().documentFlags, id)) return false;
        if (wantValue) value = GetDocumentPropValue(document, id);
        return true;
    });
}

void UpdateRowInFieldLookup(bool gridGraph, bool html, bool image, bool panelStack, bool line,
                            bool panel, bool selector, bool shape, bool text, int32_t id) {
    WriteRow("UpdateRowInFieldLookup", &RWPropertyCatalogue::fieldKinds, id,
             {{field::GridGraph, gridGraph},
              {field::HTML, html},
              {field::Image, image},
              {field::PanelStack, panelStack},
              {field::Line, line},
              {field::Panel, panel},
              {field::Selector, selector},
              {field::Shape, shape},
              {field::Text, text}});
}

void UpdateRowInSubsectionLookup(bool reportHeader, bool pageHeader, bool groupHeader,
                                 bool detailHeader, bool detail, bool detailFooter,
                                 bool groupFooter, bool pageFooter, bool reportFooter, int32_t id) {
    WriteRow("UpdateRowInSubsectionLookup", &RWPropertyCatalogue::sectionKinds, id,
             {{section::ReportHeader, reportHeader},
              {section::PageHeader, pageHeader},
              {section::GroupHeader, groupHeader},
              {section::DetailHeader, detailHeader},
              {section::Detail, detail},
              {section::DetailFooter, detailFooter},
              {section::GroupFooter, groupFooter},
              {section::PageFooter, pageFooter},
              {section::ReportFooter, reportFooter}});
}

bool RWCanShowFieldsPropIntersection(const std::shared_ptr<CRWSelectedFields>& selectedFields,
                                     int32_t id, Variant& value, bool wantValue) {
    return ReportAndSwallow(kModule, "RWCanShowFieldsPropIntersection", false, [&] {
        if (KindsRefuse(selectedFields, id, true)) return false;
        const auto fields = WalkSelection(selectedFields);
        if (!fields) return false;
        while (fields->MoveNext()) {
            if (!CurrentField(*fields)->Supports(id)) return false;
        }
        if (!wantValue) return true;
        value = Variant();
        fields->Reset();
        while (fields->MoveNext()) {
            const Variant current = GetFieldPropValue(CurrentField(*fields), id);
            if (value.IsEmpty()) {
                value = current;
            } else if (SelectionValuesDiffer(value, current)) {
                value = Variant();
                break;
            }
        }
        return true;
    });
}

bool RWCanShowFieldsPropUnion(const std::shared_ptr<CRWSelectedFields>& selectedFields,
                              int32_t id, Variant& value, bool wantValue) {
    bool supported = false;
    ReportAndSwallow(kModule, "RWCanShowFieldsPropUnion", false, [&] {
        if (KindsRefuse(selectedFields, id, false)) return false;
        const auto fields = WalkSelection(selectedFields);
        if (!fields) return false;
        while (fields->MoveNext()) {
            const auto field = CurrentField(*fields);
            if (!field->Supports(id)) continue;
            const bool first = !supported;
            supported = true;
            if (!wantValue) break;
            const Variant current = GetFieldPropValue(field, id);
            if (first) {
                value = current;
            } else if (SelectionValuesDiffer(value, current)) {
                value = Variant();
                break;
            }
        }
        return supported;
    });
    return supported;
}

bool RWCanShowSubsectionProp(const std::shared_ptr<CRWSubsection>& subsection, int32_t id,
                             Variant& value, bool wantValue) {
    return ReportAndSwallow(kModule, "RWCanShowSubsectionProp", false, [&] {
        const auto section =
            RWRequire(RWRequire(subsection, "subsection")->Section(), "section of the subsection");
        const auto kind = static_cast<int32_t>(section->SectionType());
        if (!KindCell(&RWPropertyCatalogue::sectionKinds, kind, id)) return false;
        if (kHorizontalOnly[id] && !section->RenderHorizontally()) return false;
        if (wantValue) value = GetSubsectionPropValue(subsection, id);
        return true;
    });
}

// The platform would compare two objects through their default members, which server objects
// do not have, and fail; the same object is the same value.
bool SelectionValuesDiffer(const Variant& a, const Variant& b) {
    if (a.IsObject() || b.IsObject()) {
        return !(a.IsObject() && b.IsObject() && a.ToObject() == b.ToObject());
    }
    const auto order = VariantCompare(a, b);
    return order.has_value() && *order != 0;
}

Variant GetDocumentPropValue(const std::shared_ptr<CRWDocument>& document, int32_t id) {
    // The properties are asked for anew each time, as the document may have replaced them.
    return ReadValue("GetDocumentPropValue", kDocumentValues, id,
                     [&]() -> CRWDocumentProperties& {
                         return *RWRequire(RWRequire(document, "document")->Properties(),
                                           "document properties");
                     });
}

Variant GetSubsectionPropValue(const std::shared_ptr<CRWSubsection>& subsection, int32_t id) {
    return ReadValue("GetSubsectionPropValue", kSubsectionValues, id,
                     [&]() -> CRWSubsection& { return *RWRequire(subsection, "subsection"); });
}

Variant GetFieldPropValue(const std::shared_ptr<IRWField>& field, int32_t id) {
    return TrapSilently(Variant(), [&] {
        if (RWIsCommonFieldProp(id)) {
            const Reader<IRWField> read = kCommonFieldValues.Find(id);
            return read ? read(*RWRequire(field, "field")) : Variant();
        }
        const auto type = static_cast<int32_t>(RWRequire(field, "field")->FieldType());
        if (type < 1 || type >= static_cast<int32_t>(std::size(kKindReaders))) return Variant();
        return kKindReaders[type](field, id);
    });
}

// The readers of the field kinds, each over its kind's table.
#define RW_FIELD_KIND_READER(Kind, table)                                                  \
    Variant GetField##Kind##PropValue(const std::shared_ptr<CRWField##Kind>& field, int32_t id) { \
        return ReadFieldValue("GetField" #Kind "PropValue", table, field, id);                 \
    }
RW_FIELD_KIND_READER(GridGraph, kGridGraphValues)
RW_FIELD_KIND_READER(HTML, kHTMLValues)
RW_FIELD_KIND_READER(Image, kImageValues)
RW_FIELD_KIND_READER(Line, kLineValues)
RW_FIELD_KIND_READER(Panel, kPanelValues)
RW_FIELD_KIND_READER(PanelStack, kPanelStackValues)
// Read through the selector's interface, which the test stand-ins answer too.
Variant GetFieldSelectorPropValue(const std::shared_ptr<IRWFieldSelector>& field, int32_t id) {
    return ReadFieldValue("GetFieldSelectorPropValue", kSelectorValues, field, id);
}
RW_FIELD_KIND_READER(Shape, kShapeValues)
RW_FIELD_KIND_READER(Text, kTextValues)
#undef RW_FIELD_KIND_READER

}  // namespace rw
