/*
 * Fills, hands out and updates the default format objects that the server definition keeps for new
 * fields and subsections. No formatting is cached here: an object is looked up by the kind number
 * of its element on every use, so a write lands in the definition itself. Initialize pushes a
 * fixed table of values into some of the objects, the two getters return one object each, and the
 * Populate members let a subsection or field write its own formatting into what a getter returned.
 * All of them reach the definition through Document(), so they work only between Construct and
 * Terminate.
 */
#include "formatting/CRWDefaults.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/RWFieldType.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWFieldPanelStack.h"
#include "fields/panels/CRWPanels.h"
#include "formatting/CRWDefaultsFace.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWSubsection.h"
#include "properties/modRWPropSets.h"
#include "reportwriting/IMessageService.h"
#include "reportwriting/server/IDocumentDefinition.h"

namespace rw {

namespace {

constexpr const char* kClass = "RWDefaults";
// The format writers' mode that writes formatting and size, as a default object holds them.
constexpr int32_t kFormattingOnly = 1;

// A value of the table: a number of its own type, or (textId not 0) the message text of a resource.
struct DefaultValue {
    // The views own no text. The table gives them string literals, which live as long as the
    // program; a view of a temporary string would dangle in the static table.
    std::string_view set;
    std::string_view property;
    Variant value;
    // A non-zero textId wins: Initialize then asks the message service for the text and does not
    // read `value`, which the table leaves empty in such rows.
    int32_t textId = 0;
};

struct DefaultObject {
    RWDefaultsElement element;
    std::vector<DefaultValue> values;
};

// These two settle the integer width the Variant holds, which a bare literal does not show:
// Long(0) stores 32 bits and Short(0) stores 16. Keep the choice when changing a number in the
// table.
Variant Long(int32_t value) { return Variant(value); }
Variant Short(int16_t value) { return Variant(value); }

// The library's default formatting, by default object in the order written.
const std::vector<DefaultObject>& DefaultObjects() {
    constexpr int32_t kGrey = 10987431;        // 0xA7A7A7
    constexpr int32_t kLightGrey = 15395562;   // 0xEAEAEA
    constexpr int32_t kTitleGrey = 11776947;   // 0xB3B3B3
    constexpr int32_t kWhite = 16777215;       // 0xFFFFFF
    const auto borderStyles = [](int32_t style) {
        return std::vector<DefaultValue>{{"FormattingBorder", "BottomStyle", Long(style)},
                                         {"FormattingBorder", "LeftStyle", Long(style)},
                                         {"FormattingBorder", "RightStyle", Long(style)},
                                         {"FormattingBorder", "TopStyle", Long(style)}};
    };
    const auto padding = std::vector<DefaultValue>{{"FormattingPadding", "BottomPadding", Short(0)},
                                                   {"FormattingPadding", "LeftPadding", Short(0)},
                                                   {"FormattingPadding", "RightPadding", Short(0)},
                                                   {"FormattingPadding", "TopPadding", Short(0)}};
    // Puts the parts one after the other, so the order of the arguments is the order in which
    // Initialize writes the values. An empty part adds nothing.
    const auto join = [](std::initializer_list<std::vector<DefaultValue>> parts) {
        std::vector<DefaultValue> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The title bars of grid/graphs (15) and of panel stacks (16) differ in alignment and colour only.
    const auto titleBar = [&](int32_t horizontal, int32_t vertical, bool withColor) {
        // Stays empty for panel stacks, so Initialize writes no font colour to their title object
        // and leaves the one it has.
        std::vector<DefaultValue> color;
        if (withColor) color.push_back({"FormattingFont", "Color", Long(kWhite)});
        return join({{{"FormattingAlignment", "Horizontal", Long(horizontal)},
                      {"FormattingAlignment", "Vertical", Long(vertical)}},
                     borderStyles(0),
                     color,
                     {{"FormattingFont", "Name", Variant(), 10916}, {"FormattingFont", "Size", Variant(), 10918}},
                     padding,
                     {{"FormattingPatterns", "FillColor", Long(kTitleGrey)},
                      {"FormattingPatterns", "FillStyle", Long(2)},
                      {"FormattingPatterns", "GradientAngle", Short(90)},
                      {"FormattingPatterns", "GradientColor", Long(kLightGrey)},
                      {"FormattingPatterns", "GradientYOffset", Short(100)},
                      {"FormattingSize", "Height", Variant(0.2)}}});
    };
    // Built on the first call and shared from then on, so the lambdas above, which capture locals
    // by reference, are run only while those locals exist. Elements without an entry here, such as
    // Image, Line, Panel, Text and Subsection, are not touched by Initialize.
    static const std::vector<DefaultObject> objects = {
        {RWDefaultsElement::GridGraph,
         {{"FormattingBorder", "BottomColor", Long(kGrey)}, {"FormattingBorder", "BottomStyle", Long(0)},
          {"FormattingBorder", "LeftColor", Long(kGrey)}, {"FormattingBorder", "LeftStyle", Long(0)},
          {"FormattingBorder", "RightColor", Long(kGrey)}, {"FormattingBorder", "RightStyle", Long(0)},
          {"FormattingBorder", "TopColor", Long(kGrey)}, {"FormattingBorder", "TopStyle", Long(0)},
          {"FormattingPatterns", "FillStyle", Long(1)}}},
        {RWDefaultsElement::PanelStack,
         join({{{"FormattingAppearance", "HasRoundedCorners", Variant(true)},
               {"FormattingBorder", "BottomColor", Long(kGrey)},
               {"FormattingBorder", "LeftColor", Long(kGrey)},
               {"FormattingBorder", "RightColor", Long(kGrey)},
               {"FormattingBorder", "TopColor", Long(kGrey)}},
              padding,
              {{"FormattingPatterns", "FillColor", Long(kLightGrey)},
               {"FormattingSize", "Height", Short(3)},
               {"FormattingSize", "Width", Short(4)},
               {"FormattingView", "ShowTitleBar", Variant(true)}}})},
        {RWDefaultsElement::Selector,
         join({{{"FormattingAlignment", "Horizontal", Long(0)}, {"FormattingAlignment", "Vertical", Long(0)}},
              borderStyles(0),
              {{"FormattingFont", "Name", Variant(), 10915}, {"FormattingFont", "Size", Variant(), 10917}},
              padding,
              {{"FormattingPatterns", "FillStyle", Long(1)},
               {"FormattingSize", "Height", Variant(0.2)},
               {"FormattingSize", "HeightMode", Long(2)}}})},
        {RWDefaultsElement::Shape,
         {{"FormattingAppearance", "BottomLeftCornerRadius", Short(4)},
          {"FormattingAppearance", "BottomRightCornerRadius", Short(4)},
          {"FormattingAppearance", "TopLeftCornerRadius", Short(4)},
          {"FormattingAppearance", "TopRightCornerRadius", Short(4)}}},
        {RWDefaultsElement::GridGraphTitle, titleBar(0, 0, true)},
        {RWDefaultsElement::PanelStackTitle, titleBar(2, 1, false)},
    };
    return objects;
}

// The field type's element of the kind table; the types outside 1-9 have none.
bool IsFieldType(int32_t fieldType) { return fieldType >= 1 && fieldType <= 9; }

}  // namespace

// After Terminate has cleared the pointer this raises, so a late call fails with an error and does
// not reach through a stale pointer.
CRWDocument& CRWDefaults::Document() const {
    if (!document_) throw RWError::MissingObject("document of the defaults");
    return *document_;
}

// The result is never null, so callers use it untested. Kind 0 means that no object exists and has
// to be sorted out before the call, as GetFieldDefaults does.
std::shared_ptr<IFormatObject> CRWDefaults::DefaultObject(int32_t kind) const {
    const auto definition = RWRequire(Document().VKBDocumentDefinition(), "document definition");
    auto format = definition->DefaultFormat(kind);
    if (!format) throw RWError::MissingObject("default format object of kind " + std::to_string(kind));
    return format;
}

void CRWDefaults::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

void CRWDefaults::Initialize(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        const auto messages = RWRuntime::Current()->MessageService();
        for (const auto& object : DefaultObjects()) {
            // PanelStackTitle, for example, gives kind 16. A missing object raises here and ends
            // the run, with the objects earlier in the table already written.
            const auto format = QueryInterface<IServerObject>(DefaultObject(RWDefaultsKindOf(object.element)));
            for (const auto& entry : object.values) {
                const Variant value = entry.textId ? Variant(messages->GetString(entry.textId)) : entry.value;
                RWSaveVKBPropertyValue(RWGetPropertySet(format, entry.set), entry.property, value);
            }
        }
        return RWStatus::Done;
    });
}

