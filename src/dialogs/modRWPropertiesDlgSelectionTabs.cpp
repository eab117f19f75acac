/*
 * Decides which tabs are offered for the current selection and holds the row-driven fill and
 * read-back for selection tabs. InitializeSelectionTabs goes by the selection mode and, for
 * fields, by two tables of what the fields must support, setting the dialog's option flags before
 * it adds the tab they belong to. A tab passes its rows to InitializeSelectionTab and later to
 * GetSelectionTabChangedProps; both ask the same row condition, so an item left out of the fill is
 * left out of the read-back. ApplySelectionChanges then hands the collected pairs to the layout
 * selection.
 */
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"

#include <array>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWSelectionMode.h"
#include "fields/IRWField.h"
#include "properties/CRWPropValues.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/IPropertiesDialog.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWPropertiesDlg";

using P = RWPropertyID;

// Property IDs travel as plain int32_t, which also leaves room for the -1 that means no property
// in FieldsTab.
constexpr int32_t Id(P property) { return static_cast<int32_t>(property); }

// What a tab needs of the selected fields beyond a supported property.
enum class SingleField : uint8_t { Any, One, OnePanelStack };

// A tab offered for selected fields: when `propertyId` (none: -1) can be shown by `rule` and the
// selection holds what `single` asks.
struct FieldsTab {
    int32_t bit;
    int32_t propertyId;
    // Passed to CanShowProperty along with the property; it has no effect when `propertyId` is -1.
    int32_t rule;
    SingleField single;
};

// clang-format off
constexpr std::array<FieldsTab, 3> kFieldTabsBeforeGeneral{{
    {propertiestab::Data,  Id(P::HideDuplicates), kSomeFieldRule, SingleField::Any},
    {propertiestab::Field, -1,                    kSomeFieldRule, SingleField::Any},
    {propertiestab::Flash, Id(P::WidgetID),       kSomeFieldRule, SingleField::Any},
}};
// A second table because the General tab is added between the two, and row order is tab order. The
// Panels row names no property, so the single panel stack alone decides; the Selector row needs
// both a single field and its property under kEveryFieldRule.
constexpr std::array<FieldsTab, 5> kFieldTabsAfterGeneral{{
    {propertiestab::Grid,     Id(P::GridDisplayMode),    kSomeFieldRule,  SingleField::Any},
    {propertiestab::Line,     Id(P::LineOrientation),    kSomeFieldRule,  SingleField::Any},
    {propertiestab::Panels,   -1,                        kSomeFieldRule,  SingleField::OnePanelStack},
    {propertiestab::Picture,  Id(P::ImageSource),        kSomeFieldRule,  SingleField::Any},
    {propertiestab::Selector, Id(P::SelectorActionType), kEveryFieldRule, SingleField::One},
}};

// The title of what is selected: fields mode by the one field's kind (0: several fields), or a
// subsection.
struct ObjectTitleRow {
    RWSelectionMode mode;
    // Compared with the number of the field's RWFieldType, so these values must stay in step with
    // that enum.
    int32_t fieldType;
    int32_t resource;
};
// Stays clear of the kinds 1 to 9 in the table. In subsection mode no field is looked up and the
// kind keeps this value, so the subsection's row carries it too.
constexpr int32_t kSeveralFields = 0;
constexpr std::array<ObjectTitleRow, 11> kObjectTitles{{
    {RWSelectionMode::Fields,     1,              1201},   // grid/graph
    {RWSelectionMode::Fields,     2,              7750},   // HTML
    {RWSelectionMode::Fields,     3,              1202},   // image
    {RWSelectionMode::Fields,     4,              1203},   // line
    {RWSelectionMode::Fields,     5,              10735},  // panel
    {RWSelectionMode::Fields,     6,              10736},  // panel stack
    {RWSelectionMode::Fields,     7,              10678},  // selector
    {RWSelectionMode::Fields,     8,              1205},   // shape
    {RWSelectionMode::Fields,     9,              1206},   // text
    {RWSelectionMode::Fields,     kSeveralFields, 1211},
    {RWSelectionMode::Subsection, kSeveralFields, 1200},
}};
// clang-format on

