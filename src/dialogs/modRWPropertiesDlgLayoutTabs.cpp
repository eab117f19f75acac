/*
 * Fills the page setup tabs from the current layout, reads the user's edits back as property pairs
 * and applies them to that layout. Constant tables tie dialog items to properties and getters, and
 * one fill loop and one read-back loop serve every table. The section list goes without pairs: the
 * same walk over the layout's sections fills it and later writes it back, so an entry and its
 * section are matched by position alone. Between fill and read-back the state is held in the
 * dialog's items and list, not here.
 */
#include "dialogs/modRWPropertiesDlgLayoutTabs.h"

#include <array>
#include <optional>
#include <span>

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "core/modRWUserMessages.h"
#include "dialogs/modRWPropertiesDlgSelectionTabs.h"
#include "editing/CRWDocumentSelection.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutSections.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "properties/CRWPropValues.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/IPropertiesDialog.h"

namespace rw {

namespace {

// The other tab files trace under this same name, so the procedure name passed beside it is what
// tells their entries apart.
constexpr const char* kModule = "modRWPropertiesDlg";

// The Sections tab's marker: the list is applied only when the dialog changed it.
constexpr int32_t kSectionsItem = 85;
// The section list's entry values.
constexpr int32_t kShownEntry = -1;
// UpdateSections compares with this value only, so an entry holding any other number, not just -1,
// shows its section.
constexpr int32_t kHiddenEntry = 0;
// The choices of how a section wider than the page goes on.
constexpr ChoiceEntry kOverflowChoices[] = {{1225, 0}, {1226, 1}};
// Setting the tab style to this shows no tab colour.
constexpr int32_t kNoTabColour = 1;

// The numbers handed to the dialog for a numeric item; the same whatever the ruler unit.
struct ItemRange {
    int32_t decimals;
    double minimum;
    double maximum;
    double increment;
};

// The kind governs both directions: InitializeLayoutRows uses it to convert on the way in,
// GetLayoutRowsChangedProps to convert back or to take the tab colour's own path.
enum class LayoutItemKind : uint8_t {
    Property,   // the property's value as it is
    Converted,  // a length, shown in the ruler unit and read back in inches
    TabColour,  // the tab colour, no value when the layout shows none
};

// One item of a page setup tab: what it shows, how, its range, and whether the overflow choices
// are listed just before it. A value function answering Missing leaves the item without a value.
struct LayoutItemRow {
    int32_t itemId;
    int32_t propertyId;
    // A plain function pointer, so the rows can be compile-time constants. It is called during the
    // fill only; the read-back needs just the IDs and the kind.
    Variant (*value)(CRWLayoutProperties&);
    LayoutItemKind kind = LayoutItemKind::Property;
    // Without a range SetRange is not called, and the item keeps whatever limits it has.
    std::optional<ItemRange> range = std::nullopt;
    bool overflowChoices = false;
};

using L = CRWLayoutProperties;
using Kind = LayoutItemKind;

// The getter is a template argument, so each instantiation is an ordinary function whose address
// fits LayoutItemRow::value. A getter used here must return something a Variant can be built from.
template <auto Getter>
Variant LayoutValue(CRWLayoutProperties& properties) {
    return Variant((properties.*Getter)());
}

// The backstyle is asked first because the layout can still answer a colour while showing none.
// Missing ends up as the item's NoCommonValue state, which ReadTabColour later finds as the
// initial state.
Variant TabColourValue(CRWLayoutProperties& properties) {
    if (properties.TabBackstyle() == kNoTabColour) return Variant::Missing();
    return Variant(properties.TabBackcolor());
}

constexpr ItemRange kMarginRange{2, 0.0, 5.0, 0.1};

// Filled and read back in this order: the paper type before the page size.
// clang-format off
constexpr std::array<LayoutItemRow, 10> kPageTab{{
    {72, 105, &LayoutValue<&L::PaperType>},
    {70, 104, &LayoutValue<&L::PageWidth>,             Kind::Converted, ItemRange{4, 1.0, 56.0, 0.1}},
    {69, 103, &LayoutValue<&L::PageHeight>,            Kind::Converted, ItemRange{4, 1.0, 100.0, 0.1}},
    {64, 96,  &LayoutValue<&L::Orientation>},
    {82, 121, &LayoutValue<&L::Scaling>},
    {81, 120, &LayoutValue<&L::ScalePercentage>,       Kind::Property,  ItemRange{2, 10.0, 1000.0, 1.0}},
    {80, 119, &LayoutValue<&L::ScalePagesWide>,        Kind::Property,  ItemRange{0, 1.0, 100.0, 1.0}},
    {79, 118, &LayoutValue<&L::ScalePagesTall>,        Kind::Property,  ItemRange{0, 1.0, 100.0, 1.0}},
    {78, 117, &LayoutValue<&L::ScalePageHeaderFooter>},
    {84, 123, &LayoutValue<&L::SectionHorizontalOverflow>, Kind::Property, std::nullopt, true},
}};

// Row order is also where a failure cuts off: if the top margin's item refuses, left and right are
// already filled and bottom is not touched.
constexpr std::array<LayoutItemRow, 4> kMarginsTab{{
    {56, 81, &LayoutValue<&L::MarginLeft>,   Kind::Converted, kMarginRange},
    {57, 82, &LayoutValue<&L::MarginRight>,  Kind::Converted, kMarginRange},
    {58, 83, &LayoutValue<&L::MarginTop>,    Kind::Converted, kMarginRange},
    {55, 80, &LayoutValue<&L::MarginBottom>, Kind::Converted, kMarginRange},
}};

// Choosing a tab colour is written under this row's property 144, but removing it is written under
// TabBackstyle, which is why the row needs a kind of its own.
constexpr std::array<LayoutItemRow, 3> kLayoutTab{{
    {62,  87,  &LayoutValue<&L::Name>},
    {107, 144, &TabColourValue, Kind::TabColour},
    {131, 192, &LayoutValue<&L::UseMasterPageHeaderFooter>},
}};
// clang-format on

CRWLayout& CurrentLayout(PropertiesDialogShow& show) {
    // A missing layout is stopped by RWRequire, so callers get a reference and need no null test.
    return *RWRequire(DocumentSelectionOf(show).CurrentLayout(), "current layout");
}

// Fills the rows in table order and stops at the first item that refuses. `tab` is used only to
// address the range; the items themselves are found by ID.
RWStatus InitializeLayoutRows(PropertiesDialogShow& show, const char* procedure, int32_t tab,
                              std::span<const LayoutItemRow> rows, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo, [&] {
        auto& properties = *RWRequire(CurrentLayout(show).Properties(), "layout properties");
        auto& dialog = *show.dialog;
        for (const auto& row : rows) {
            // The range is in place before the value is set. The page width, for example, gets
            // four decimals, 1.0 to 56.0 and steps of 0.1, passed on without conversion.
            if (const auto& range = row.range) {
                dialog.SetRange(tab, row.itemId, range->decimals, range->minimum, range->maximum, range->increment);
            }
            // AddChoices clears nothing first, so the two choices stand once only if the list is
            // empty here.
            if (row.overflowChoices) AddChoices(*dialog.SectionHorizontalOverflowList(), kOverflowChoices);
            Variant value = row.value(properties);
            // The conversion runs before the test for Missing, so a Converted row needs a getter
            // that always yields a number.
            if (row.kind == Kind::Converted) value = RWConvertFromInches(show.document, value.ToDouble());
            const int32_t state = value.IsMissing() ? propertiesitemstate::NoCommonValue : propertiesitemstate::Value;
            if (InitializeItem(*dialog.Item(row.itemId), state, value, errorInfo) == RWStatus::Failed) {
                return RWStatus::Failed;
            }
        }
        return RWStatus::Done;
    });
}

// An emptied tab colour removes the colour only when there was one; a chosen one is a change of
// the colour like any other.
RWStatus ReadTabColour(PropertiesDialogShow& show, const LayoutItemRow& row, CRWPropValues& values,
                       ErrorInfoPtr& errorInfo) {
    const auto item = show.dialog->Item(row.itemId);
    if (item->State() != propertiesitemstate::NoCommonValue) {
        return AddChangedPropToCollection(show, row.itemId, row.propertyId, values, errorInfo, false);
    }
    // The item is empty now. If it held a colour at the start, the pair TabBackstyle = 1 is added;
    // if it was empty from the start, nothing changed and no pair is added.
    if (item->InitialState() != propertiesitemstate::Value) return RWStatus::Done;
    // Starts as Failed so that only a success reported by Add counts as one.
    RWStatus status = RWStatus::Failed;
    values.Add(static_cast<int32_t>(RWPropertyID::TabBackstyle), Variant(kNoTabColour), errorInfo, status);
    return status;
}

// Uses the same tables as the fill, so a row converted to the ruler unit there is converted back
// here. Pairs are appended to the caller's collection and those added before a failure remain.
RWStatus GetLayoutRowsChangedProps(PropertiesDialogShow& show, const char* procedure,
                                   std::span<const LayoutItemRow> rows, CRWPropValues& values,
                                   ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, procedure, errorInfo, [&] {
        for (const auto& row : rows) {
            const RWStatus status =
                row.kind == Kind::TabColour
                    ? ReadTabColour(show, row, values, errorInfo)
                    : AddChangedPropToCollection(show, row.itemId, row.propertyId, values, errorInfo,
                                                 row.kind == Kind::Converted);
            if (status == RWStatus::Failed) return status;
        }
        return RWStatus::Done;
    });
}

