/*
 * Runs the properties dialog from filling to applying: the mode decides which tabs are filled, the
 * dialog is shown, changed items are read back as property pairs, and the pairs are applied inside
 * an undo group. A tab mask links these phases, since a bit is set when its tab is filled and
 * later decides whether that tab is read back. Sections and Panels yield no pairs and are checked
 * for changes separately. The item helpers at the end serve the tab procedures; they convert sizes
 * between inches and the ruler unit and compare an item with its initial value.
 */
#include "dialogs/modRWPropertiesDlg.h"

#include <array>
#include <cmath>

#include "core/CRWDocument.h"
#include "core/CRWDocumentFace.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/modRWPropertiesDlgDataTabs.h"
#include "dialogs/modRWPropertiesDlgDocumentTabs.h"
#include "dialogs/modRWPropertiesDlgFieldTabs.h"
#include "dialogs/modRWPropertiesDlgLayoutTabs.h"
#include "dialogs/modRWPropertiesDlgPanelsTab.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "dialogs/modRWPropertiesDlgSubsectionTab.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "editing/RWSelectionMode.h"
#include "formatting/CRWDocumentProperties.h"
#include "platform/com/ServiceCall.h"
#include "platform/desktop/WaitPointer.h"
#include "properties/CRWPropValues.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/ComponentRegistry.h"
#include "reportwriting/IPropertiesDialog.h"
#include "reportwriting/server/ISearch.h"
#include "reportwriting/server/IServerObject.h"
#include "tracking/UndoGroup.h"

