#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "fields/RWFieldType.h"
#include "layout/RWSectionType.h"
#include "properties/RWPropertyCatalogue.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/RWEditCommand.h"

// The constant rows from which modRWProperties builds the property catalogue. Each table reads
// like the list it was taken from, so that it can be checked row by row; the build walks the rows
// and the compile-time checks at the end catch a mistyped range or an id listed twice.

namespace rw::propertytables {

using enum RWPropertyID;

inline constexpr int32_t NoText = 0;

// One row per property id, in id order, straight from RW_PROPERTY_TABLE.
struct PropertyRow {
    int32_t id;
    int32_t textId;
    bool reserved;
};

inline constexpr PropertyRow kPropertyRows[] = {
#define RW_PROPERTY_ROW(id, name, textId) PropertyRow{id, textId, false},
#define RW_RESERVED_ROW(id) PropertyRow{id, NoText, true},
    RW_PROPERTY_TABLE(RW_PROPERTY_ROW, RW_RESERVED_ROW)
#undef RW_PROPERTY_ROW
#undef RW_RESERVED_ROW
};

// A single id, or a run of consecutive ids written as Through(first, last).
struct IdRange {
    int32_t first = 0;
    int32_t last = -1;

    constexpr IdRange() = default;
    constexpr IdRange(RWPropertyID id) : first(PropNumber(id)), last(PropNumber(id)) {}
    constexpr IdRange(RWPropertyID from, RWPropertyID to)
        : first(PropNumber(from)), last(PropNumber(to)) {}
};

constexpr IdRange Through(RWPropertyID from, RWPropertyID to) { return {from, to}; }

// A short list of ids and runs of ids, usable in constant tables.
class IdList {
public:
    constexpr IdList(std::initializer_list<IdRange> ranges) {
        if (ranges.size() > kCapacity) throw "an id list holds at most 40 entries";
        for (const IdRange& range : ranges) ranges_[size_++] = range;
    }