// Walks the layout's sections once, in drawing order, handing `visit` the section whose
// visibility each entry stands for: the layout's own page header and footer, else the section.
template <class Visit>
RWStatus ForEachSection(CRWLayout& layout, ErrorInfoPtr& errorInfo, Visit&& visit) {
    std::shared_ptr<CRWLayoutSectionsIterator> walk;
    RWStatus status = RWStatus::Failed;
    RWRequire(layout.Sections(), "section list")->GetIterator(walk, errorInfo, status);
    // This test must come before the loop, since a failed GetIterator may leave `walk` without an
    // iterator.
    if (status == RWStatus::Failed) return status;
    while (walk->MoveNext()) {
        const auto section = RWRequire(QueryInterface<CRWSection>(walk->Current()), "section");
        // `visit` gets two sections: the listed one, which gives the name, and the one whose
        // visibility counts. They differ only for the page header and footer. `visit` returns
        // nothing, so it can end the walk early only by raising.
        switch (section->SectionType()) {
            case RWSectionType::PageFooter: visit(*section, *RWRequire(layout.PageFooter(), "page footer")); break;
            case RWSectionType::PageHeader: visit(*section, *RWRequire(layout.PageHeader(), "page header")); break;
            default: visit(*section, *section); break;
        }
    }
    return RWStatus::Done;
}

}  // namespace

