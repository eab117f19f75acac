// The record table's members that move a row's formatting to and from a server format object,
// walking the rows of RWFieldFormatTables.

#include <optional>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFieldContainer.h"
#include "fields/RWFieldFormatTables.h"
#include "fields/gridgraph/IRWWidgets.h"
#include "formatting/CRWDocumentProperties.h"
#include "formatting/CRWLayoutProperties.h"
#include "layout/CRWLayout.h"
#include "layout/CRWSubsection.h"
#include "properties/modRWPropSets.h"
#include "properties/modRWProperties.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {

// Passed to Trapped and RunTraced with the member's name, so a reported error says where it arose.
constexpr const char* kClass = "CRWFieldsData";
constexpr int32_t kFirstCurrentVersion = 1;   // documents below it load with the legacy values
constexpr int32_t kGridGraphTitleFormat = 15;  // the definition's default title formats
constexpr int32_t kPanelStackTitleFormat = 16;
constexpr int32_t kLegacyTitleFontName = 2427;
constexpr int32_t kLegacyTitleFontSize = 2428;
constexpr int32_t kWindowStateProperty = 216;
constexpr int32_t kWindowStateNumber = 2;      // of the title bar set
// Both operands are doubles, so this is about 0.208; integer division would give 0 and a minimised
// field would save no height.
constexpr double kMinimizedHeight = 20.0 / 96.0;
// 0xFFFFFF, all three colour bytes full.
constexpr int32_t kWhite = 16777215;
// This number and the next pick the catalogue list that Widget searches.
constexpr int32_t kGridGraphWidgets = 0;
constexpr int32_t kSelectorWidgets = 1;

// One load or save of one row.
struct FormatPass {
    CRWFieldsData& data;
    int32_t index;
    FieldRecord& row;
    RWFieldType type;
    int32_t mode;
    // Held by reference, as are the record and the document, so whatever pointer a caller passes
    // in must outlive the pass.
    const std::shared_ptr<IServerObject>& format;
    CRWDocument& document;
    // Set for a mode 0 load of an old document; legacy defaults then replace what was read.
    bool legacy = false;
    // Counts the border colours the format supplied, so that the row deriving them knows whether
    // to run.
    int32_t border3DColorsRead = 0;
};

// Stores `value` in the member, converted to its type. A value that does not convert leaves the
// member as it was and answers false.
bool Store(FieldRecord& row, const FieldMember& member, const Variant& value) {
    return TrapSilently(false, [&] {
        SetFieldMember(row, member, value);
        return true;
    });
}

std::string Message(int32_t resourceId) {
    return RWRequire(RWRuntime::Current()->MessageService(), "message service")->GetString(resourceId);
}

// Turns a table default into a value. The project sources are looked up at each call, so a change
// to the project's defaults shows in the next load or save. None gives an empty Variant.
Variant Resolve(const FormatDefault& source, const CRWDocument& document) {
    const RWProjectDefaults& project = document.ProjectDefaults();
    switch (source.source) {
        case FormatSource::None: return Variant();
        case FormatSource::Value: return source.value;
        case FormatSource::ProjectFontName: return Variant(project.DefaultFontName);
        case FormatSource::ProjectFontScript: return Variant(project.DefaultFontScript);
        case FormatSource::ProjectCurrencyPosition: return Variant(project.DefaultCurrencyPosition);
        case FormatSource::ProjectCurrencySymbol: return Variant(project.DefaultCurrencySymbol);
        case FormatSource::LegacyTitleFontName: return Variant(Message(kLegacyTitleFontName));
        // The size comes from the message service as text, so it still has to be converted to the
        // member's type before it can be used as a number.
        case FormatSource::LegacyTitleFontSize: return Variant(Message(kLegacyTitleFontSize));
    }
    return Variant();
}

// Loads and saves both pass their defaults through here, so the property helpers receive a default
// in the member's own type rather than in the type the table or project holds.
Variant DefaultOf(const FormatPass& pass, const FieldMember& member, const FormatDefault& source) {
    return AsFieldMemberType(member, Resolve(source, pass.document));
}

