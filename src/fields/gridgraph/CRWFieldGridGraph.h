#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "fields/IRWFieldTitleBar.h"
#include "fields/simple/CRWFieldKind.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWFieldsCollection;
class IDataSourceHandle;
class IDefinitionNode;
class IServerObject;

// How a grid/graph property is set: the plain kind let (exact comparison, so a title height
// 0.2000001 over 0.2 is a change), or a rule of its own.
enum class RWGridGraphRule {
    Plain,
    DisplayMode,  // resets both size modes for 1 and 2, in one undo group
    SizeReset,    // resets both size modes when switched on while rules apply, in one undo group
    BackColor,    // runs even for the same colour while the title back style is 1, then 0
    Gradient,     // selects title back style 2
    Linked,       // tells the server first
    DataSource,   // derived from the data source; set through SetDataSource, never logged
    AutoStyle,    // kept by the server's template
    Providers,    // answered from the reference registry
};

// Every own property of a grid/graph, as (type, name, id, "eS" attribute, rule): those kept in
// the field record under their name, and those answered from elsewhere.
#define RW_GRID_GRAPH_RECORD_PROPERTIES(X)                    \
    X(int32_t, GridAreaPercent, 48, "aGA", Plain)             \
    X(int32_t, GridDisplayMode, 50, "aGD", DisplayMode)       \
    X(int32_t, GridExportOverflow, 51, "aGEO", Plain)         \
    X(int32_t, GridOverflow, 52, "aGO", Plain)                \
    X(int32_t, GridPosition, 53, "aGP", Plain)                \
    X(bool, GridPrefetch, 54, "aGPF", SizeReset)              \
    X(bool, Linked, 78, "aLd", Linked)                        \
    X(bool, ShowTitleBar, 142, "aSTB", SizeReset)             \
    X(std::string, Title, 148, "aTi", Plain)                  \
    X(int32_t, TitleBackColor, 149, "aTiBC", BackColor)       \
    X(int32_t, TitleBackStyle, 150, "aTiBS", Plain)           \
    X(int32_t, TitleBorderBottomColor, 152, "aTiBBC", Plain)  \
    X(int32_t, TitleBorderBottomStyle, 153, "aTiBBS", Plain)  \
    X(int32_t, TitleBorderLeftColor, 154, "aTiBLC", Plain)    \
    X(int32_t, TitleBorderLeftStyle, 155, "aTiBLS", Plain)    \
    X(int32_t, TitleBorderRightColor, 156, "aTiBRC", Plain)   \
    X(int32_t, TitleBorderRightStyle, 157, "aTiBRS", Plain)   \
    X(int32_t, TitleBorderTopColor, 158, "aTiBTC", Plain)     \
    X(int32_t, TitleBorderTopStyle, 159, "aTiBTS", Plain)     \
    X(bool, TitleFontBold, 160, "aTiFB", Plain)               \
    X(int32_t, TitleFontCharset, 161, "aTiFCh", Plain)        \
    X(bool, TitleFontItalic, 162, "aTiFI", Plain)             \
    X(std::string, TitleFontName, 163, "aTiFN", Plain)        \
    X(int32_t, TitleFontSize, 164, "aTiFS", Plain)            \
    X(bool, TitleFontStrikethru, 165, "aTiFSt", Plain)        \
    X(bool, TitleFontUnderline, 166, "aTiFU", Plain)          \
    X(int32_t, TitleForeColor, 168, "aTiFCo", Plain)          \
    X(int32_t, TitleGradientColor, 169, "aTiGrC", Gradient)   \
    X(int32_t, TitleGradientVariant, 170, "aTiGrV", Gradient) \
    X(double, TitleHeight, 171, "aTiH", Plain)                \
    X(int32_t, TitleHorizontalAlignment, 172, "aTiHA", Plain) \
    X(int32_t, TitleVerticalAlignment, 173, "aTiVA", Plain)   \
    X(int32_t, TransitionDuration, 188, "aTrD", Plain)        \
    X(int32_t, TransitionType, 189, "aTrT", Plain)            \
    X(int32_t, WidgetID, 212, "aWdN", Plain)                  \
    X(int32_t, WidgetNonFlashRendering, 213, "aWdF", Plain)   \
    X(int32_t, WindowState, 216, "aWS", Plain)
