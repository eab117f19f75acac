#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fields/RWFieldType.h"
#include "formatting/IRWBorders.h"
#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWPropValues;
class CRWStringConcatenator;
class CRWSubsection;
class IFormatObject;

// The members every field kind answers alike. A field taken from an iterator may be a handle that
// the iterator re-points at the next field of its kind; keep its ID, not the field, to come back
// to it. Each getter answers the value stored for the field; coordinates and sizes are inches,
// relative to the field's container. A property let compares, stores, keeps one undo record and
// sends one notification, and returns nothing; a failure inside it reaches the caller.
class IRWField : public virtual IRWBorders {
public:
    virtual int32_t BackColor() = 0;
    virtual void SetBackColor(int32_t value) = 0;
    virtual int32_t BackStyle() = 0;
    virtual void SetBackStyle(int32_t value) = 0;
    // The four colours derived from the back colour for a 3-D border; they have no let.
    virtual int32_t Border3DColorBottom() = 0;
    virtual int32_t Border3DColorLeft() = 0;
    virtual int32_t Border3DColorRight() = 0;
    virtual int32_t Border3DColorTop() = 0;
    virtual int32_t Border3DEffect() = 0;
    virtual void SetBorder3DEffect(int32_t value) = 0;
    virtual int32_t Border3DWeight() = 0;
    virtual void SetBorder3DWeight(int32_t value) = 0;
    virtual void SetBorderBottomColor(int32_t value) = 0;
    virtual void SetBorderBottomStyle(int32_t value) = 0;
    virtual void SetBorderLeftColor(int32_t value) = 0;
    virtual void SetBorderLeftStyle(int32_t value) = 0;
    virtual void SetBorderRightColor(int32_t value) = 0;
    virtual void SetBorderRightStyle(int32_t value) = 0;
    virtual void SetBorderTopColor(int32_t value) = 0;
    virtual void SetBorderTopStyle(int32_t value) = 0;

    // Z-order among the children of the field's parent in the registry, 1 the back.
    virtual void BringForward() = 0;
    virtual void BringToFront() = 0;
    virtual void SendBackward() = 0;
    virtual void SendToBack() = 0;
    virtual int32_t ZOrder() = 0;
    // Moves the field to that position; a failure is reported, not raised.
    virtual void SetZOrder(int32_t value) = 0;

    // Applies every (property, value) pair in list order inside one undo group (an empty caption
    // takes the default one); the first failing pair stops the list with status 3.
    virtual RWStatus ChangeProperties(CRWPropValues& values, const std::string& caption,
                                      ErrorInfoPtr& errorInfo) = 0;
    // Sets one property from a value of any type. A property the field does not support is
    // ignored with status 1; a value that does not convert gives 3.
    virtual RWStatus ChangeProperty(int32_t propertyId, const Variant& value, ErrorInfoPtr& errorInfo) = 0;

    // The key of the field's node in the server definition; empty until the field is there. The
    // let keeps no undo record and sends no notification.
    virtual std::string COMKey() = 0;
    virtual void SetCOMKey(const std::string& value) = 0;
    virtual bool DropShadow() = 0;
    virtual void SetDropShadow(bool value) = 0;
    virtual int32_t DropShadowDepth() = 0;
    virtual void SetDropShadowDepth(int32_t value) = 0;
    virtual RWFieldType FieldType() = 0;
    virtual int32_t GradientColor() = 0;
    virtual void SetGradientColor(int32_t value) = 0;
    virtual int32_t GradientVariant() = 0;
    virtual void SetGradientVariant(int32_t value) = 0;
    virtual double Height() = 0;
    virtual void SetHeight(double value) = 0;
    virtual int32_t HeightMode() = 0;
    virtual void SetHeightMode(int32_t value) = 0;
    virtual std::string ID() = 0;
    // True only for a panel of a panel stack.
    virtual bool IsStackElement() = 0;
    virtual double Left() = 0;
    virtual void SetLeft(double value) = 0;
    virtual int32_t LightDirection() = 0;
    virtual void SetLightDirection(int32_t value) = 0;
    // Sets Left and Top as one undo step.
    virtual void Move(double left, double top) = 0;
    // Reads the field from a server format object: mode 0 identity, position, size and
    // formatting, 1 size and formatting, any other formatting only. Status 3 with `errorInfo`.
    virtual RWStatus LoadFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode,
                                    ErrorInfoPtr& errorInfo) = 0;
    // Reads the attribute groups set in `what` and not in `except` from the field's element
    // (-1 reads everything). Status 3 with `errorInfo`.
    virtual RWStatus LoadFromXML(const XMLDOMElement& element, int32_t what, int32_t except,
                                 ErrorInfoPtr& errorInfo) = 0;
    virtual std::string Name() = 0;
    virtual void SetName(const std::string& value) = 0;
    // The ID of the collection node that holds the field.
    virtual std::string ParentID() = 0;
    // While false, the setters apply no dependent-property rule.
    virtual bool PropagatePropertyChanges() = 0;
    virtual void SetPropagatePropertyChanges(bool value) = 0;
    // Sets Width and Height as one undo step.
    virtual void Resize(double width, double height) = 0;
    // Appends the field's element; status 3 with `errorInfo` at the first failing append.
    virtual RWStatus SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo) = 0;
    // The selection state, 1 selected; the let keeps no undo record and sends no notification.
    virtual int32_t State() = 0;
    virtual void SetState(int32_t value) = 0;
    // The subsection that holds the field, however deeply nested; null when there is none.
    virtual std::shared_ptr<CRWSubsection> Subsection() = 0;
    // Whether the property applies to this field; false for an id the catalogue does not know.
    virtual bool Supports(int32_t propertyId) = 0;
    // The conditional formatting of the field's node in the server definition; null for kinds
    // without it.
    virtual UnknownPtr Thresholds() = 0;
    virtual std::string Tooltip() = 0;
    virtual void SetTooltip(const std::string& value) = 0;
    virtual double Top() = 0;
    virtual void SetTop(double value) = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool value) = 0;
    virtual double Width() = 0;
    virtual void SetWidth(double value) = 0;
    virtual int32_t WidthMode() = 0;
    virtual void SetWidthMode(int32_t value) = 0;
};

}  // namespace rw