bool Offered(PropertiesDialogShow& show, const FieldsTab& tab) {
    if (tab.single != SingleField::Any) {
        const auto field = LayoutSelectionOf(show).SelectedField();
        // No single selected field, so a tab that asks for one is not offered; the test also
        // guards the FieldType call below.
        if (!field) return false;
        if (tab.single == SingleField::OnePanelStack && field->FieldType() != RWFieldType::PanelStack) return false;
    }
    // The test for a negative ID comes first, so -1 never reaches CanShowProperty.
    return tab.propertyId < 0 || DocumentSelectionOf(show).CanShowProperty(tab.propertyId, tab.rule);
}

// A tab that is not offered is skipped and is no failure; only a refusal by `addTab` ends the
// loop, with the tabs added before it kept.
RWStatus OfferFieldTabs(PropertiesDialogShow& show, std::span<const FieldsTab> tabs, const AddPropertiesTab& addTab) {
    for (const auto& tab : tabs) {
        if (Offered(show, tab) && addTab(tab.bit) == RWStatus::Failed) return RWStatus::Failed;
    }
    return RWStatus::Done;
}

// The subsection's options shown are those its section kind supports; the tab shows any of them.
void SetSubsectionFlags(PropertiesDialogShow& show) {
    auto& selection = DocumentSelectionOf(show);
    auto& dialog = *show.dialog;
    dialog.SetShowRepeatHorizontally(selection.CanShowProperty(Id(P::RepeatHorizontally), kSomeFieldRule));
    dialog.SetShowKeepTogether(selection.CanShowProperty(Id(P::KeepTogether), kSomeFieldRule));
    dialog.SetShowForceNewPage(selection.CanShowProperty(Id(P::ForceNewPage), kSomeFieldRule));
    dialog.SetShowRepeatSection(selection.CanShowProperty(Id(P::RepeatSection), kSomeFieldRule));
    // Reads back the four flags just set, so it must come after them. If only KeepTogether can be
    // shown, the options as a whole are still shown.
    dialog.SetShowSubsectionOptions(dialog.ShowRepeatHorizontally() || dialog.ShowKeepTogether() ||
                                    dialog.ShowForceNewPage() || dialog.ShowRepeatSection());
}

void SetGeneralFlags(PropertiesDialogShow& show) {
    auto& selection = DocumentSelectionOf(show);
    show.dialog->SetShowHyperlink(selection.CanShowProperty(Id(P::Hyperlink), kSomeFieldRule));
    show.dialog->SetShowHTMLViewMode(selection.CanShowProperty(Id(P::ShowInHTMLViewMode), kSomeFieldRule));
    show.dialog->SetShowTooltip(selection.CanShowProperty(Id(P::Tooltip), kSomeFieldRule));
}

}  // namespace

CRWDocumentSelection& DocumentSelectionOf(PropertiesDialogShow& show) {
    return *RWRequire(show.document->Selection(), "document selection");
}

CRWLayoutSelection& LayoutSelectionOf(PropertiesDialogShow& show) { return DocumentSelectionOf(show).LayoutSelection(); }

// Fields get the first table's tabs, General, then the second table's; a subsection gets
// Subsection, then General; any other mode gets General alone. The error parameter is unnamed
// because nothing here writes to it: a refusing tab is reported by the status only.
RWStatus InitializeSelectionTabs(PropertiesDialogShow& show, const AddPropertiesTab& addTab, ErrorInfoPtr&) {
    const RWSelectionMode mode = DocumentSelectionOf(show).Mode();
    const bool fields = mode == RWSelectionMode::Fields;
    if (mode == RWSelectionMode::Subsection) {
        SetSubsectionFlags(show);
        if (addTab(propertiestab::Subsection) == RWStatus::Failed) return RWStatus::Failed;
    }
    if (fields && OfferFieldTabs(show, kFieldTabsBeforeGeneral, addTab) == RWStatus::Failed) return RWStatus::Failed;
    // Runs in every mode, since General is offered in every mode, and before that tab is added.
    SetGeneralFlags(show);
    if (addTab(propertiestab::General) == RWStatus::Failed) return RWStatus::Failed;
    if (fields) return OfferFieldTabs(show, kFieldTabsAfterGeneral, addTab);
    return RWStatus::Done;
}

