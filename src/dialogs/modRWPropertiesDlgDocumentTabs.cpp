/*
 * Fills the Document, Export, TOC and Advanced tabs from the open document and collects what the
 * user changed in them. Each tab is a constant table of rows driven by two shared loops:
 * InitializeDocumentRows puts document values into dialog items, and GetDocumentRowsChangedProps
 * later turns changed items into pairs in `values`. Two rows leave that path: the default grid
 * style is shown as a list position, and the conditional-formatting switch runs as a document
 * command during the read-back. The fill must come first, because the read-back looks for
 * differences in the items.
 */
#include "dialogs/modRWPropertiesDlgDocumentTabs.h"

#include <algorithm>
#include <array>

#include "core/CRWDocument.h"
#include "core/modCommonFunctions.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "editing/CRWDocumentSelection.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/IPropertiesDialog.h"
#include "reportwriting/server/ISearch.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWPropertiesDlg";

// The document command that shows or hides every conditional format.
constexpr int32_t kToggleCondFormattingCommand = 229;
// The grid-style list's first entry: no default style.
constexpr int32_t kNoGridStyleText = 3834;

using P = CRWDocumentProperties;
using Kind = DocumentItemKind;

// Sorts a copy, so the fill-order table stays as it was. The sort is not stable, so positions
// within a table must be distinct for the order to be fixed.
template <size_t N>
constexpr std::array<DocumentItemRow, N> InReadOrder(std::array<DocumentItemRow, N> rows) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.readPosition < b.readPosition; });
    return rows;
}

// clang-format off
constexpr std::array<DocumentItemRow, 25> kDocumentTab{{
    {15,  24,  nullptr,                                         1, Kind::GridStyle},
    {21,  31,  &DocumentValue<&P::EnabledViewModes>,            2},
    {17,  26,  &DocumentValue<&P::DefaultViewMode>,             3},
    {24,  43,  &DocumentValue<&P::FullScreenMode>,              4},
    {102, 138, &DocumentValue<&P::ShowFloatingToolbars>,        5},
    {0,   1,   &DocumentValue<&P::Autosubmit>,                  6},
    {20,  30,  &DocumentValue<&P::EmbedFontsFamilies>,          7},
    {61,  86,  &DocumentValue<&P::MobileDataView>,              8},
    {101, 0,   nullptr,                                         9, Kind::CondFormatting},
    {22,  33,  &DocumentValue<&P::FilterDetailsFormatting>,     10},
    {133, 197, &DocumentValue<&P::WatermarkFontBold>,           11},
    {134, 198, &DocumentValue<&P::WatermarkFontCharset>,        12},
    {135, 199, &DocumentValue<&P::WatermarkFontColor>,          13},
    {136, 200, &DocumentValue<&P::WatermarkFontItalic>,         14},
    {137, 201, &DocumentValue<&P::WatermarkFontName>,           15},
    {138, 202, &DocumentValue<&P::WatermarkFontSize>,           16},
    {139, 203, &DocumentValue<&P::WatermarkFontStrikethrough>,  17},
    {140, 204, &DocumentValue<&P::WatermarkFontUnderline>,      18},
    {141, 205, &DocumentValue<&P::WatermarkImage>,              19},
    {142, 206, &DocumentValue<&P::WatermarkImageScale>,         20},
    {143, 207, &DocumentValue<&P::WatermarkText>,               21},
    {144, 208, &DocumentValue<&P::WatermarkTextAutoFit>,        22},
    {145, 209, &DocumentValue<&P::WatermarkTextOrientation>,    23},
    {146, 210, &DocumentValue<&P::WatermarkTextWashout>,        24},
    {147, 211, &DocumentValue<&P::WatermarkType>,               25},
}};

// Listed in fill order; the figure after the getter is the read-back place. The two differ here:
// GraphFormat is filled eighth but read fifth, and IncludeBookmarks is filled fifth but read
// seventh. A read-back that fails at GraphFormat therefore leaves no pairs for the bookmark rows.
constexpr std::array<DocumentItemRow, 9> kExportTab{{
    {16,  25,  &DocumentValue<&P::DefaultPageByExportMode>, 1},
    {130, 194, &DocumentValue<&P::UseOneSheetPerLayout>,    2},
    {129, 193, &DocumentValue<&P::UseOneSheetPerGroup>,     3},
    {73,  106, &DocumentValue<&P::PromptUserOnExport>,      4},
    {44,  67,  &DocumentValue<&P::IncludeBookmarks>,        7},
    {100, 137, &DocumentValue<&P::ShowBookmarks>,           8},
    {19,  29,  &DocumentValue<&P::EmbedFonts>,              9},
    {25,  46,  &DocumentValue<&P::GraphFormat>,             5},
    {26,  47,  &DocumentValue<&P::GraphQuality>,            6},
}};