    template <class Visit>
    constexpr void ForEach(Visit&& visit) const {
        for (size_t i = 0; i < size_; ++i) {
            for (int32_t id = ranges_[i].first; id <= ranges_[i].last; ++id) visit(id);
        }
    }

private:
    static constexpr size_t kCapacity = 40;
    std::array<IdRange, kCapacity> ranges_{};
    size_t size_ = 0;
};

// Sets of field kinds (bit n is RWFieldType n) and of section kinds (bit n is RWSectionType n).
using KindSet = uint16_t;

// The kinds as the rows name them: field::Text, section::Detail.
namespace field {
using enum RWFieldType;
}
namespace section {
using enum RWSectionType;
}

template <class... Kinds>
constexpr KindSet KindsOf(Kinds... kinds) {
    return static_cast<KindSet>(((1u << static_cast<unsigned>(kinds)) | ... | 0u));
}

template <class... Kinds>
constexpr KindSet Fields(Kinds... kinds) {
    return KindsOf(kinds...);
}
inline constexpr KindSet kNoFields = 0;
inline constexpr KindSet kAllFields =
    Fields(field::GridGraph, field::HTML, field::Image, field::Line, field::Panel,
           field::PanelStack, field::Selector, field::Shape, field::Text);
template <class... Kinds>
constexpr KindSet AllFieldsBut(Kinds... kinds) {
    return static_cast<KindSet>(kAllFields & ~KindsOf(kinds...));
}

template <class... Kinds>
constexpr KindSet Sections(Kinds... kinds) {
    return KindsOf(kinds...);
}
inline constexpr KindSet kAllSections = static_cast<KindSet>((1u << kSectionTypeCount) - 1);
template <class... Kinds>
constexpr KindSet AllSectionsBut(Kinds... kinds) {
    return static_cast<KindSet>(kAllSections & ~KindsOf(kinds...));
}

// The properties a kind-set row gives to exactly those kinds. Every id sits in at most one row;
// the build writes one catalogue row per id listed.
struct KindRow {
    KindSet kinds;
    IdList ids;
};

// clang-format off
// Which field kinds offer which properties.
inline constexpr KindRow kFieldKindRows[] = {
    {kAllFields, {Left, Name, Top, ZOrder}},
    {AllFieldsBut(field::Panel), {DropShadow, DropShadowDepth, Tooltip, Visible}},
    {AllFieldsBut(field::Line), {Height, Width}},
    {Fields(field::GridGraph, field::HTML, field::Image, field::PanelStack, field::Selector,
            field::Shape, field::Text),
     {Through(Border3DColorBottom, Border3DWeight)}},
    {Fields(field::GridGraph, field::HTML, field::Panel, field::PanelStack, field::Selector,
            field::Shape, field::Text),
     {BackColor, BackStyle}},
    {Fields(field::GridGraph, field::HTML, field::Image, field::PanelStack, field::Selector,
            field::Text),
     {Through(BorderBottomColor, BorderTopStyle)}},
    {Fields(field::GridGraph, field::Panel, field::PanelStack, field::Selector, field::Shape,
            field::Text),
     {GradientColor, GradientVariant}},
    {Fields(field::GridGraph, field::Selector, field::Shape, field::Text), {HeightMode}},
    {Fields(field::HTML, field::Selector, field::Text),
     {Through(FontBold, FontUnderline), ForeColor, HorizontalAlignment}},
    {Fields(field::GridGraph, field::PanelStack),
     {ShowTitleBar, Title, TitleBackColor, TitleBackStyle,
      Through(TitleBorderBottomColor, TitleFontUnderline),
      Through(TitleForeColor, TitleVerticalAlignment), TransitionDuration, TransitionType}},
    {Fields(field::GridGraph, field::Shape), {WidthMode}},
    {Fields(field::Image, field::Text), {Hyperlink, Hyperlinks, IsHyperlink, OpenInNewWindow}},
    {Fields(field::Line, field::Shape), {LineColor, LineStyle, LineWeight}},
    {Fields(field::PanelStack, field::Shape), {RoundedCornerRadius, RoundedCornersOnTopOnly}},
    {Fields(field::GridGraph),
     {DataSourceID, GridAreaPercent, GridAutoStyle, GridDisplayMode, GridExportOverflow,
      GridOverflow, GridPosition, GridPrefetch, Linked, SecondaryDataProviders, WidgetID,
      WidgetNonFlashRendering, WindowState}},
    {Fields(field::HTML), {HTMLText, HTMLType, URL}},
    {Fields(field::Image), {ImageSource, LockAspectRatio}},
    {Fields(field::Line), {LineLength, LineLengthMode, LineOrientation}},
    {Fields(field::PanelStack), {RoundedCorners, TitleBarDisplay}},
    {Fields(field::Selector),
     {Through(SelectorActionType, SelectorUseDesiredElement), VerticalAlignment}},
    {Fields(field::Text),
     {FilterDetailsFormatting, Through(NFCategory, NFThousandSeparator),
      Through(PaddingBottom, PaddingTop), Text, TextDirection, WordWrap}},
    {kNoFields, {HideDuplicates, LightDirection}},
};

// Which section kinds' subsections take which properties.
inline constexpr KindRow kSectionKindRows[] = {
    {kAllSections,
     {BackColor, BackStyle, CanGrowHeight, CanGrowWidth, CanShrinkHeight, CanShrinkWidth,
      GradientColor, GradientVariant, Height, HideIfEmpty, MaxHeight, MaxWidth, Name, Visible}},
    {AllSectionsBut(section::PageHeader, section::PageFooter),
     {ForceNewPage, KeepTogether, RepeatHorizontally}},
    {Sections(section::DetailHeader, section::GroupHeader, section::ReportHeader),
     {RepeatSection}},
    {Sections(section::PageFooter, section::PageHeader, section::ReportFooter,
              section::ReportHeader),
     {ShowInHTMLViewMode}},
    {Sections(section::DetailFooter, section::DetailHeader, section::Detail,
              section::GroupFooter, section::GroupHeader),
     {Width}},
};

// Subsection properties that apply only where the section renders horizontally.
inline constexpr IdList kHorizontalSubsectionProperties = {CanGrowWidth, CanShrinkWidth, MaxWidth,
                                                           Width};

inline constexpr IdList kDocumentProperties = {
    AllowCondFormattingToggle, Autosubmit, BackColor, Through(BorderBottomColor, BorderTopStyle),
    DefaultGridStyle, DefaultPageByExportMode, DefaultViewMode, EmbedFonts, EmbedFontsFamilies,
    EnabledViewModes, FilterDetailsFormatting, FullScreenMode, GraphFormat, GraphQuality, GridX,
    GridY, IncludeBookmarks, MobileDataView, PromptUserOnExport, RemoveNullGroups, RulerMode,
    ShowBookmarks, ShowFloatingToolbars, TOCEnabled, TOCFontBold, Through(TOCFontItalic, TOCTitle),
    TrimEmptySections, UseOneSheetPerGroup, UseOneSheetPerLayout,
    Through(WatermarkFontBold, WatermarkType)};

// Field properties that the shared field implementation handles for every kind.
inline constexpr IdList kCommonFieldProperties = {
    BackColor, BackStyle, Through(Border3DColorBottom, Border3DWeight),
    Through(BorderBottomColor, BorderTopStyle), DropShadow, DropShadowDepth, GradientColor,
    GradientVariant, Height, HeightMode, Left, LightDirection, Name, Tooltip, Top, Visible, Width,
    WidthMode, ZOrder};

// The edit commands that stand for a property are listed with the commands.
using CommandRun = RWEditCommandRun;

// The names of the kinds of band come from the layout tree's one table of them.
using SectionNameRow = RWSectionTypeRow;
inline constexpr const auto& kSectionNameRows = kSectionTypeRows;

// clang-format on

// ---- Compile-time checks of the rows above ----

constexpr bool IsNamedProperty(int32_t id) {
    return id >= 0 && id < kPropertyCount && !kPropertyRows[id].reserved;
}

// The number of ids that `forEachId` visits, or -1 when one is reserved, out of range or visited
// twice.
template <class ForEachId>
constexpr int DistinctNamedIds(ForEachId&& forEachId) {
    std::array<bool, kPropertyCount> seen{};
    int count = 0;
    forEachId([&](int32_t id) {
        if (count < 0) return;
        if (!IsNamedProperty(id) || seen[id]) {
            count = -1;
            return;
        }
        seen[id] = true;
        ++count;
    });
    return count;
}

constexpr int IdsListedOnce(const IdList& ids) {
    return DistinctNamedIds([&](auto&& visit) { ids.ForEach(visit); });
}

template <size_t N>
constexpr int IdsListedOnce(const KindRow (&rows)[N]) {
    return DistinctNamedIds([&](auto&& visit) {
        for (const KindRow& row : rows) row.ids.ForEach(visit);
    });
}

// The number of pairs the runs give, or -1 when a run is uneven, out of range or out of order.
constexpr int CommandPairs() {
    int pairs = 0;
    int32_t nextFree = 0;
    for (const CommandRun& run : kEditCommandRuns) {
        const bool sound =
            run.firstCommand >= nextFree && run.lastCommand >= run.firstCommand &&
            run.lastCommand < kEditCommandCount && run.firstProperty >= 0 &&
            run.lastProperty < kPropertyCount &&
            run.lastCommand - run.firstCommand == run.lastProperty - run.firstProperty;
        if (!sound) return -1;
        pairs += run.lastCommand - run.firstCommand + 1;
        nextFree = run.lastCommand + 1;
    }
    return pairs;
}

constexpr bool RowsInIdOrder() {
    for (int32_t id = 0; id < kPropertyCount; ++id) {
        if (kPropertyRows[id].id != id) return false;
    }
    for (int kind = 0; kind < kSectionTypeCount; ++kind) {
        if (static_cast<int>(kSectionNameRows[kind].kind) != kind) return false;
    }
    return true;
}

static_assert(std::size(kPropertyRows) == kPropertyCount && RowsInIdOrder());
static_assert(std::size(kSectionNameRows) == kSectionTypeCount);
static_assert(IdsListedOnce(kFieldKindRows) == 129);
static_assert(IdsListedOnce(kSectionKindRows) == 20);
static_assert(IdsListedOnce(kDocumentProperties) == 59);
static_assert(IdsListedOnce(kCommonFieldProperties) == 31);
static_assert(IdsListedOnce(kHorizontalSubsectionProperties) == 4);
static_assert(CommandPairs() == 186);

}  // namespace rw::propertytables
