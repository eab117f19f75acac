#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/IRWHostFaced.h"
#include "core/IRWObject.h"
#include "core/RWLifetime.h"
#include "fields/CRWField.h"
#include "fields/IRWField.h"
#include "fields/simple/RWFieldXMLLoad.h"

// The font, colour and alignment the kinds with a font keep in the record: (type, name, id).
#define RW_KIND_FONT_PROPERTIES(X)      \
    X(bool, FontBold, 34)               \
    X(int32_t, FontCharset, 35)         \
    X(bool, FontItalic, 36)             \
    X(std::string, FontName, 37)        \
    X(int32_t, FontSize, 38)            \
    X(bool, FontStrikethru, 39)         \
    X(bool, FontUnderline, 40)          \
    X(int32_t, ForeColor, 42)           \
    X(int32_t, HorizontalAlignment, 61)

namespace rw {

class CRWDocument;
class CRWFieldKindFace;
class CRWFieldsData;
class IRWFieldContainer;
class IZEPRWField;

// What every field kind has in common: its binding to one row of a record table and the members
// it forwards to the shared implementation. A kind adds its own properties, its case table for
// ChangeProperty, the values it reads when loading, and the few members it replaces.
//
// A handle whose table or document has gone raises 91 from every member; a let on a field that
// has left the document raises 5 and changes nothing.
class CRWFieldKind : public virtual IRWField,
                     public virtual IRWObject,
                     public IRWHostFaced,
                     public RWLifetime,
                     public std::enable_shared_from_this<CRWFieldKind> {
public:
    // Binds to `index` of `table` and switches the dependent-property rules on. Status 3 with
    // `errorInfo` when the document is not held by a shared pointer or the table is null.
    void Initialize(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table, int32_t index,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    // Points the handle at another row; the dependent-property rules stay as they are. A null
    // table is reported and leaves the binding as it was.
    void Reset(const std::shared_ptr<CRWFieldsData>& table, int32_t index);
    IRWField& AsIRWField() { return *this; }
    int32_t RowIndex() const { return rowIndex_; }
    // Appends the values the kind accepts for a property; nothing for a property without a list.
    virtual void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection);
    // The handle as the host sees it, with its kind's interface: the same face for as long as the
    // host keeps one. Raises 91 for a handle not held by a shared pointer.
    std::shared_ptr<IZEPRWField> Face();
    UnknownPtr HostFace() override;
    // Whether the handle's row is a field of its document: false once the field was removed or
    // its table or document is gone, so a kept face refuses instead of reading the old row.
    bool IsLive() const override;
    // The document the handle is bound to, as the host's faces hold it.
    const std::weak_ptr<CRWDocument>& DocumentLink() const { return document_; }
    // The field's place in its subsection. Raises 5 for a field that has left the registry.
    virtual void GetAbsolutePosition(double& left, double& top) { common_.GetAbsolutePosition(left, top); }
    // The subsection or panel holding the field; null (reported) when there is none.
    std::shared_ptr<IRWFieldContainer> Container() const { return common_.Container(); }

    // IRWObject
    std::string ID() override { return common_.ID(); }
    bool IsFieldContainer() override { return false; }
    RWObjectType ObjectType() override { return RWObjectType::Field; }

    // IRWField: the forwarders.
#define RW_KIND_GET(Type, Name) \
    Type Name() override { return common_.Name(); }
#define RW_KIND_PROPERTY(Type, Name) \
    RW_KIND_GET(Type, Name)          \
    void Set##Name(Type value) override { common_.Set##Name(value); }
    RW_KIND_PROPERTY(int32_t, BackColor)
    RW_KIND_PROPERTY(int32_t, BackStyle)
    RW_KIND_GET(int32_t, Border3DColorBottom)
    RW_KIND_GET(int32_t, Border3DColorLeft)
    RW_KIND_GET(int32_t, Border3DColorRight)
    RW_KIND_GET(int32_t, Border3DColorTop)
    RW_KIND_PROPERTY(int32_t, Border3DEffect)
    RW_KIND_PROPERTY(int32_t, Border3DWeight)
    RW_KIND_PROPERTY(int32_t, BorderBottomColor)
    RW_KIND_PROPERTY(int32_t, BorderBottomStyle)
    RW_KIND_PROPERTY(int32_t, BorderLeftColor)
    RW_KIND_PROPERTY(int32_t, BorderLeftStyle)
    RW_KIND_PROPERTY(int32_t, BorderRightColor)
    RW_KIND_PROPERTY(int32_t, BorderRightStyle)
    RW_KIND_PROPERTY(int32_t, BorderTopColor)
    RW_KIND_PROPERTY(int32_t, BorderTopStyle)
    RW_KIND_PROPERTY(bool, DropShadow)
    RW_KIND_PROPERTY(int32_t, DropShadowDepth)
    RW_KIND_PROPERTY(int32_t, GradientColor)
    RW_KIND_PROPERTY(int32_t, GradientVariant)
    RW_KIND_PROPERTY(double, Height)
    RW_KIND_PROPERTY(int32_t, HeightMode)
    RW_KIND_PROPERTY(double, Left)
    RW_KIND_PROPERTY(int32_t, LightDirection)
    RW_KIND_PROPERTY(double, Top)
    RW_KIND_PROPERTY(bool, Visible)
    RW_KIND_PROPERTY(double, Width)
    RW_KIND_PROPERTY(int32_t, WidthMode)
    RW_KIND_PROPERTY(int32_t, ZOrder)
    RW_KIND_PROPERTY(int32_t, State)
#undef RW_KIND_PROPERTY
#undef RW_KIND_GET
    std::string Name() override { return common_.Name(); }
    void SetName(const std::string& value) override { common_.SetName(value); }
    std::string Tooltip() override { return common_.Tooltip(); }
    void SetTooltip(const std::string& value) override { common_.SetTooltip(value); }
    std::string COMKey() override { return common_.COMKey(); }
    void SetCOMKey(const std::string& value) override { common_.SetCOMKey(value); }
    void BringForward() override { common_.BringForward(); }
    void BringToFront() override { common_.BringToFront(); }
    void SendBackward() override { common_.SendBackward(); }
    void SendToBack() override { common_.SendToBack(); }
    void Move(double left, double top) override { common_.Move(left, top); }
    void Resize(double width, double height) override { common_.Resize(width, height); }
    std::string ParentID() override { return common_.ParentID(); }
    bool PropagatePropertyChanges() override { return common_.PropagatePropertyChanges(); }
    void SetPropagatePropertyChanges(bool value) override { common_.SetPropagatePropertyChanges(value); }
    std::shared_ptr<CRWSubsection> Subsection() override { return common_.Subsection(); }
    bool Supports(int32_t propertyId) override { return common_.Supports(propertyId); }
    UnknownPtr Thresholds() override { return common_.Thresholds(); }
    bool IsStackElement() override { return false; }

    // Every pair in list order through ChangeProperty, in one undo group (an empty caption takes
    // the default one) closed on every path; the first failing pair stops the list with status 3,
    // the pairs before it staying applied.
    RWStatus ChangeProperties(CRWPropValues& values, const std::string& caption, ErrorInfoPtr& errorInfo) override;
    // An unsupported id changes nothing (status 1); a common id goes to the shared implementation,
    // any other to the kind's own lets. A value that does not convert, or a let that fails, gives
    // status 3 with nothing stored.
    RWStatus ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo) override;
    // The common part first, then the kind's own values, with the dependent-property rules off
    // throughout and back on at every way out. Status 3 with `errorInfo`; when the common part
    // fails the kind's values are not read.
    RWStatus LoadFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode,
                            ErrorInfoPtr& errorInfo) override;
    // The same frame for a field element under the masks; an element whose selected values do
    // not all read (a missing "eC" or "eS", a value that does not convert) gives status 3 with
    // nothing changed.
    RWStatus LoadFromXML(const XMLDOMElement& element, int32_t what, int32_t except,
                         ErrorInfoPtr& errorInfo) override;
    // What LoadFromXML would read of `element` for a field of this kind, read and checked as it
    // reads and checks it, nothing applied: one element loaded into many fields is read once.
    // Raises 5 for an element the kind cannot read, 13 or 6 for a value that does not convert.
    RWFieldXMLLoad ReadFromXML(const XMLDOMElement& element, int32_t what, int32_t except);
    // LoadFromXML of what ReadFromXML read; status 3, nothing changed, when it was read for
    // another kind.
    RWStatus LoadFromXML(const RWFieldXMLLoad& load, ErrorInfoPtr& errorInfo);
    // The whole field element of the row; status 3 with `errorInfo` at the first failing append.
    RWStatus SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) override;

