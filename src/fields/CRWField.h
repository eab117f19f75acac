#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fields/RWFieldType.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;
class CRWLayout;
class CRWStorage;
class CRWSubsection;
class IFormatObject;
class IRWField;
class IRWFieldContainer;

// What every field kind has in common, bound to one row of its container's record table. It keeps
// no value of its own: every get reads the row and every let writes it. The kinds own one each and
// forward their common members to it; an iterator re-binds it to walk the rows.
//
// Gets read the row even when the field has left the document; they raise 9 for a row the table
// never allocated and 91 once the table or the document is gone. A let, Move, Resize or z-order
// step on a field that is no longer a live child of its collection raises 5 and changes nothing,
// and so does a let, Move or Resize given a value the document could not keep (a number that is
// not finite, a text that is no UTF-8 of XML characters). A let compares the value as given,
// adjusts it, stores it, keeps one undo record and sends one notification; a failure of the
// registry, undo log or hub reaches the caller.
class CRWField {
public:
    // Binds to `index` of `table` and switches the dependent-property rules on. Status 3 with
    // `errorInfo` when the document is not held by a shared pointer or the table is null.
    void Initialize(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                    int32_t index, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Binds to another row, of this or another table; the rules stay as they are. A null table is
    // reported and leaves the binding as it was.
    void Reset(const std::shared_ptr<CRWFieldsData>& table, int32_t index);
    // While false, the lets apply no dependent-property rule; the kinds' loaders switch it.
    bool PropagatePropertyChanges() const { return propagate_; }
    void SetPropagatePropertyChanges(bool value) { propagate_ = value; }

    std::string ID() const;
    // The key of the collection node that holds the field; raises 5 once it has left the registry.
    std::string ParentID() const;
    // The subsection, panel or panel stack holding the field; null (reported) when there is none.
    std::shared_ptr<IRWFieldContainer> Container() const;
    RWFieldType FieldType() const;

    // Stored as given: no comparison, no undo record, no notification.
    std::string COMKey() const;
    void SetCOMKey(const std::string& value);
    int32_t State() const;
    void SetState(int32_t value);

    int32_t BackColor() const;
    // Also makes a transparent field solid, even with its present colour, in one undo step.
    void SetBackColor(int32_t value);
    int32_t BackStyle() const;
    void SetBackStyle(int32_t value);
    int32_t Border3DColorBottom() const;
    int32_t Border3DColorLeft() const;
    int32_t Border3DColorRight() const;
    int32_t Border3DColorTop() const;
    int32_t Border3DEffect() const;
    void SetBorder3DEffect(int32_t value);
    int32_t Border3DWeight() const;
    // Brought into 1..1584.
    void SetBorder3DWeight(int32_t value);
    // A plain border replaces a 3-D one in the same undo step; a value equal to the stored one is
    // still recorded then.
    int32_t BorderBottomColor() const;
    void SetBorderBottomColor(int32_t value);
    int32_t BorderBottomStyle() const;
    void SetBorderBottomStyle(int32_t value);
    int32_t BorderLeftColor() const;
    void SetBorderLeftColor(int32_t value);
    int32_t BorderLeftStyle() const;
    void SetBorderLeftStyle(int32_t value);
    int32_t BorderRightColor() const;
    void SetBorderRightColor(int32_t value);
    int32_t BorderRightStyle() const;
    void SetBorderRightStyle(int32_t value);
    int32_t BorderTopColor() const;
    void SetBorderTopColor(int32_t value);
    int32_t BorderTopStyle() const;
    void SetBorderTopStyle(int32_t value);
    bool DropShadow() const;
    void SetDropShadow(bool value);
    int32_t DropShadowDepth() const;
    // Brought into 1..20.
    void SetDropShadowDepth(int32_t value);
    // The gradient lets make the background a gradient in the same undo step.
    int32_t GradientColor() const;
    void SetGradientColor(int32_t value);
    int32_t GradientVariant() const;
    void SetGradientVariant(int32_t value);
    // Geometry in inches; a negative value stores 0.0. No upper bound.
    double Height() const;
    void SetHeight(double value);
    double Left() const;
    void SetLeft(double value);
    double Top() const;
    void SetTop(double value);
    double Width() const;
    void SetWidth(double value);
    // A negative mode is refused: nothing stored, nothing recorded.
    int32_t HeightMode() const;
    void SetHeightMode(int32_t value);
    int32_t WidthMode() const;
    void SetWidthMode(int32_t value);
    int32_t LightDirection() const;
    // Brought into 0..360.
    void SetLightDirection(int32_t value);
    std::string Name() const;
    // A name the document cannot take (blank, over 250 characters, holding \ " [ or ]) is not
    // stored or recorded; the host is told of the name so that it shows the stored one again.
    void SetName(const std::string& value);
    std::string Tooltip() const;
    void SetTooltip(const std::string& value);
    bool Visible() const;
    void SetVisible(bool value);

    // The 1-based place among the children of the field's collection node, 1 the back; 0 when
    // the field has left the document or the registry fails (reported).
    int32_t ZOrder();
    // Moves the field to place `value`; outside 1..count, or at its place already, nothing
    // happens. A failure, a field no longer in the document among them, is reported, not raised.
    void SetZOrder(int32_t value);
    // One step at a time; at the ends of the order nothing happens.
    void BringForward();
    void SendBackward();
    // BringToFront reports its failures; SendToBack lets them reach the caller.
    void BringToFront();
    void SendToBack();

    // The field's place relative to its subsection: its own Left and Top plus those of every
    // container up to the subsection. Raises 5 for a field no longer in the registry.
    void GetAbsolutePosition(double& left, double& top);
    // Both coordinates (both extents) as one undo step captioned after the layout's selection;
    // nothing when both are already as given.
    void Move(double left, double top);
    void Resize(double width, double height);

    // The layout above the field; for a field of the document's own page header or footer the
    // current layout. Null (reported) when the lookup fails.
    std::shared_ptr<CRWLayout> Layout();
    // The subsection above the field, however deeply nested; null (reported) when there is none.
    std::shared_ptr<CRWSubsection> Subsection();
    // The conditional formatting of the field's server node; null for grid/graphs, panels, panel
    // stacks and selectors, for a container without a field-group node, and on failure (reported).
    UnknownPtr Thresholds();

    // Converts `value` to the type of a common property and lets it. An id outside the common
    // properties changes nothing (status 1). A value that does not convert (13, 6) or a let that
    // fails gives status 3 with `errorInfo`, nothing stored.
    RWStatus ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo);
    // Whether the catalogue applies the property to the field's kind; false for unknown ids.
    bool Supports(int32_t propertyId);
    // Converts `value` to the type of a common property and lets it through `field` itself, as the
    // loaders do, whether or not the kind offers the property; false, nothing changed, for an id
    // without a let. A value that does not convert or a let that fails raises.
    static bool LetThroughField(IRWField& field, int32_t propertyId, const Variant& value);
    // Appends the values a common property can take: BackStyle 0, 1, 2; nothing for any other id.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection);

