#include "properties/modRWProperties.h"

#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "properties/RWPropertyCatalogue.h"
#include "properties/RWPropertyTables.h"
#include "reportwriting/RWError.h"

namespace rw {

using namespace propertytables;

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

// Replaces the whole row `id` of a kind table with the given cells.
template <class Table>
void WriteRow(const char* procedure, std::optional<Table> RWPropertyCatalogue::*table, int32_t id,
              std::initializer_list<RowCell> cells) {
    ReportAndSwallow(kModule, procedure, false, [&] {
        typename Table::value_type row;
        for (const RowCell& cell : cells) row[cell.column] = cell.flag;
        Cell(Catalogue().*table, id) = row;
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

std::string RWGetPropertyName(int32_t id) {
    return ReportAndSwallow(kModule, "RWGetPropertyName", std::string(),
                            [&] { return Cell(Catalogue().displayNames, id); });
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

Variant GetDocumentPropValue(const std::shared_ptr<CRWDocument>& document, int32_t) {
    return ReportAndSwallow(kModule, "GetDocumentPropValue", Variant(), [&] {
        if (!document) throw RWError::MissingObject("document");
        // The document has no properties object yet, so there is no value to read.
        return Variant();
    });
}

}  // namespace rw