// Callers use `value` only when this answers true; on false they keep what the record holds.
bool Read(const FormatPass& pass, std::string_view set, int32_t number, const Variant& byDefault,
          Variant& value, bool noDefault = false) {
    return RWGetPropertyValueByIndex(pass.format, set, number, byDefault, value, noDefault);
}

void Write(const FormatPass& pass, std::string_view set, int32_t number, const Variant& byDefault,
           const Variant& value) {
    RWSavePropertyValueByIndex(pass.format, set, number, byDefault, value);
}

// Only mode 0 can be legacy; other modes return before the document's properties are required.
// With the limit at 1, a document of version 0 is legacy and one of version 1 is not.
bool IsLegacy(CRWDocument& document, int32_t mode) {
    if (mode != 0) return false;
    return RWRequire(document.Properties(), "document properties")->DocumentVersion() < kFirstCurrentVersion;
}

bool HasWindowState(const FormatPass& pass) {
    return RWDoesFieldSupportProperty(static_cast<int32_t>(pass.type), kWindowStateProperty);
}

// Whether the format shows the field in a window state other than 0; a failed read counts as 0.
bool FormatShowsOtherState(const FormatPass& pass) {
    Variant state;
    if (!Read(pass, propset::ViewId, kWindowStateNumber, Variant(int32_t{0}), state)) return false;
    // A state that does not convert to a number also counts as 0, so the field's size is then read
    // from the ordinary numbers.
    return TrapSilently(false, [&] { return state.ToLong() != 0; });
}

// A missing catalogue or widget raises an error here, which ends the save under way. Both callers
// ask only for positions above 0, since 0 stands for no widget.
std::shared_ptr<IRWWidget> Widget(const FormatPass& pass, int32_t list, int32_t position) {
    return RWRequire(RWRequire(pass.document.Widgets(), "widget catalogue")->Item(list, position), "widget");
}

// ---- Loading ----

using Codec = int32_t (*)(const std::shared_ptr<IServerObject>&);

// Anything but the first two rules gets the duration loader, so a new codec rule added to
// LoadByRule needs its own case here too, or it would silently load a duration.
Codec CodecOf(FormatRule rule) {
    switch (rule) {
        case FormatRule::Gradient: return &RWLoadGradientVariant;
        case FormatRule::TransitionType: return &RWLoadTransitionType;
        default: return &RWLoadTransitionDuration;
    }
}

// Reads back what SaveGridGraphWidget writes: the widget as a catalogue index, then numbers 5 and
// 7 of the same set. The provider list goes to the document under the field's ID rather than into
// the record.
void LoadGridGraphWidget(FormatPass& pass) {
    pass.row.WidgetID = RWLoadWidgetIndex(pass.document, pass.format);
    Variant value;
    if (Read(pass, propset::WidgetId, 5, Variant(int32_t{0}), value)) {
        Store(pass.row, &FieldRecord::WidgetNonFlashRendering, value);
    }
    if (Read(pass, propset::WidgetId, 7, Variant(""), value)) {
        RWLoadSDPList(pass.document, value.ToString(), pass.row.ID);
    }
}

// Hyperlinks are found by name, not by number, and have no default: when the property cannot be
// read, the record keeps its list. SavedValue writes them under the same name.
void LoadHyperlinkList(FormatPass& pass, const FieldFormatRow& entry) {
    Variant value;
    if (RWGetPropertyValue(RWGetPropertySet(pass.format, propset::FormattingNavigation), "Hyperlinks", value)) {
        Store(pass.row, entry.member, value);
    }
}