void SetSelectionObjectTitle(PropertiesDialogShow& show) {
    const RWSelectionMode mode = DocumentSelectionOf(show).Mode();
    int32_t fieldType = kSeveralFields;
    if (mode == RWSelectionMode::Fields) {
        // With no single field the kind stays kSeveralFields. One image gives kind 3 and resource
        // 1202; two selected fields give 0 and resource 1211.
        if (const auto field = LayoutSelectionOf(show).SelectedField()) fieldType = static_cast<int32_t>(field->FieldType());
    }
    // A mode or field kind without a row falls through the loop, and the dialog's title stays as
    // it was.
    for (const auto& row : kObjectTitles) {
        if (row.mode == mode && row.fieldType == fieldType) {
            show.dialog->SetObjectTitle(RWResourceText(row.resource));
            return;
        }
    }
}

RWStatus ApplySelectionChanges(PropertiesDialogShow& show, const std::shared_ptr<CRWPropValues>& values,
                               const std::string& caption, ErrorInfoPtr& errorInfo) {
    // Holds Failed until ChangeProperties reports otherwise, so a call that sets no status is not
    // taken for a success.
    RWStatus status = RWStatus::Failed;
    LayoutSelectionOf(show).ChangeProperties(values, caption, errorInfo, status);
    return status;
}

// A row without a `shown` function is unconditional. Fill and read-back both ask here, so the
// function should give the same answer at both times.
bool RowShown(PropertiesDialogShow& show, const SelectionItemRow& row) { return !row.shown || row.shown(show); }

RWStatus InitializeSelectionRow(PropertiesDialogShow& show, int32_t tab, const SelectionItemRow& row,
                                ErrorInfoPtr& errorInfo) {
    // A hidden row counts as done and gets neither a range nor a value.
    if (!RowShown(show, row)) return RWStatus::Done;
    // A maximum of 0.0 means the item has no range. kDocumentExtent stands for the document's own
    // maximum width, looked up at each fill; the exact comparison works because the row stores
    // that constant itself, not a computed number.
    if (row.maximum != 0.0) {
        const double inches = row.maximum == kDocumentExtent ? show.document->MaxWidth() : row.maximum;
        // Only the maximum is converted to the ruler unit; the increment is passed as the row
        // gives it. The minimum is 0 in any unit.
        show.dialog->SetRange(tab, row.itemId, 4, 0.0, RWConvertFromInches(show.document, inches), row.increment);
    }
    return InitializeProperty(show, row.propertyId, row.itemId, errorInfo, row.convert);
}

RWStatus InitializeSelectionRows(PropertiesDialogShow& show, int32_t tab, std::span<const SelectionItemRow> rows,
                                 ErrorInfoPtr& errorInfo) {
    for (const auto& row : rows) {
        if (InitializeSelectionRow(show, tab, row, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    }
    return RWStatus::Done;
}

RWStatus GetSelectionRowsChangedProps(PropertiesDialogShow& show, std::span<const SelectionItemRow> rows,
                                      CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    for (const auto& row : rows) {
        // Skipped before the item is read, because the fill never gave a hidden row's item a value
        // to compare with.
        if (!RowShown(show, row)) continue;
        if (AddChangedPropToCollection(show, row.itemId, row.propertyId, values, errorInfo, row.convert) ==
            RWStatus::Failed) {
            return RWStatus::Failed;
        }
    }
    return RWStatus::Done;
}

// Only this wrapper traces. InitializeSelectionRows and InitializeSelectionRow do not, so call
// those directly only from a procedure that handles its own errors.
RWStatus InitializeSelectionTab(PropertiesDialogShow& show, const char* procedure, int32_t tab,
                                std::span<const SelectionItemRow> rows, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo,
                           [&] { return InitializeSelectionRows(show, tab, rows, errorInfo); });
}

RWStatus GetSelectionTabChangedProps(PropertiesDialogShow& show, const char* procedure,
                                     std::span<const SelectionItemRow> rows, CRWPropValues& values,
                                     ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo,
                           [&] { return GetSelectionRowsChangedProps(show, rows, values, errorInfo); });
}

// Appends in the order given, pairing the resource's text with the number the item takes as its
// value: for {1225, 0} the list shows text 1225 and stores 0.
void AddChoices(IPropertiesDialogList& list, std::span<const ChoiceEntry> entries) {
    for (const auto& entry : entries) list.Add(RWResourceText(entry.resource), entry.value);
}

}  // namespace rw