namespace rw {

namespace {

constexpr const char* kModule = "modRWPropertiesDlg";

// The dialog and its items answer with plain numbers. ShowDialog tells these two apart and takes
// any other number as accepted; InitializeItem tests for 3 alone.
constexpr int32_t kCancelled = 2;
constexpr int32_t kFailed = 3;
// The edit command that checks the selected fields' edges once the properties changed.
constexpr int32_t kCheckEdgesCommand = 33;
// The Document tab's default grid style: a position in the project's autostyles, 0 for none.
constexpr int32_t kGridStyleItem = 15;

// The ruler and the dialog number their units the opposite way round: inches are 0 for the ruler
// but 1 for the dialog, and centimetres 1 and 0. Passing the ruler mode straight through would
// swap them.
constexpr int32_t kRulerInches = 0;
constexpr int32_t kRulerCentimetres = 1;
constexpr int32_t kUnitsInches = 1;
constexpr int32_t kUnitsCentimetres = 0;

using TabFill = RWStatus (*)(PropertiesDialogShow&, ErrorInfoPtr&);
using TabRead = RWStatus (*)(PropertiesDialogShow&, CRWPropValues&, ErrorInfoPtr&);

// Every tab with its fill and read-back procedure; no read-back where the tab is applied by a step
// of its own.
struct PropertiesTab {
    int32_t bit;
    TabFill fill;
    TabRead read;
};
// Rows are found by their bit, so their order matters only for the first one, which TabOf also
// returns when it finds no match.
constexpr std::array<PropertiesTab, 19> kTabs{{
    {propertiestab::Data, InitializeDataTab, GetDataChangedProps},
    {propertiestab::Document, InitializeDocumentTab, GetDocumentChangedProps},
    {propertiestab::Export, InitializeExportTab, GetExportChangedProps},
    {propertiestab::Field, InitializeFieldTab, GetFieldChangedProps},
    {propertiestab::General, InitializeGeneralTab, GetGeneralChangedProps},
    {propertiestab::Grid, InitializeGridTab, GetGridChangedProps},
    {propertiestab::Line, InitializeLineTab, GetLineChangedProps},
    {propertiestab::Margins, InitializeMarginsTab, GetMarginsChangedProps},
    {propertiestab::Page, InitializePageTab, GetPageChangedProps},
    {propertiestab::Picture, InitializePictureTab, GetPictureChangedProps},
    {propertiestab::Sections, InitializeSectionsTab, nullptr},
    {propertiestab::Subsection, InitializeSubsectionTab, GetAreaChangedProps},
    {propertiestab::Layout, InitializeLayoutTab, GetLayoutChangedProps},
    {propertiestab::ColorsAndLines, InitializeColorsAndLinesTab, GetColorsAndLinesChangedProps},
    {propertiestab::TOC, InitializeTOCTab, GetTOCChangedProps},
    {propertiestab::Advanced, InitializeAdvancedTab, GetAdvancedChangedProps},
    {propertiestab::Selector, InitializeSelectorTab, GetSelectorChangedProps},
    {propertiestab::Panels, InitializePanelsTab, nullptr},
    {propertiestab::Flash, InitializeFlashTab, GetFlashChangedProps},
}};

// The order in which the tabs are read back; Sections and Panels are applied by steps of their own.
constexpr std::array<int32_t, 17> kReadOrder{
    propertiestab::Subsection, propertiestab::ColorsAndLines, propertiestab::Data,   propertiestab::Document,
    propertiestab::Export,     propertiestab::General,        propertiestab::Grid,   propertiestab::Field,
    propertiestab::Flash,      propertiestab::Layout,         propertiestab::Line,   propertiestab::Margins,
    propertiestab::Page,       propertiestab::Picture,        propertiestab::Selector, propertiestab::TOC,
    propertiestab::Advanced,
};

// The tabs the document mode offers, in fill order.
constexpr std::array<int32_t, 3> kDocumentTabs{propertiestab::Document, propertiestab::Export,
                                               propertiestab::ColorsAndLines};

// Expects exactly one bit that has a row in kTabs. A combined mask such as 0x6 matches no row and
// would get the procedures of the Data tab.
constexpr const PropertiesTab& TabOf(int32_t bit) {
    for (const auto& tab : kTabs) {
        if (tab.bit == bit) return tab;
    }
    return kTabs.front();
}

// Fills the tab and adds its bit.
RWStatus AddTab(PropertiesDialogShow& show, int32_t& tabs, int32_t bit, ErrorInfoPtr& errorInfo) {
    // The bit is added only after the fill succeeded, because GetChangedProps takes a set bit to
    // mean that the tab's items have been filled.
    if (TabOf(bit).fill(show, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
    tabs |= bit;
    return RWStatus::Done;
}

int32_t RulerModeOf(CRWDocument& document) {
    return RWRequire(document.Properties(), "document properties")->RulerMode();
}

// The dialog shows sizes in the document's ruler unit; another ruler leaves its own default.
void SetMeasurementUnits(PropertiesDialogShow& show) {
    const int32_t ruler = RulerModeOf(*show.document);
    if (ruler == kRulerInches) show.dialog->SetMeasurementUnits(kUnitsInches);
    if (ruler == kRulerCentimetres) show.dialog->SetMeasurementUnits(kUnitsCentimetres);
}

// Shows the dialog with the caller's error information as its call context. Done when accepted,
// NotApplicable when cancelled, Failed with what the dialog left in the context.
RWStatus ShowDialog(IPropertiesDialog& dialog, int32_t& tabs, ErrorInfoPtr& errorInfo) {
    // The cast gives null when errorInfo is null or is no call context. The dialog then runs
    // without one, and errorInfo stays as the caller passed it.
    auto context = std::dynamic_pointer_cast<ICallContext>(errorInfo);
    // Preset to failed, so a dialog that returns without setting a result is not taken for an
    // acceptance.
    int32_t result = kFailed;
    AskingTheUser::Run([&] { dialog.Show(context, tabs, result); });
    // Taken back before the result is examined, so errorInfo follows the context after an
    // acceptance or a cancel as well as after a failure.
    if (context) errorInfo = context->AsErrorInfo();
    if (result == kCancelled) return RWStatus::NotApplicable;
    return result == kFailed ? RWStatus::Failed : RWStatus::Done;
}


// Whether acceptance changed anything that the apply step carries out.
bool AnythingChanged(PropertiesDialogShow& show, CRWPropValues& values, int32_t tabs) {
    if (values.Count() > 0) return true;
    // Edits on these two tabs never reach the list, so an empty list alone does not mean that
    // nothing changed. The mask is tested first, so a tab that is not in it is not asked.
    if ((tabs & propertiestab::Sections) != 0 && SectionsChanged(show)) return true;
    return (tabs & propertiestab::Panels) != 0 && PanelsChanged(show);
}

// Picks the apply step by mode; Document mode leaves the switch and changes the document's own
// properties. The list may be empty here: when only the panels were edited, ApplySelectionChanges
// still runs with no pairs and UpdatePanels follows.
RWStatus ApplyChanges(PropertiesDialogShow& show, RWPropertiesDialogMode mode, int32_t tabs,
                      const std::shared_ptr<CRWPropValues>& values, const std::string& caption,
                      ErrorInfoPtr& errorInfo) {
    switch (mode) {
        case RWPropertiesDialogMode::PageSetup:
        case RWPropertiesDialogMode::Sections:
            return ApplyPageSetupChanges(show, values, caption, errorInfo);
        case RWPropertiesDialogMode::Selection:
        case RWPropertiesDialogMode::Selector: {
            // Decided once, before anything is applied, and used for both the refusal check and
            // the update, so applying the other tabs cannot alter the answer.
            const bool panels = (tabs & propertiestab::Panels) != 0 && PanelsChanged(show);
            // Before anything is applied: a list refused under another call leaves every tab as it was.
            if (panels) RefusePanelListUnderACall(show);
            // The property pairs go first; if they fail, the panels are not updated.
            if (ApplySelectionChanges(show, values, caption, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            return panels ? UpdatePanels(show, errorInfo) : RWStatus::Done;
        }
        case RWPropertiesDialogMode::Document:
            break;
    }
    RWStatus status = RWStatus::Failed;
    RWRequire(show.document->Properties(), "document properties")->ChangeProperties(values, caption, errorInfo, status);
    return status;
}

}  // namespace

RWStatus RWShowPropertiesDialog(CRWDocument& document, const std::string& caption,
                                RWPropertiesDialogMode mode, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "RWShowPropertiesDialog", errorInfo, [&] {
        WaitPointer wait;
        // shared_from_this requires the document to be owned by a shared_ptr already; it throws
        // std::bad_weak_ptr otherwise.
        PropertiesDialogShow show{document.shared_from_this(), AskingTheUser::Run([] {
                                      return CreateComponent<IPropertiesDialog>(clsid::PropertiesDialog);
                                  })};
        int32_t tabs = 0;
        if (InitializeTabs(show, tabs, mode, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        if (mode == RWPropertiesDialogMode::Selection || mode == RWPropertiesDialogMode::Selector) {
            SetSelectionObjectTitle(show);
        }
        // Sections shares its tabs and apply step with PageSetup, and Selector shares them with
        // Selection. In this procedure the starting tab is all that sets them apart.
        if (mode == RWPropertiesDialogMode::Sections || mode == RWPropertiesDialogMode::Selector) {
            show.dialog->SetInitialTab(3);
        }
        // InitializeProperty has already converted sizes to the ruler unit during the fill, so the
        // dialog must be told that same unit for the figures to read correctly.
        SetMeasurementUnits(show);
        show.dialog->SetDocument(document.Face());
        show.dialog->SetCaption(caption);
        const RWStatus shown = ShowDialog(*show.dialog, tabs, errorInfo);
        if (shown != RWStatus::Done) return shown;

        auto values = std::make_shared<CRWPropValues>();
        if (GetChangedProps(show, *values, tabs, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        // Returns before the undo group is opened, so accepting an unedited dialog adds no undo
        // step.
        if (!AnythingChanged(show, *values, tabs)) return RWStatus::NotApplicable;

        {
            // Whatever was applied when a later step fails stays, closed as one undo step.
            UndoGroup group(document.UndoStack(), caption);
            if (ApplyChanges(show, mode, tabs, values, caption, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
            group.Close();
        }
        // The edge check runs after the group is closed and is therefore not part of it. If it
        // fails, the result is Failed although the changes have been applied.
        RWStatus checked = RWStatus::Failed;
        document.Selection()->LayoutSelection().ExecuteEditCmd(kCheckEdgesCommand, Variant::Missing(), errorInfo,
                                                               checked);
        // Only a failure of the check counts. A NotApplicable from it becomes Done, since the
        // caller would otherwise read it as a cancelled dialog.
        return checked == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

RWStatus InitializeTabs(PropertiesDialogShow& show, int32_t& tabs, RWPropertiesDialogMode mode,
                        ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeTabs", errorInfo, [&] {
        // Cleared first, so bits left in the caller's variable cannot make an unfilled tab look
        // filled.
        tabs = 0;
        // Handed to the page setup and selection procedures, which choose their own tabs, so the
        // mask is updated in one place. It holds references to this call's arguments and must not
        // be kept after the call returns.
        const AddPropertiesTab addTab = [&](int32_t bit) { return AddTab(show, tabs, bit, errorInfo); };
        switch (mode) {
            case RWPropertiesDialogMode::Document:
                for (const int32_t bit : kDocumentTabs) {
                    if (addTab(bit) == RWStatus::Failed) return RWStatus::Failed;
                }
                return RWStatus::Done;
            case RWPropertiesDialogMode::PageSetup:
            case RWPropertiesDialogMode::Sections:
                return InitializePageSetupTabs(show, addTab);
            case RWPropertiesDialogMode::Selection:
            case RWPropertiesDialogMode::Selector:
                return InitializeSelectionTabs(show, addTab, errorInfo);
        }
        return RWStatus::Done;  // any other mode offers no tab
    });
}

RWStatus GetChangedProps(PropertiesDialogShow& show, CRWPropValues& values, int32_t tabs, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "GetChangedProps", errorInfo, [&] {
        // Pairs enter the list in kReadOrder, not in the order of filling. Document mode fills
        // Document, Export and ColorsAndLines, giving mask 0x2006, but ColorsAndLines is read
        // first, then Document, then Export.
        for (const int32_t bit : kReadOrder) {
            const TabRead read = TabOf(bit).read;
            // A tab whose items were never filled has nothing changed to read.
            if ((tabs & bit) == 0 || read == nullptr) continue;
            if (read(show, values, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

RWStatus InitializeItem(IPropertiesDialogItem& item, int32_t state, const Variant& value, ErrorInfoPtr& errorInfo) {
    auto context = std::dynamic_pointer_cast<ICallContext>(errorInfo);
    int32_t status = kFailed;
    item.Initialize(state, context, value, status);
    // On success errorInfo stays as it was, unlike in ShowDialog, which takes the context back
    // whatever the result.
    if (status != kFailed) return RWStatus::Done;
    if (context) errorInfo = context->AsErrorInfo();
    return RWStatus::Failed;
}

bool ItemValueDiffers(IPropertiesDialogItem& item) {
    // Compares the variants themselves, whereas AddChangedPropToCollection compares their text.
    const auto order = VariantCompare(item.Value(), item.InitialValue());
    return order.has_value() && *order != 0;
}

RWStatus InitializeProperty(PropertiesDialogShow& show, int32_t propertyId, int32_t itemId, ErrorInfoPtr& errorInfo,
                            bool convertUnits) {
    return RunTracedStatus(kModule, "InitializeProperty", errorInfo, [&] {
        auto& selection = *RWRequire(show.document->Selection(), "document selection");
        const RWSelectionMode mode = selection.Mode();
        // The layout has no properties of its own here: the failure carries no error of its own.
        if (mode == RWSelectionMode::Layout) throw RWError(0, {});
        // Receives the shared value from CanShowProperty2. If the property is shown and this is
        // still empty, the selected objects have no value in common.
        Variant common;
        const bool shown = (mode == RWSelectionMode::Fields || mode == RWSelectionMode::Subsection) &&
                           selection.CanShowProperty2(propertyId, 1, common);
        const auto item = show.dialog->Item(itemId);
        if (!shown) {
            // Disabling the item also keeps it out of the read-back, since
            // AddChangedPropToCollection passes over disabled items.
            item->SetEnabled(false);
            return RWStatus::Done;
        }
        RWStatus status = RWStatus::Failed;
        if (common.IsEmpty()) {
            status = InitializeItem(*item, propertiesitemstate::NoCommonValue, Variant::Missing(), errorInfo);
        } else {
            if (convertUnits) {
                // Converted first and rounded second, because the number of decimals belongs to
                // the ruler unit. The rounded figure also becomes the item's initial value, so an
                // item left alone is not read back and the stored size keeps its full precision.
                common = RoundDoubleValue(show.document, RWConvertFromInches(show.document, common.ToDouble()));
            }
            status = InitializeItem(*item, propertiesitemstate::Value, common, errorInfo);
        }
        if (status == RWStatus::Failed) return status;
        item->SetEnabled(true);
        return RWStatus::Done;
    });
}

RWStatus AddChangedPropToCollection(PropertiesDialogShow& show, int32_t itemId, int32_t propertyId,
                                    CRWPropValues& values, ErrorInfoPtr& errorInfo, bool convertUnits) {
    return RunTracedStatus(kModule, "AddChangedPropToCollection", errorInfo, [&] {
        const auto item = show.dialog->Item(itemId);
        // An item still showing no common value adds nothing, so the selected objects keep their
        // differing values.
        if (!item->Enabled() || item->State() != propertiesitemstate::Value) return RWStatus::Done;
        Variant value = item->Value();
        // The states are compared too, because an item that began without a common value and now
        // holds one has changed whatever its text says. Comparing as text means a value that
        // returns as another type but reads the same is no change.
        if (item->InitialState() == item->State() && value.ToString() == item->InitialValue().ToString()) {
            return RWStatus::Done;
        }
        // Converted only after the comparison, since the current and the initial value are both in
        // the ruler unit.
        if (convertUnits) value = RWConvertToInches(show.document, value.ToDouble());
        RWStatus status = RWStatus::Failed;
        values.Add(propertyId, value, errorInfo, status);
        return status;
    });
}

double RoundDoubleValue(const std::shared_ptr<CRWDocument>& document, double value) {
    return ReportAndSwallow(kModule, "RoundDoubleValue", value, [&] {
        // Answered before the document is looked at, so a negative size gives 0 even without a
        // document.
        if (value < 0.0) return 0.0;
        const double scale = RulerModeOf(*RWRequire(document, "document")) == kRulerInches ? 1e4 : 1e3;
        // With the default rounding mode, 0.0625 on a centimetre ruler becomes 62.5, then 62, and
        // gives 0.062, while 0.1875 becomes 187.5, then 188, and gives 0.188.
        return std::nearbyint(value * scale) / scale;
    });
}

// Needed because the item holds a position in the autostyles while the property stores a style's
// ID, so the plain read-back would store the wrong kind of value.
RWStatus CheckIfDefaultGridStyleChanged(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "CheckIfDefaultGridStyleChanged", errorInfo, [&] {
        const auto item = show.dialog->Item(kGridStyleItem);
        const Variant position = item->Value();
        const Variant initial = item->InitialValue();
        if (VariantEquals(position, initial)) return RWStatus::Done;

        // Stays empty in two cases that must be told apart. Going from 2 to 0 adds the empty ID,
        // because a style was set before. Going from 0 to 5 with three autostyles adds nothing,
        // because position 5 has no style.
        std::string styleId;
        // The autostyles are fetched only for a position above 0, so going back to none works
        // without reading them.
        const bool someStyle = position.ToDouble() > 0;
        if (someStyle) {
            std::shared_ptr<IServerObjectCollection> styles;
            if (GetAutoStylesCollection(show.document->VKBSession(), styles, errorInfo, true, true) ==
                RWStatus::Failed) {
                return RWStatus::Failed;
            }
            const int32_t at = position.ToLong();
            if (at <= styles->Count()) styleId = styles->Item(at)->ID();
        }
        // Back to none appends the empty ID; a position past the autostyles appends nothing.
        if (styleId.empty() && (initial.ToDouble() == 0 || someStyle)) return RWStatus::Done;
        RWStatus status = RWStatus::Failed;
        values.Add(static_cast<int32_t>(RWPropertyID::DefaultGridStyle), Variant(styleId), errorInfo, status);
        return status;
    });
}

}  // namespace rw