// The rows whose whole reading is their rule's; false for a row read as a value.
bool LoadByRule(FormatPass& pass, const FieldFormatRow& entry, const Variant& byDefault) {
    Variant value;
    switch (entry.rule) {
        case FormatRule::Derive3DColors:
            // Colours are derived only if none was read, so the table must list the Border3DColor
            // rows before this one. With even one colour read, the derivation is skipped and
            // cannot overwrite it.
            if (pass.border3DColorsRead == 0) pass.data.Update3DBorderColors(pass.index);
            return true;
        case FormatRule::NumberCategory:
            // Read with noDefault set, so that a missing category can be told from a real one. An
            // empty answer is stored as -1, the mark for no number format, and SavedValue turns -1
            // back into an empty value.
            if (Read(pass, entry.set, entry.number, byDefault, value, true)) {
                Store(pass.row, entry.member, value.IsEmpty() ? Variant(int32_t{-1}) : value);
            }
            return true;
        case FormatRule::Gradient:
        case FormatRule::TransitionType:
        case FormatRule::TransitionDuration:
            // The codec reads the set's numbers itself once the row's own number can be read.
            if (Read(pass, entry.set, entry.number, byDefault, value)) {
                Store(pass.row, entry.member, Variant(CodecOf(entry.rule)(pass.format)));
            }
            return true;
        case FormatRule::GridGraphWidget:
            LoadGridGraphWidget(pass);
            return true;
        case FormatRule::SelectorWidget:
            if (Read(pass, entry.set, entry.number, Variant(""), value)) {
                // A failed widget lookup is swallowed and leaves the style as it was, so one
                // unknown path does not end the whole load.
                TrapSilently(0, [&] {
                    pass.row.SelectorFlashStyle = RWGetWidgetIndex(pass.document, value.ToString());
                    return 0;
                });
            }
            return true;
        case FormatRule::HyperlinkList:
            LoadHyperlinkList(pass, entry);
            return true;
        case FormatRule::WindowHeight:
        case FormatRule::WindowWidth:
            // A grid/graph shown in another state keeps its own size in the restored numbers.
            return HasWindowState(pass) && FormatShowsOtherState(pass);
        case FormatRule::RestoredSize:
            // The counterpart of the two rows above: in state 0 the ordinary numbers already hold
            // the field's own size, so the restored ones are passed over.
            return !FormatShowsOtherState(pass);
        default:
            return false;
    }
}

// The value a row stores, from what was read; nothing when it does not convert.
std::optional<Variant> LoadedValue(const FormatPass& pass, const FieldFormatRow& entry, const Variant& read) {
    // FlagAsZero and CornerTopOnly read a number backwards: 0 gives true and 6 gives false. A
    // number that does not convert gives nothing, so the member stays as it was.
    switch (entry.rule) {
        case FormatRule::FlagAsZero:
        case FormatRule::CornerTopOnly:
            return TrapSilently(std::optional<Variant>(), [&] { return std::optional<Variant>(Variant(read.ToLong() == 0)); });
        case FormatRule::StoredInModes01:
            // In mode 2 the value is read but not stored, and the record keeps its own.
            if (pass.mode == 2) return std::nullopt;
            return read;
        default:
            return read;
    }
}

// A member whose 0 stands for no value takes the row's default in its place: kept as 0 it would
// be saved as 0, which reads back as something else (a depth of 3; for a corner radius, corners on
// top only).
void SettleZero(FieldRecord& row, const FieldFormatRow& entry, const CRWDocument& document) {
    if (entry.rule != FormatRule::ZeroIsNone || FieldMemberValue(row, entry.member).ToLong() != 0) return;
    Store(row, entry.member, Resolve(entry.byDefault, document));
}

void LoadRow(FormatPass& pass, const FieldFormatRow& entry) {
    // A row that does not apply leaves its member alone, except the back colour: a field without
    // one is set to white with style 0, so nothing remains from earlier formatting.
    if (!FormatApplies(entry.read, pass.type, pass.mode)) {
        if (entry.rule == FormatRule::BackColor) {
            pass.row.BackColor = kWhite;
            pass.row.BackStyle = 0;
        }
        return;
    }
    const Variant byDefault = DefaultOf(pass, entry.member, entry.byDefault);
    // A row finished by its rule stops here, so neither the zero settling nor the legacy default
    // below reaches it.
    if (LoadByRule(pass, entry, byDefault)) return;
    Variant read;
    if (Read(pass, entry.set, entry.number, byDefault, read)) {
        // Counted before conversion: a colour that was read but does not convert still prevents
        // the derivation.
        if (entry.rule == FormatRule::Border3DColor) ++pass.border3DColorsRead;
        if (const auto value = LoadedValue(pass, entry, read)) Store(pass.row, entry.member, *value);
    }
    // Runs even when the read failed, because the member may already have held a 0 before the
    // load.
    SettleZero(pass.row, entry, pass.document);
    // Comes last on purpose: for an old grid/graph the legacy default wins over both the value
    // read and the settled default.
    if (pass.legacy && pass.type == RWFieldType::GridGraph && entry.legacy.source != FormatSource::None) {
        Store(pass.row, entry.member, DefaultOf(pass, entry.member, entry.legacy));
    }
}