RWStatus InitializePageTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeLayoutRows(show, "InitializePageTab", propertiestab::Page, kPageTab, errorInfo);
}

// The read-back finds items by ID alone, so unlike the fill it takes no tab.
RWStatus GetPageChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetLayoutRowsChangedProps(show, "GetPageChangedProps", kPageTab, values, errorInfo);
}

RWStatus InitializeMarginsTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeLayoutRows(show, "InitializeMarginsTab", propertiestab::Margins, kMarginsTab, errorInfo);
}

RWStatus GetMarginsChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetLayoutRowsChangedProps(show, "GetMarginsChangedProps", kMarginsTab, values, errorInfo);
}

RWStatus InitializeLayoutTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return InitializeLayoutRows(show, "InitializeLayoutTab", propertiestab::Layout, kLayoutTab, errorInfo);
}

RWStatus GetLayoutChangedProps(PropertiesDialogShow& show, CRWPropValues& values, ErrorInfoPtr& errorInfo) {
    return GetLayoutRowsChangedProps(show, "GetLayoutChangedProps", kLayoutTab, values, errorInfo);
}

RWStatus InitializeSectionsTab(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "InitializeSectionsTab", errorInfo, [&] {
        // The marker starts as false, and its later difference from that is all SectionsChanged
        // looks at; the entries themselves are never compared.
        if (InitializeItem(*show.dialog->Item(kSectionsItem), propertiesitemstate::Value, Variant(false), errorInfo) ==
            RWStatus::Failed) {
            return RWStatus::Failed;
        }
        const auto list = show.dialog->SectionsList();
        return ForEachSection(CurrentLayout(show), errorInfo, [&](CRWSection& section, CRWSection& shown) {
            // Entries are added in walk order, which UpdateSections relies on: the third section
            // walked is entry 3.
            list->Add(section.Name(), shown.Visible() ? kShownEntry : kHiddenEntry);
        });
    });
}

RWStatus UpdateSections(PropertiesDialogShow& show, ErrorInfoPtr& errorInfo) {
    return RunTracedStatus(kModule, "UpdateSections", errorInfo, [&] {
        const auto list = show.dialog->SectionsList();
        // Entries are numbered from 1, so the counter is raised before each use and the first
        // section reads entry 1.
        int32_t position = 0;
        return ForEachSection(CurrentLayout(show), errorInfo, [&](CRWSection&, CRWSection& shown) {
            shown.SetVisible(list->Item(++position)->Value() != kHiddenEntry);
        });
    });
}

RWStatus InitializePageSetupTabs(PropertiesDialogShow& show, const AddPropertiesTab& addTab) {
    for (const int32_t bit : {propertiestab::Page, propertiestab::Margins, propertiestab::Sections}) {
        if (addTab(bit) == RWStatus::Failed) return RWStatus::Failed;
    }
    // With one layout three tabs are added and the answer is Done; with two or more the Layout tab
    // comes last and its status is the answer.
    const bool severalLayouts = RWRequire(show.document->Layouts(), "layout list")->Count() > 1;
    return severalLayouts ? addTab(propertiestab::Layout) : RWStatus::Done;
}

bool SectionsChanged(PropertiesDialogShow& show) { return ItemValueDiffers(*show.dialog->Item(kSectionsItem)); }

RWStatus ApplyPageSetupChanges(PropertiesDialogShow& show, const std::shared_ptr<CRWPropValues>& values,
                               const std::string& caption, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    // The pairs go first: if the layout refuses them, the section visibilities are not touched.
    RWRequire(CurrentLayout(show).Properties(), "layout properties")->ChangeProperties(values, caption, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    if (!SectionsChanged(show)) return RWStatus::Done;
    return UpdateSections(show, errorInfo);
}

}  // namespace rw