#define RW_GRID_GRAPH_DERIVED_PROPERTIES(X)                         \
    X(std::string, DataSourceID, 23, "aDS", DataSource)             \
    X(std::shared_ptr<IServerObject>, AutoStyle, 49, "", AutoStyle) \
    X(std::string, SecondaryDataProviders, 122, "aSDP", Providers)
#define RW_GRID_GRAPH_PROPERTIES(X) RW_GRID_GRAPH_DERIVED_PROPERTIES(X) RW_GRID_GRAPH_RECORD_PROPERTIES(X)

// One row of the table above, as data: the value's type as a Variant carries it.
struct RWGridGraphProperty {
    int32_t id;
    const char* name;
    VariantType type;
    const char* attribute;
    RWGridGraphRule rule;
};

// The Variant type that carries a value of T; an object for anything but the four plain types.
template <class T>
constexpr VariantType RWGridGraphValueType() {
    if constexpr (std::is_same_v<T, bool>) return VariantType::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return VariantType::I4;
    else if constexpr (std::is_same_v<T, double>) return VariantType::R8;
    else if constexpr (std::is_same_v<T, std::string>) return VariantType::String;
    else return VariantType::Object;
}

inline constexpr RWGridGraphProperty kGridGraphProperties[] = {
#define RW_GRID_GRAPH_ROW(Type, Name, Id, Attribute, Rule) \
    {Id, #Name, RWGridGraphValueType<Type>(), Attribute, RWGridGraphRule::Rule},
    RW_GRID_GRAPH_PROPERTIES(RW_GRID_GRAPH_ROW)
#undef RW_GRID_GRAPH_ROW
};

// A grid or graph bound to a template node of the server definition: a handle on its record.
//
// No let checks its value. Lets raise what fails inside them (a let on a removed field 5, an
// autostyle for a field without a template 91, a refused server call its error) and then leave
// the record, the undo log and the observers as they were, except where a step before the failure
// is named as done.
class CRWFieldGridGraph : public CRWFieldKind, public virtual IRWFieldTitleBar {
public:
    // The record's value, unchanged (the title bar's getters answer IRWFieldTitleBar), and its let.
#define RW_GRID_GRAPH_DECLARE(Type, Name, Id, Attribute, Rule) \
    Type Name();                                               \
    void Set##Name(Type value);
// The title bar's getters among them override IRWFieldTitleBar; one table cannot mark only those.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    RW_GRID_GRAPH_RECORD_PROPERTIES(RW_GRID_GRAPH_DECLARE)
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#undef RW_GRID_GRAPH_DECLARE

    // The autostyle the template selects; null without a template or when it cannot be found.
    virtual std::shared_ptr<IServerObject> AutoStyle();
    // Captures the template's formatting in a new autostyle, applies `style` to the template and
    // logs capture → style (also when `style` is the current one). Null does nothing; raises 91
    // without a template, 13 for an object that is no autostyle, and what the server raises.
    void SetAutoStyle(const std::shared_ptr<IServerObject>& style);

    // The stored data source; null when there is none.
    std::shared_ptr<IDataSourceHandle> DataSource();
    // The ID of the data source's report; "" when the field has none.
    std::string DataSourceID();
    // Binds the template node to `source` (null: no data source) on the server, stores it and
    // notifies property 23; logs nothing. Nothing happens when both are set and have the same
    // report. Raises 13 for an object that is no data source; a refused server call raises its
    // error with the field's source as it was and nothing notified.
    void SetDataSource(const std::shared_ptr<IServerObject>& source);
    // The IDs of the field's secondary data providers, in the registry's order, comma-separated.
    std::string SecondaryDataProviders();
    // Makes each ID of the comma-separated list a provider of the field and hides it; providers
    // no longer listed are shown again when nothing else refers to them. Logs and notifies 122;
    // the same list does nothing. Raises 5, with nothing changed, when a non-empty entry names no
    // grid/graph of the document, names this field, or comes twice (without regard to case);
    // empty entries are passed over.
    void SetSecondaryDataProviders(const std::string& value);
    // The providers a re-created field's element listed ("aSDP"): each entry that still names
    // another grid/graph of the document becomes a provider again and is hidden, the others are
    // passed over (they went meanwhile, or the element came from another document). Nothing is
    // logged.
    void RestoreProviders(const std::string& listed);
    // Adds to `providers` every other grid/graph that may serve this one: those of the subsections
    // of its layout on its own level or an outer one (panels and stacks included); for a field in
    // no subsection, those of every subsection of the current layout. Status 3 with `errorInfo`,
    // the IDs added so far staying.
    void GetValidSDPs(CRWFieldsCollection& providers, ErrorInfoPtr& errorInfo, RWStatus& status);
    // A new collection of the document filled by GetValidSDPs; raises its error when that fails.
    std::shared_ptr<CRWFieldsCollection> ValidSDPs();

    // The template the field shows: the node's own, or the one it links to while Linked. Null,
    // reported, when there is none.
    std::shared_ptr<IServerObject> Template();
    // The field's node in the server definition; null, reported, when it cannot be found.
    std::shared_ptr<IDefinitionNode> TemplateNode();

    // Fills the template from `dataSource` on the server: adds its report to the document's
    // datasets when new, binds the field to it, populates the node (mode 1 also takes the view of
    // the report as display mode: 1 grid, 2 graph, 7 both), clears the undo log and notifies
    // property 50. Status 3 with `errorInfo` at the first step that fails, the steps before it
    // staying done; an object that is no data source changes nothing.
    virtual void PopulateTemplate(const std::shared_ptr<IServerObject>& dataSource, int32_t mode,
                                  ErrorInfoPtr& errorInfo, RWStatus& status);

    RWFieldType FieldType() override { return RWFieldType::GridGraph; }
    // The catalogue's answer narrowed by the display mode and the widget; the providers (122) as
    // the widget catalogue allows them; the link (78) never.
    bool Supports(int32_t propertyId) override;
    // The size modes (0, and 2 without prefetch or title bar), the transitions, the widgets of
    // the catalogue as "position*title", the shared back styles. A failure is reported; what was
    // appended before it stays.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    const char* ClassName() const override { return "CRWFieldGridGraph"; }
    // Every record property of the table, the autostyle and the providers; the data source as a
    // dataset ID (an ID no dataset has clears it) or as the server report itself.
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    // Mode 0 the widget, modes 0 and 1 the grid, transition, view and widget values present.
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}
    // A full load only: "eS"'s data source (found on the server) and its grid, link, provider,
    // title bar, title and window values, absent ones as their defaults. Raises before anything
    // is applied for a value that does not convert or a report the server cannot look up.
    std::vector<std::pair<int32_t, Variant>> ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                             int32_t except) override;
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;

private:
    template <class T>
    using Getter = CRWField::Getter<T>;
    template <class T>
    using Setter = CRWField::Setter<T>;
    // Stores, then logs the change and runs `dependents` in one undo group captioned after the
    // property, then notifies; an equal value does nothing.
    template <class T, class Dependents>
    void ChangeInGroup(int32_t propertyId, Getter<T> get, Setter<T> set, T value, Dependents&& dependents);
    // Both size modes to 0, height first when `heightFirst`.
    void ResetSizeModes(bool heightFirst);
    // The report a data-source value names: a dataset ID, or the report object itself.
    std::shared_ptr<IServerObject> DataSourceNamed(const Variant& value);
    // The non-empty entries of the comma-separated list that name another grid/graph of the
    // document, each once (without regard to case), in order. With `strict`, any other entry
    // raises 5 instead of being passed over, and nothing is reported of it.
    std::vector<std::string> ProvidersListed(const std::string& listed, bool strict);
};

}  // namespace rw