// ---- Saving ----

void SaveGridGraphWidget(const FormatPass& pass) {
    const int32_t widgetID = pass.row.WidgetID;
    // Must be read before the writes below, which replace the widget the format names. Afterwards
    // the former widget could no longer be compared with the new one.
    const int32_t prior = RWLoadWidgetIndex(pass.document, pass.format);
    const auto widget = widgetID > 0 ? Widget(pass, kGridGraphWidgets, widgetID) : nullptr;
    const std::string_view set = propset::WidgetId;
    const Variant noText("");
    const Variant no(false);
    Write(pass, set, 2, noText, Variant(widget ? widget->Fqcn() : std::string()));
    Write(pass, set, 3, no, Variant(widgetID > 0));
    Write(pass, set, 6, no, Variant(widget ? widget->IsApp() : false));
    Write(pass, set, 5, Variant(int32_t{0}), Variant(pass.row.WidgetNonFlashRendering));
    Write(pass, set, 1, noText, Variant(widget ? widget->RslPath() : std::string()));
    // Written whatever the widget: the providers of a grid/graph without one are kept (and hidden)
    // all the same, and the load reads the list back for any grid/graph.
    Write(pass, set, 7, noText, Variant(RWGetSDPList(pass.document, pass.row.ID)));
    if (widgetID <= 0) {
        // Without a widget its properties are cleared outright, whatever the format named before.
        Write(pass, set, 4, noText, noText);
        return;
    }
    // The properties of the widget the format named before belong to that widget alone.
    Variant held;
    // Going from widget 3 to widget 5 resets non-empty properties; staying on 3, or coming from no
    // widget, leaves them alone. Empty or non-text properties need no reset.
    if (prior > 0 && prior != widgetID && Read(pass, set, 4, noText, held) && held.IsString() &&
        !held.ToString().empty()) {
        Write(pass, set, 4, noText, Variant(kResetWidgetProperties));
    }
}

void SaveSelectorWidget(const FormatPass& pass) {
    const int32_t style = pass.row.SelectorFlashStyle;
    const std::string path = style > 0 ? Widget(pass, kSelectorWidgets, style)->RslPath() : std::string();
    Write(pass, propset::WidgetId, 1, Variant(""), Variant(path));
    Write(pass, propset::WidgetId, 3, Variant(false), Variant(style != 0));
    Write(pass, propset::WidgetId, 6, Variant(false), Variant(style != 0));
}

// The width a container in the maximised window state gives: the printable width of the layout
// when the container is a subsection, else the container's own width.
double ContainerWidth(IRWFieldContainer& container) {
    const auto subsection = container.Subsection();
    if (subsection && subsection->ID() == container.ID()) {
        const auto layout = RWRequire(subsection->Layout(), "layout");
        return RWRequire(layout->Properties(), "layout properties")->PrintableWidth();
    }
    return container.Width();
}

// The height or width a grid/graph shows in its window state; nothing for a state without one.
std::optional<double> ShownSize(const FormatPass& pass, bool height) {
    // For a field 3.0 high in a container 7.5 high, state 0 gives 3.0, state 1 about 0.208 and
    // state 2 gives 7.5. Minimising changes only the height; the width stays the field's own.
    switch (pass.row.WindowState) {
        case 0: return height ? pass.row.Height : pass.row.Width;
        case 1: return height ? kMinimizedHeight : pass.row.Width;
        case 2: {
            const auto container = RWRequire(
                RWRequire(pass.document.Storage(), "registry")->GetFieldContainer(pass.row.ID), "field container");
            return height ? container->Height() : ContainerWidth(*container);
        }
        default: return std::nullopt;
    }
}