// The places already ascend from 1 to 11, so this table serves both directions without a sorted
// copy. A row inserted out of step would be read back where it stands, whatever its place says.
constexpr std::array<DocumentItemRow, 11> kTOCTab{{
    {112, 174, &DocumentValue<&P::TOCEnabled>,           1},
    {121, 183, &DocumentValue<&P::TOCIndex>,             2},
    {123, 185, &DocumentValue<&P::TOCTitle>,             3},
    {113, 175, &DocumentValue<&P::TOCFontBold>,          4},
    {115, 177, &DocumentValue<&P::TOCFontItalic>,        5},
    {116, 178, &DocumentValue<&P::TOCFontName>,          6},
    {117, 179, &DocumentValue<&P::TOCFontSize>,          7},
    {118, 180, &DocumentValue<&P::TOCFontStrikeThrough>, 8},
    {119, 181, &DocumentValue<&P::TOCFontUnderline>,     9},
    {120, 182, &DocumentValue<&P::TOCForeColor>,         10},
    {122, 184, &DocumentValue<&P::TOCShowTabLeader>,     11},
}};

constexpr std::array<DocumentItemRow, 2> kAdvancedTab{{
    {74,  107, &DocumentValue<&P::RemoveNullGroups>,  1},
    {128, 190, &DocumentValue<&P::TrimEmptySections>, 2},
}};
// clang-format on

constexpr auto kDocumentTabRead = InReadOrder(kDocumentTab);
constexpr auto kExportTabRead = InReadOrder(kExportTab);

CRWDocumentProperties& PropertiesOf(PropertiesDialogShow& show) {
    return *RWRequire(show.document->Properties(), "document properties");
}

CRWDocumentSelection& SelectionOf(PropertiesDialogShow& show) {
    return *RWRequire(show.document->Selection(), "document selection");
}

// Lists every autostyle after the entry for none, and shows the last one named as the document's
// default style (none when no name matches).
RWStatus InitializeGridStyle(PropertiesDialogShow& show, IPropertiesDialogItem& item, ErrorInfoPtr& errorInfo) {
    std::string defaultName;
    if (const auto style = PropertiesOf(show).DefaultGridStyle()) defaultName = style->Name();
    std::shared_ptr<IServerObjectCollection> styles;
    // Loaded before the list is touched, so a failure here adds nothing to it, not even the entry
    // for none.
    if (GetAutoStylesCollection(show.document->VKBSession(), styles, errorInfo, true, true) == RWStatus::Failed) {
        return RWStatus::Failed;
    }
    const auto list = show.dialog->GridStylesList();
    list->Add(RWResourceText(kNoGridStyleText), 0);
    int32_t position = 0;
    const int32_t count = styles->Count();
    // The collection counts from 1, which leaves 0 for the entry for none and makes each list
    // value the style's own place. With styles Blue, Red and Green and a default named RED,
    // position ends as 2; with no match it stays 0.
    for (int32_t at = 1; at <= count; ++at) {
        const std::string name = styles->Item(at)->Name();
        list->Add(name, at);
        if (EqualsIgnoringAsciiCase(name, defaultName)) position = at;
    }
    return InitializeItem(item, propertiesitemstate::Value, Variant(position), errorInfo);
}