    // Applies the common formatting of a server format object through `field` (the kind bound to
    // the same row): mode 0 also identity and position, 1 also size, any other mode formatting
    // only. A missing set or property leaves the field as it is. Status 3 with `errorInfo`, the
    // values applied before the failure staying applied.
    void LoadFromFormat(IRWField& field, const std::shared_ptr<IFormatObject>& format, int32_t mode,
                        ErrorInfoPtr& errorInfo, RWStatus& status);
    // Applies the common attributes of a field element through `field`: bit 1 of `what` the name,
    // 2 the position, 4 the formatting, each unless `except` has it; -1 also size, modes, tooltip
    // and visibility. An absent attribute applies its default, except the name. Status 3 with
    // `errorInfo` and nothing applied when a group's element is missing or a value does not convert.
    void LoadFromXML(IRWField& field, const XMLDOMElement& element, int32_t what, int32_t except,
                     ErrorInfoPtr& errorInfo, RWStatus& status);
    // The values LoadFromXML reads for a field of `fieldType`, converted, in the order it applies
    // them; raises 5 for a group's missing element and 13 or 6 for a value that does not convert.
    static std::vector<std::pair<int32_t, Variant>> ReadXML(int32_t fieldType, const XMLDOMElement& element,
                                                            int32_t what, int32_t except);
    // LoadFromXML of the values ReadXML read, which are not read again.
    void LoadXMLValues(IRWField& field, const std::vector<std::pair<int32_t, Variant>>& values,
                       ErrorInfoPtr& errorInfo, RWStatus& status);