// The value a row writes, or nothing when the row writes none (or wrote through its rule).
std::optional<Variant> SavedValue(const FormatPass& pass, const FieldFormatRow& entry, ErrorInfoPtr& errorInfo,
                                  RWStatus& status) {
    // The result has three meanings: a value is written, an empty Variant is also handed to Write,
    // and nullopt means no write by SaveRow. Returning an empty Variant where nullopt is meant
    // would therefore touch the format.
    const FieldRecord& row = pass.row;
    const Variant value = FieldMemberValue(row, entry.member);
    switch (entry.rule) {
        case FormatRule::FlagAsNumber: return Variant(int32_t{value.ToBool() ? 1 : 0});
        case FormatRule::FlagAsZero: return Variant(int32_t{value.ToBool() ? 0 : 1});
        case FormatRule::CornerTopOnly:
            // One number carries two members. Corners on top only are written as 0, which
            // LoadedValue reads as true; otherwise the radius is written, and a radius of 6 reads
            // back as false.
            return row.RoundedCornersOnTopOnly ? Variant(int32_t{0}) : Variant(row.RoundedCornerRadius);
        case FormatRule::NumberCategory:
        // Without a category both the category and the number format details are written as empty,
        // whatever the record still holds in them.
        case FormatRule::NumberFormat: return row.NFCategory == -1 ? Variant() : value;
        case FormatRule::ZOrder: {
            const int32_t position = TrapSilently(0, [&] {
                return RWRequire(pass.document.Storage(), "registry")->GetIndex(row.ID);
            });
            // Positions count from 1. A field the registry cannot place, or whose lookup fails,
            // gives 0 here and leaves the format's order untouched.
            if (position < 1) return std::nullopt;
            return Variant(position);
        }
        case FormatRule::BackStyle:
            // A panel stack is written with 1 whatever its record holds.
            return pass.type == RWFieldType::PanelStack ? Variant(int32_t{1}) : value;
        case FormatRule::Gradient:
            // The codec writes to the format itself. This is the one rule that can set `status`,
            // and SaveRow passes it on so that the save stops.
            status = RWSaveGradientVariant(pass.format, row.GradientVariant, errorInfo);
            return std::nullopt;
        case FormatRule::WindowHeight:
        case FormatRule::WindowWidth: {
            if (!HasWindowState(pass)) return value;
            const auto shown = ShownSize(pass, entry.rule == FormatRule::WindowHeight);
            // A window state other than 0, 1 or 2 has no shown size, so the format keeps the
            // number it had.
            if (!shown) return std::nullopt;
            return Variant(*shown);
        }
        // Keeps the field's own size while the ordinary numbers hold the shown one. A maximised
        // field 3.0 high in a 7.5 container writes 7.5 there and 3.0 here, and the load takes back
        // the 3.0. In state 0 an empty value is written instead.
        case FormatRule::RestoredSize: return row.WindowState == 0 ? Variant() : value;
        case FormatRule::TransitionType:
            // Two numbers are written: number 1 tells whether there is a transition, and the
            // effect's name goes to the row's own number through the return value.
            Write(pass, entry.set, 1, Variant(false), Variant(row.TransitionType != 0));
            return Variant(std::string(RWTransitionEffectName(row.TransitionType)));
        case FormatRule::TransitionDuration: return Variant(RWTransitionMilliseconds(row.TransitionDuration));
        case FormatRule::GridGraphWidget: SaveGridGraphWidget(pass); return std::nullopt;
        case FormatRule::SelectorWidget: SaveSelectorWidget(pass); return std::nullopt;
        case FormatRule::HyperlinkList:
            RWSaveVKBPropertyValue(RWGetPropertySet(pass.format, propset::FormattingNavigation), "Hyperlinks", value);
            return std::nullopt;
        default: return value;
    }
}