// Asks the selection for the command's state and availability instead of reading a document
// property, which is why its table row has property 0 and no getter.
RWStatus InitializeCondFormatting(PropertiesDialogShow& show, IPropertiesDialogItem& item, ErrorInfoPtr& errorInfo) {
    Variant state;
    bool enabled = false;
    // Starts as failed, so a query that leaves the status untouched does not pass for success.
    RWStatus status = RWStatus::Failed;
    SelectionOf(show).Query2(kToggleCondFormattingCommand, state, enabled, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    item.SetEnabled(enabled);
    // The item gets no value here. ApplyCondFormatting tests Enabled first, so the switch is not
    // run while the item stays disabled.
    if (!enabled) return RWStatus::Done;
    return InitializeItem(item, propertiesitemstate::Value, state, errorInfo);
}

// The switch is carried out at once, outside the properties applied later.
RWStatus ApplyCondFormatting(PropertiesDialogShow& show, IPropertiesDialogItem& item, ErrorInfoPtr& errorInfo) {
    if (!item.Enabled() || !ItemValueDiffers(item)) return RWStatus::Done;
    RWStatus status = RWStatus::Failed;
    SelectionOf(show).Execute(kToggleCondFormattingCommand, item.Value(), errorInfo, status);
    if (status == RWStatus::Failed) return status;
    // The command bypasses `values`, so no pair records this change. The document is marked as
    // changed here instead, and only once the command has succeeded.
    show.document->SetIsDirty(true);
    return RWStatus::Done;
}

}  // namespace

// The getter is called only for Kind::Property. The two special rows hold a null pointer there, so
// a row without a getter must also name its own kind, or the default kind would call through null.
RWStatus InitializeDocumentRows(PropertiesDialogShow& show, const char* procedure, std::span<const DocumentItemRow> rows,
                                ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo, [&] {
        for (const auto& row : rows) {
            const auto item = show.dialog->Item(row.itemId);
            // A kind without a case below keeps this status and ends the fill as failed.
            RWStatus status = RWStatus::Failed;
            switch (row.kind) {
                case Kind::GridStyle: status = InitializeGridStyle(show, *item, errorInfo); break;
                case Kind::CondFormatting: status = InitializeCondFormatting(show, *item, errorInfo); break;
                case Kind::Property:
                    status = InitializeItem(*item, propertiesitemstate::Value, row.value(PropertiesOf(show)), errorInfo);
                    break;
            }
            if (status == RWStatus::Failed) return status;
        }
        return RWStatus::Done;
    });
}

// Row order matters, because the switch takes effect at once. On the Document tab it is the ninth
// row: a failure in the first eight keeps it from running, while a failure in rows 10 to 25 comes
// after it has been carried out.
RWStatus GetDocumentRowsChangedProps(PropertiesDialogShow& show, const char* procedure, std::span<const DocumentItemRow> rows,
                                     CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo, [&] {
        for (const auto& row : rows) {
            RWStatus status = RWStatus::Failed;
            switch (row.kind) {
                // The check is not given the row, so the row's item and property numbers do not
                // steer this step.
                case Kind::GridStyle: status = CheckIfDefaultGridStyleChanged(show, values, errorInfo); break;
                case Kind::CondFormatting:
                    status = ApplyCondFormatting(show, *show.dialog->Item(row.itemId), errorInfo);
                    break;
                case Kind::Property:
                    // Item and property numbers are separate series: a change in item 112,
                    // TOCEnabled, is recorded under property 174.
                    status = AddChangedPropToCollection(show, row.itemId, row.propertyId, values, errorInfo, false);
                    break;
            }
            if (status == RWStatus::Failed) return status;
        }
        return RWStatus::Done;
    });
}

RWStatus InitializeDocumentTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeDocumentRows(show, "InitializeDocumentTab", kDocumentTab, errorInfo);
}

RWStatus GetDocumentChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetDocumentRowsChangedProps(show, "GetDocumentChangedProps", kDocumentTabRead, values, errorInfo);
}

RWStatus InitializeExportTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeDocumentRows(show, "InitializeExportTab", kExportTab, errorInfo);
}

// Needs the sorted copy; kExportTab itself would read the bookmark rows before the graph rows.
RWStatus GetExportChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetDocumentRowsChangedProps(show, "GetExportChangedProps", kExportTabRead, values, errorInfo);
}

RWStatus InitializeTOCTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeDocumentRows(show, "InitializeTOCTab", kTOCTab, errorInfo);
}

RWStatus GetTOCChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetDocumentRowsChangedProps(show, "GetTOCChangedProps", kTOCTab, values, errorInfo);
}

RWStatus InitializeAdvancedTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeDocumentRows(show, "InitializeAdvancedTab", kAdvancedTab, errorInfo);
}

// The two places already ascend, so the fill table is read back as it stands.
RWStatus GetAdvancedChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetDocumentRowsChangedProps(show, "GetAdvancedChangedProps", kAdvancedTab, values, errorInfo);
}

}  // namespace rw