protected:
    // A new host face of the handle; a kind with an interface of its own answers its own face.
    virtual std::shared_ptr<CRWFieldKindFace> MakeFace();
    // The class name the traces and error reports carry.
    virtual const char* ClassName() const = 0;
    // The kind's own let for `propertyId`, the value converted to the let's type (raises 13 or 6
    // when it does not convert); an id the kind does not list does nothing.
    virtual void ChangeKindProperty(int32_t propertyId, const Variant& value) = 0;
    // The kind's own values of a format and of a field element, through its own lets.
    virtual void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) = 0;
    virtual void LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) = 0;
    // The kind's own values of a field element under the masks, each converted to its let's type,
    // read before anything of the element is applied; the frame sets them through
    // ChangeKindProperty after the kind's LoadKindFromXML. A value that does not convert raises
    // (13 or 6), so a malformed element changes nothing. None by default.
    virtual std::vector<std::pair<int32_t, Variant>> ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                                     int32_t except);

    // The kind-let function: compares with `same` (null: exact), stores, logs and notifies.
    template <class T>
    bool ChangeOwn(int32_t propertyId, CRWField::Getter<T> get, CRWField::Setter<T> set, T value,
                   bool (*same)(T, T) = nullptr) {
        CRWField::Rule<T> rule;
        rule.same = same;
        return common_.Change(propertyId, get, set, value, rule);
    }
    // Raises 5 unless the field is a live field of its table.
    void RequireLive();
    // One undo record and one notification, for the lets that store themselves.
    void Record(int32_t propertyId, const Variant& oldValue, const Variant& newValue);
    void Announce(int32_t propertyId);
    // The hyperlink let of the kinds that carry links: stores the text and, in one undo group
    // captioned after the property, logs it and sets the link flag through `setIsHyperlink` to
    // whether the text is not empty; notifies after the group. Equal text does nothing.
    void ChangeHyperlink(const std::string& value, const std::function<void(bool)>& setIsHyperlink);
    // The hyperlink list: one undo record and the document marked changed, but no notification.
    void ChangeHyperlinks(const std::string& value);
    // The title bar's compound lets (grid/graph, panel stack), each one undo group captioned after
    // the property (CRWFieldKindTitleBar.cpp). The back colour runs even for the stored colour
    // while the title back style is 1, and turns the style to 0; a title gradient value selects
    // style 2 and does nothing when both are already so.
    void ChangeTitleBackColor(int32_t value);
    void ChangeTitleGradient(int32_t propertyId, CRWField::Getter<int32_t> get, CRWField::Setter<int32_t> set,
                             int32_t value);
    // The offer of the kinds shown in a box (text, HTML): the shared back styles, 0 and 2 for the
    // height mode, nothing for any other property.
    void QueryBoxValues(int32_t propertyId, std::vector<Variant>& collection);
    // Appends the values, as 32-bit integers, to an offered list.
    static void AddLongs(std::vector<Variant>& collection, std::initializer_list<int32_t> values);
    // The attribute of the field element's "eS", or `absent`; an element without "eS" gives
    // `absent` for every name.
    static Variant StyleAttribute(const XMLDOMElement& field, const char* name, const char* absent);
    // A line weight as stored in a field element: a number rounded half to even. Raises 13 for a
    // text that is no number and 6 for one out of range.
    static int32_t LoadedWeight(const Variant& value);
    // The handle itself; raises 91 for a handle not held by a shared pointer.
    std::shared_ptr<CRWFieldKind> Self();
    // The bound table; raises 91 once it has gone.
    CRWFieldsData& Table() const;
    CRWDocument& Document() const;
    CRWField& Common() { return common_; }

private:
    // Runs `body` with the dependent-property rules off, back on at every way out.
    template <class Body>
    void Quietly(Body&& body);
    // The kind's part of a field element's load, after the shared values: its own loader, then
    // its values converted before anything was applied.
    void LoadOwnXML(const XMLDOMElement& element, int32_t what, int32_t except,
                    const std::vector<std::pair<int32_t, Variant>>& values);

    std::weak_ptr<CRWDocument> document_;
    std::weak_ptr<CRWFieldsData> table_;
    std::weak_ptr<CRWFieldKindFace> face_;
    int32_t rowIndex_ = -1;
    CRWField common_;
};

}  // namespace rw