RWStatus SaveRow(const FormatPass& pass, const FieldFormatRow& entry, ErrorInfoPtr& errorInfo) {
    if (!FormatApplies(entry.write, pass.type, pass.mode)) return RWStatus::Done;
    RWStatus status = RWStatus::Done;
    // DefaultOf uses the same default as LoadRow, so a value left to its default in the format
    // reads back unchanged under the same project defaults.
    if (const auto value = SavedValue(pass, entry, errorInfo, status)) {
        Write(pass, entry.set, entry.number, DefaultOf(pass, entry.member, entry.byDefault), *value);
    }
    return status;
}

// The rows of the size set that hold the field's own height and width.
bool IsOwnSizeRow(const FieldFormatRow& entry) {
    return entry.rule == FormatRule::WindowHeight || entry.rule == FormatRule::WindowWidth;
}

// `last` is included: loads accept modes 0 to 2, saves only 0 and 1.
void RequireMode(int32_t mode, int32_t last) {
    if (mode < 0 || mode > last) {
        throw RWError(errors::InvalidProcedureCall, "No format mode " + std::to_string(mode));
    }
}

}  // namespace

void CRWFieldsData::LoadFromFormat(int32_t index, const std::shared_ptr<IServerObject>& format,
                                   int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Failed;
    status = Trapped(kClass, "LoadFromFormat", errorInfo, [&] {
        RequireMode(mode, 2);
        FieldRecord& row = Row(index);
        // No format is not an error when loading, unlike in SaveToFormat.
        if (!format) {
            // The record keeps what it holds, but a 0 that stands for no value is settled as a
            // format without the value would settle it.
            const auto type = static_cast<RWFieldType>(row.FieldType);
            for (const FieldFormatRow& entry : FieldFormatRows()) {
                if (FormatApplies(entry.read, type, mode)) SettleZero(row, entry, Document());
            }
            return RWStatus::Done;
        }
        FormatPass pass{*this, index, row, static_cast<RWFieldType>(row.FieldType), mode, format, Document()};
        pass.legacy = IsLegacy(pass.document, mode);
        // Rows are stored one by one without rollback, so an error partway leaves the earlier
        // members loaded. The table's order matters because the derived border colours depend on
        // the rows before them.
        for (const FieldFormatRow& entry : FieldFormatRows()) LoadRow(pass, entry);
        return RWStatus::Done;
    });
}