void CRWDefaults::GetSubsectionDefaults(std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                        RWStatus& status) {
    RunTraced(kClass, "GetSubsectionDefaults", errorInfo, status, [&] {
        // Assigned only once the object is found, since DefaultObject raises otherwise; on failure
        // the caller's pointer keeps its old value.
        format = DefaultObject(RWDefaultsKindOf(RWDefaultsElement::Subsection));
        return RWStatus::Done;
    });
}

void CRWDefaults::GetFieldDefaults(int32_t fieldType, std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                   RWStatus& status) {
    RunTraced(kClass, "GetFieldDefaults", errorInfo, status, [&] {
        // The range test must come before the cast, because RWDefaultsElement goes on after the
        // field types: 10 would pass as Subsection and hand out kind 7. With the test, type 4
        // (Line) gives kind 5, while type 2 (HTML) and type 10 both give 0 and skip the lookup.
        const int32_t kind = IsFieldType(fieldType) ? RWDefaultsKindOf(static_cast<RWDefaultsElement>(fieldType)) : 0;
        if (kind != 0) format = DefaultObject(kind);
        return RWStatus::Done;
    });
}

void CRWDefaults::PopulateFromSubsection(CRWSubsection& subsection, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "PopulateFromSubsection", errorInfo, status, [&] {
        std::shared_ptr<IFormatObject> format;
        // The order matters: `||` runs the getter first, so `format` is filled before it is
        // converted for SaveToFormat, and a failed getter means that nothing is written. As
        // `format` is the definition's own object, no step is needed to store it back.
        if (RWCallFailed(errorInfo, *this, &CRWDefaults::GetSubsectionDefaults, format) ||
            RWCallFailed(errorInfo, subsection, &CRWSubsection::SaveToFormat, std::shared_ptr<IServerObject>(format),
                         kFormattingOnly))
            return RWStatus::Failed;
        return RWStatus::Done;
    });
}

