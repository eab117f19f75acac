#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fields/IRWLastingField.h"
#include "fields/RWFieldKindTable.h"
#include "fields/panels/IRWFieldSelector.h"
#include "fields/simple/CRWFieldKind.h"

namespace rw {

class CRWFieldsCollection;
class CRWSelectorItem;
class ISelectorDefinition;

// A string let takes its text by reference, every other its value.
#define RW_SELECTOR_ARGUMENT(Type) std::conditional_t<std::is_same_v<Type, std::string>, const std::string&, Type>

// The font, colour and alignment, as (type, name, id, rule).
#define RW_SELECTOR_FONT(X)                     \
    X(bool, FontBold, 34, Plain)                \
    X(int32_t, FontCharset, 35, Plain)          \
    X(bool, FontItalic, 36, Plain)              \
    X(std::string, FontName, 37, Plain)         \
    X(int32_t, FontSize, 38, Plain)             \
    X(bool, FontStrikethru, 39, Plain)          \
    X(bool, FontUnderline, 40, Plain)           \
    X(int32_t, ForeColor, 42, Plain)            \
    X(int32_t, HorizontalAlignment, 61, Plain)

// Every property a selector keeps in its field record under its name, as (type, name, id, rule).
// Plain lets compare, store, log and notify; the others follow the rule of the same name below.
#define RW_SELECTOR_PROPERTIES(X)                             \
    RW_SELECTOR_FONT(X)                                       \
    X(int32_t, VerticalAlignment, 195, Plain)                 \
    X(int32_t, WidgetID, 212, Plain)                          \
    X(int32_t, WidgetNonFlashRendering, 213, Plain)           \
    X(int32_t, SelectorActionType, 124, ActionType)           \
    X(std::string, SelectorAliasForAll, 125, AliasForAll)     \
    X(int32_t, SelectorDHTMLStyle, 126, DHTMLStyle)           \
    X(int32_t, SelectorFlashStyle, 127, FlashStyle)           \
    X(bool, SelectorHoverAction, 128, Plain)                  \
    X(int32_t, SelectorItemSpacing, 129, Plain)               \
    X(bool, SelectorItemWidthMode, 130, Plain)                \
    X(bool, SelectorMultiselect, 131, Plain)                  \
    X(int32_t, SelectorOrientation, 132, Plain)               \
    X(bool, SelectorShowOptionAll, 133, Plain)                \
    X(std::string, SelectorSourceID, 134, SourceID)           \
    X(bool, SelectorUseDesiredElement, 136, Plain)

// A field that offers the elements of a dataset unit (its source) and drives its targets: the
// group-by of grid/graphs (action types 0 and 1) or the current panel of one panel stack (2). A
// lasting object: the registry keeps one per selector record.
//
// The lets raise what fails inside them (5 on a selector that has left the document) and leave
// the record as it was.
class CRWFieldSelector : public CRWFieldKind, public IRWFieldSelector, public virtual IRWLastingField {
public:
#define RW_SELECTOR_DECLARE(Type, Name, Id, Rule) \
    Type Name();                                 \
    void Set##Name(RW_SELECTOR_ARGUMENT(Type) value);
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    RW_SELECTOR_PROPERTIES(RW_SELECTOR_DECLARE)
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#undef RW_SELECTOR_DECLARE

    // Stored when it differs; never logged or notified.
    std::string SelectorCurrentElement() override;
    void SetSelectorCurrentElement(const std::string& value);
    std::string COMControlNodeKey() override;
    // The target IDs joined with ","; "" without targets.
    std::string SelectorTargetIDs();
    // Makes the IDs of the comma-separated text (pieces untrimmed) the targets. Raises 457 for an
    // ID given twice (compared without case) and 5 for an empty piece, the targets unchanged.
    void SetSelectorTargetIDs(const std::string& value);
    std::shared_ptr<CRWSelectorTargets> SelectorTargets() override { return targets_; }
    // The working-set unit of the first dataset holding one whose ID is SelectorSourceID; null
    // when there is none.
    std::shared_ptr<IServerObject> SelectorSource();
    std::shared_ptr<IServerObject> SourceUnit() override { return SelectorSource(); }
    // The selector's child in the registry at a 0-based position; nothing adds any, so null.
    std::shared_ptr<CRWSelectorItem> SelectorItem(int32_t index);
    // A new collection of the grid/graphs and panel stacks of the selector's layout, panels'
    // contents included, in walk order. Raises what fails.
    std::shared_ptr<CRWFieldsCollection> GetDomain();

    // Binds the selector to `row` of `table`, then makes and constructs its target list. Status
    // 3 with `errorInfo` at the failing step.
    void Construct(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t row,
                   ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads the record from the control definition: its format, key, action code (an unknown
    // code keeps the stored type), text for all, first current element, show-all flag, source
    // (none keeps the stored ID), element mode, then its targets. Status 3 with `errorInfo` at
    // the failing step; what earlier steps stored stays.
    RWStatus Load(bool loadingDocument, const std::shared_ptr<ISelectorDefinition>& definition,
                  ErrorInfoPtr& errorInfo);
    // The control of the record's COMKey in its control node; null when either is not found.
    std::shared_ptr<ISelectorDefinition> GetControlDefinition();
    // Writes the targets, the format (made when the control has none) and the control's own
    // values to the server. Status 3 with `errorInfo` when a control cannot be found or a write
    // fails.
    RWStatus Save(ErrorInfoPtr& errorInfo) override;
    // Ends the target list (0: without touching the registry) and lets it go. The selector's
    // registry node is its collection's to remove. Never raises.
    void Terminate(TerminateMode mode) override;

    // The catalogue's answer, narrowed by the action type, style and view modes.
    bool Supports(int32_t propertyId) override;
    // Back styles (3), height modes (58), the styles the action type offers (126), the widgets
    // (127) and the possible sources (134); nothing for any other id.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;
    RWFieldType FieldType() override { return RWFieldType::Selector; }

    // The styles offered under an action type, in the order the host lists them; none for a type
    // other than 0, 1 or 2.
    static std::vector<int32_t> OfferedStyles(int32_t actionType);
    // The orientation a new selector of `style` starts with: 0 for the styles without one.
    static int32_t OrientationOnCreation(int32_t style, int32_t orientation);
    // Raises 5 unless `flashStyle` is 0 (none) or the position of a selector widget of the
    // document's catalogue: a style no widget answers could never be saved.
    static void RequireKnownFlashStyle(CRWDocument& document, int32_t flashStyle);

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldSelector"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    // The font set by position; raises 5 for a format without "FormattingFont".
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}
    std::vector<std::pair<int32_t, Variant>> ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                             int32_t except) override;

private:
    // Stores through `store`, then logs the change in an undo group captioned after the property,
    // runs `within` inside the group, and notifies once the group is closed.
    void ChangeGrouped(int32_t propertyId, int32_t oldValue, int32_t newValue, const std::function<void()>& store,
                       const std::function<void()>& within);
    // "0*Automatic", then "position*title" of each selector widget.
    void AddWidgets(std::vector<Variant>& collection);
    // "ID<TAB>alias" of each custom group, attribute and consolidation of the datasets.
    void AddSources(std::vector<Variant>& collection);

    std::shared_ptr<CRWSelectorTargets> targets_;
};

// The record table's entry of the selector kind: its maker, the writer and reader of its "eSTs",
// and its definition loader and saver.
RWFieldKindEntry SelectorKindEntry();

}  // namespace rw