    template <class T>
    using Getter = T (CRWFieldsData::*)(int32_t) const;
    template <class T>
    using Setter = void (CRWFieldsData::*)(int32_t, T);
    // What sets one let apart from the common change.
    template <class T>
    struct Rule {
        T (*adjust)(T) = nullptr;     // brings the value into range after the comparison
        bool refuseNegative = false;  // a negative value ends the let
        bool stackRule = false;       // a panel of a stack has the stack notified
        bool update3D = false;        // a value other than 0 recomputes the 3-D colours
        bool (*same)(T, T) = nullptr;  // the comparison with the stored value; null is ==
    };
    // The common change, also for the kinds' own properties: compares with the stored value,
    // adjusts, stores, logs one undo record and notifies; answers whether it stored. Raises 5 for
    // a field no longer in the document, nothing changed.
    template <class T>
    bool Change(int32_t propertyId, Getter<T> get, Setter<T> set, T value, Rule<T> rule = {});

    // While one lives, a let that finds the field live lets the lets after it take that answer
    // for as long as the registry stays unchanged: a load of many values into one field asks the
    // registry once, and again only after a change (an observer's, say) that could have removed
    // the field. Each let still raises as it would for a field that has left the document.
    class LiveWhileUnchanged {
    public:
        explicit LiveWhileUnchanged(CRWField& field);
        ~LiveWhileUnchanged();
        LiveWhileUnchanged(const LiveWhileUnchanged&) = delete;
        LiveWhileUnchanged& operator=(const LiveWhileUnchanged&) = delete;

    private:
        CRWField& field_;
        bool wasOn_;
    };

private:
    // The property a border or gradient let sets too, and the value it sets.
    struct Dependent {
        Getter<int32_t> get;
        int32_t value;
        void (CRWField::*let)(int32_t);
    };
    static const Dependent kBorderDependent;
    static const Dependent kGradientDependent;

    // Binds to the row; what was looked up for the former row is forgotten. Raises 91 for a null
    // table, the binding then as it was.
    void Bind(const std::shared_ptr<CRWFieldsData>& table, int32_t index);
    CRWFieldsData& Table() const;
    CRWDocument& Document() const;
    // Raises 5 unless the field is a live child of its collection.
    void RequireLive() const;
    // The registry's count of changes; none without a registry.
    std::optional<uint64_t> RegistryChanges() const;
    // The border and gradient lets: one undo step that also sets the dependent property.
    void ChangeWithDependent(int32_t propertyId, Getter<int32_t> get, Setter<int32_t> set,
                             int32_t value, const Dependent& dependent);
    void Log(int32_t propertyId, const Variant& oldValue, const Variant& newValue);
    // The one notification of a change; with `stackRule`, a panel of a stack names the stack.
    void Notify(int32_t propertyId, bool stackRule);
    bool IsStackElement();
    // The layout found before, while it still holds for the row bound now; null otherwise.
    std::shared_ptr<CRWLayout> KeptLayout() const;
    // Move and Resize: two lets as one undo step captioned after the layout's selection.
    void StepOfTwo(int32_t oneCaption, int32_t severalCaption, void (CRWField::*first)(double),
                   double firstValue, void (CRWField::*second)(double), double secondValue);
    // A loaded value, already of the property's type, through the field's own face; the 3-D
    // colours straight into the row.
    void Apply(IRWField& field, int32_t propertyId, const Variant& value);

    bool propagate_ = false;
    int32_t index_ = -1;
    // LiveWhileUnchanged: whether one lives, and the registry's count of changes when a let last
    // found the field live under it.
    bool liveWhileUnchanged_ = false;
    mutable std::optional<uint64_t> liveAt_;
    std::weak_ptr<CRWDocument> document_;
    std::weak_ptr<CRWFieldsData> table_;
    // What document_ and table_ point at, read only while they have not expired.
    CRWDocument* documentAt_ = nullptr;
    CRWFieldsData* tableAt_ = nullptr;
    // Looked up once per binding; weak, so that a handle never keeps a removed part alive.
    std::weak_ptr<CRWLayout> layout_;
    std::weak_ptr<CRWSubsection> subsection_;
    // Where layout_ was found: for this binding, or for a row of the table named, the registry
    // then at the count of changes named.
    bool layoutOfBinding_ = false;
    const CRWFieldsData* layoutTable_ = nullptr;
    const CRWStorage* layoutRegistry_ = nullptr;
    uint64_t layoutChanges_ = 0;
};

}  // namespace rw