void CRWFieldsData::SaveToFormat(int32_t index, const std::shared_ptr<IServerObject>& format,
                                 int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Failed;
    status = Trapped(kClass, "SaveToFormat", errorInfo, [&] {
        RequireMode(mode, 1);
        // A missing format is an error here, whereas SaveSizeToFormat and SaveToFormatTitle simply
        // do nothing without one.
        RWRequire(format, "format object");
        FieldRecord& row = Row(index);
        const FormatPass pass{*this, index, row, static_cast<RWFieldType>(row.FieldType), mode, format, Document()};
        for (const FieldFormatRow& entry : FieldFormatRows()) {
            // The first failed row ends the save; rows already written stay in the format.
            if (SaveRow(pass, entry, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        }
        return RWStatus::Done;
    });
}

// Reads the two size numbers directly, without the window state check of LoadByRule, so it takes
// them even when the format shows another state. There is no trap here: errors other than a failed
// conversion reach the caller.
void CRWFieldsData::LoadSizeFromFormat(int32_t index, const std::shared_ptr<IServerObject>& format) {
    if (!format) return;
    FieldRecord& row = Row(index);
    const FormatPass pass{*this, index, row, static_cast<RWFieldType>(row.FieldType), 0, format, Document()};
    for (const FieldFormatRow& entry : FieldFormatRows()) {
        Variant read;
        if (IsOwnSizeRow(entry) &&
            Read(pass, entry.set, entry.number, DefaultOf(pass, entry.member, entry.byDefault), read))
            Store(row, entry.member, read);
    }
}

// Writes the record's own height and width, not the size ShownSize would give. A maximised field
// 3.0 high writes 3.0 here, where SaveToFormat would write its container's height.
void CRWFieldsData::SaveSizeToFormat(int32_t index, const std::shared_ptr<IServerObject>& format) {
    if (!format) return;
    FieldRecord& row = Row(index);
    const FormatPass pass{*this, index, row, static_cast<RWFieldType>(row.FieldType), 0, format, Document()};
    for (const FieldFormatRow& entry : FieldFormatRows()) {
        if (IsOwnSizeRow(entry))
            Write(pass, entry.set, entry.number, DefaultOf(pass, entry.member, entry.byDefault),
                  FieldMemberValue(row, entry.member));
    }
}

void CRWFieldsData::LetNoNumberFormat(int32_t index) {
    FieldRecord& row = Row(index);
    // Marks the field as having no number format; while it is -1, SavedValue writes empty values
    // for these rows. The members are also reset below, so that choosing a category later does not
    // bring back old details.
    row.NFCategory = -1;
    const CRWDocument& document = Document();
    for (const FieldFormatRow& entry : FieldFormatRows()) {
        if (entry.rule == FormatRule::NumberFormat)
            Store(row, entry.member, AsFieldMemberType(entry.member, Resolve(entry.byDefault, document)));
    }
}

void CRWFieldsData::LoadFromFormatTitle(int32_t index, const std::shared_ptr<IServerObject>& format,
                                        int32_t mode, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadFromFormatTitle", errorInfo, status, [&] {
        FieldRecord& row = Row(index);
        const auto type = static_cast<RWFieldType>(row.FieldType);
        CRWDocument& document = Document();
        // A local copy, because it may be replaced by a default format and because the pass keeps
        // a reference to it. It must be declared before the pass.
        std::shared_ptr<IServerObject> source = format;
        if (!source && (type == RWFieldType::GridGraph || type == RWFieldType::PanelStack)) {
            source = RWRequire(document.VKBDocumentDefinition(), "document definition")
                         ->DefaultFormat(type == RWFieldType::GridGraph ? kGridGraphTitleFormat : kPanelStackTitleFormat);
        }
        const FormatPass pass{*this, index, row, type, mode, source, document, IsLegacy(document, mode)};
        for (const TitleFormatRow& entry : TitleFormatRows()) {
            Variant value;
            if (Read(pass, entry.set, entry.number, DefaultOf(pass, entry.member, entry.readDefault), value)) {
                // For a gradient row the value read only shows that the set can be read; the codec
                // then works out the variant from the whole format.
                Store(row, entry.member, entry.gradient ? Variant(RWLoadGradientVariant(source)) : value);
            }
            // Unlike LoadRow, this is not limited to grid/graphs: a panel stack has its own column
            // of legacy defaults, and any other kind takes the grid/graph's.
            const FormatDefault& legacy = type == RWFieldType::PanelStack ? entry.legacyPanelStack : entry.legacyGridGraph;
            if (pass.legacy && legacy.source != FormatSource::None) {
                Store(row, entry.member, DefaultOf(pass, entry.member, legacy));
            }
        }
        return RWStatus::Done;
    });
}

void CRWFieldsData::SaveToFormatTitle(int32_t index, const std::shared_ptr<IServerObject>& format,
                                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = RWStatus::Failed;
    status = Trapped(kClass, "SaveToFormatTitle", errorInfo, [&] {
        if (!format) return RWStatus::Done;
        FieldRecord& row = Row(index);
        const FormatPass pass{*this, index, row, static_cast<RWFieldType>(row.FieldType), 0, format, Document()};
        for (const TitleFormatRow& entry : TitleFormatRows()) {
            if (entry.gradient) {
                // The gradient writes its own numbers, so the row skips the plain write below. A
                // failure ends the save with the earlier rows already written.
                if (RWSaveGradientVariant(format, row.TitleGradientVariant, errorInfo) == RWStatus::Failed) {
                    return RWStatus::Failed;
                }
                continue;
            }
            // Title rows carry separate defaults for reading and writing, so a change to one does
            // not carry over to the other.
            Write(pass, entry.set, entry.number, DefaultOf(pass, entry.member, entry.writeDefault),
                  FieldMemberValue(row, entry.member));
        }
        return RWStatus::Done;
    });
}

}  // namespace rw