void CRWDefaults::PopulateFromField(CRWFieldsData& data, int32_t row, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "PopulateFromField", errorInfo, [&] {
        const int32_t fieldType = data.FieldType(row);
        // Starts null on purpose: GetFieldDefaults reports success without setting it for a type
        // that has no defaults, so null after the call is the only sign of that case.
        std::shared_ptr<IFormatObject> format;
        if (RWCallFailed(errorInfo, *this, &CRWDefaults::GetFieldDefaults, fieldType, format)) return RWStatus::Failed;
        // Nothing is written for a kind without a default object (HTML).
        if (!format) throw RWError(errors::InvalidProcedureCall, fieldType == static_cast<int32_t>(RWFieldType::HTML)
                                                                     ? "HTML fields have no default formatting"
                                                                     : "This field has no default formatting");
        // The field's own formatting goes first, then the title, then the grid style or panel.
        // Nothing is rolled back, so a failure further down leaves this write in place.
        if (RWCallFailed(errorInfo, data, &CRWFieldsData::SaveToFormat, row, std::shared_ptr<IServerObject>(format),
                         kFormattingOnly))
            return RWStatus::Failed;
        // True when the title was written. The title has a default object of its own, kind 15 for
        // a grid/graph and 16 for a panel stack, apart from the object in `format`. A missing one
        // raises out of the lambda and is caught by the trap around the whole method.
        const auto title = [&](RWDefaultsElement element) {
            return !RWCallFailed(errorInfo, data, &CRWFieldsData::SaveToFormatTitle, row,
                                 std::shared_ptr<IServerObject>(DefaultObject(RWDefaultsKindOf(element))));
        };
        switch (static_cast<RWFieldType>(fieldType)) {
            case RWFieldType::GridGraph:
                if (!title(RWDefaultsElement::GridGraphTitle)) return RWStatus::Failed;
                // The setter compares, logs and notifies; no template clears the style.
                RWRequire(Document().Properties(), "document properties")
                    ->SetDefaultGridStyle(data.SelectedAutostyleID(row));
                break;
            case RWFieldType::PanelStack:
                if (!title(RWDefaultsElement::PanelStackTitle)) return RWStatus::Failed;
                return PopulateFromPanel(data, row, errorInfo);
            default: break;
        }
        return RWStatus::Done;
    });
}

// The current panel (panel 1 when none is) found by its ID: rows of the panel table are appended
// while the registry keeps the order, so a position says nothing about a row.
RWStatus CRWDefaults::PopulateFromPanel(CRWFieldsData& data, int32_t row, ErrorInfoPtr& errorInfo) {
    // The row holds only the field's record, so the stack object is fetched from the registry by
    // the record's ID. An object that is no panel stack raises here.
    const auto stack = RWRequire(
        QueryInterface<CRWFieldPanelStack>(RWRequire(Document().Storage(), "object registry")->GetObject(data.ID(row))),
        "panel stack");
    const auto panels = RWRequire(stack->Panels(), "panels of the stack");
    const auto panel = panels->Current();
    // A stack without panels has nothing to copy; this counts as success and the kind 17 defaults
    // stay as they were.
    if (!panel) return RWStatus::Done;
    auto& table = *RWRequire(panels->Data(), "panel records");
    // Filled by GetIndex. The row belongs to the panel table, not to `data`, so `row` must not be
    // used in its place; `||` makes sure that SaveToFormat runs only after the lookup has
    // succeeded.
    int32_t panelRow = -1;
    if (RWCallFailed(errorInfo, table, &CRWFieldsData::GetIndex, panel->ID(), panelRow) ||
        RWCallFailed(errorInfo, table, &CRWFieldsData::SaveToFormat, panelRow,
                     std::shared_ptr<IServerObject>(DefaultObject(RWDefaultsKindOf(RWDefaultsElement::Panel))),
                     kFormattingOnly))
        return RWStatus::Failed;
    return RWStatus::Done;
}

void CRWDefaults::Terminate(TerminateMode) {
    // Only the link is dropped. The default objects belong to the definition and keep their
    // values, and a second call does no harm.
    document_ = nullptr;
}

std::shared_ptr<IZEPRWDefaults> CRWDefaults::Face() {
    // The face is cached weakly and itself holds the document weakly, so neither keeps the other
    // alive. While the host holds a face the lock succeeds and returns that same one; once it has
    // let go, the next call makes a new one. The local shared pointer keeps a new face alive until
    // it is returned.
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWDefaultsFace>(Document().weak_from_this());
        face_ = face;
    }
    return face;
}

}  // namespace rw
