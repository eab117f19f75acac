#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWFieldContainer.h"
#include "reportwriting/IZEPRWPropValues.h"
#include "reportwriting/IZEPRWSubsection.h"
#include "reportwriting/Variant.h"

namespace rw {

// The field properties the host reads and writes by name, as (type, name): each has a get
// `Name()` and a let `SetName(value)`. Sizes and places are inches, relative to the container.
#define RW_ZEPRW_FIELD_PROPERTIES(PAIR)                                                           \
    PAIR(int32_t, BackColor) PAIR(int32_t, BackStyle) PAIR(int32_t, Border3DEffect)              \
    PAIR(int32_t, Border3DWeight) PAIR(int32_t, BorderBottomColor) PAIR(int32_t, BorderBottomStyle) \
    PAIR(int32_t, BorderLeftColor) PAIR(int32_t, BorderLeftStyle) PAIR(int32_t, BorderRightColor) \
    PAIR(int32_t, BorderRightStyle) PAIR(int32_t, BorderTopColor) PAIR(int32_t, BorderTopStyle)   \
    PAIR(bool, DropShadow) PAIR(int32_t, DropShadowDepth) PAIR(int32_t, GradientColor)            \
    PAIR(int32_t, GradientVariant) PAIR(double, Height) PAIR(int32_t, HeightMode)                 \
    PAIR(double, Left) PAIR(int32_t, LightDirection) PAIR(std::string, Name) PAIR(int32_t, State) \
    PAIR(double, Top) PAIR(std::string, Tooltip) PAIR(bool, Visible) PAIR(double, Width)          \
    PAIR(int32_t, WidthMode) PAIR(int32_t, ZOrder)

// The field readings without a let, as (type, name).
#define RW_ZEPRW_FIELD_READINGS(GET)                                                              \
    GET(int32_t, Border3DColorBottom) GET(int32_t, Border3DColorLeft)                             \
    GET(int32_t, Border3DColorRight) GET(int32_t, Border3DColorTop) GET(std::string, COMKey)      \
    GET(std::string, ID) GET(bool, IsStackElement) GET(UnknownPtr, Thresholds)

// Any field as the host sees it, whatever its kind; the kind's own members are on the kind's
// interface (IZEPRWFieldLine, IZEPRWFieldShape, …), which Special answers.
//
// Every member raises a ComError when it fails: a value of the wrong type, a property-value list
// that the library's factory did not make (refused before anything changes), a field that has left
// the document, or a document that is gone (91). A refused change keeps the old value. The lets,
// here and on the kinds' interfaces, raise 5 for a text the document could not keep (one holding
// a NUL, bytes that are no UTF-8 of XML characters, a character cut short), a number that is not
// finite and a gradient variant outside 0-5.
//
// Some values are refused by rule without a word, the old value kept: a Name that is blank,
// longer than 250 characters or holding \ " [ or ] (the host hears that the name changed and
// reads the old one back), a negative HeightMode or WidthMode, and a ZOrder outside 1 to the
// number of fields in the field's container. Some are brought into range: Border3DWeight into
// 1-1584, DropShadowDepth into 1-20, LightDirection into 0-360, and a negative Height, Left, Top
// or Width to 0.
class IZEPRWField : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{80D6B3FC-38B8-4C61-B7E6-D5FA2BBE94AC}";

#define RW_ZEPRW_FIELD_PAIR(Type, Name) \
    virtual Type Name() = 0;            \
    virtual void Set##Name(Type value) = 0;
#define RW_ZEPRW_FIELD_GET(Type, Name) virtual Type Name() = 0;
    RW_ZEPRW_FIELD_PROPERTIES(RW_ZEPRW_FIELD_PAIR)
    RW_ZEPRW_FIELD_READINGS(RW_ZEPRW_FIELD_GET)
#undef RW_ZEPRW_FIELD_GET
#undef RW_ZEPRW_FIELD_PAIR

    // The field's place in its subsection: its own Left (Top) plus those of every container up
    // to the subsection.
    virtual double AbsoluteLeft() = 0;
    virtual double AbsoluteTop() = 0;
    // Z-order steps among the container's children.
    virtual void BringForward() = 0;
    virtual void BringToFront() = 0;
    virtual void SendBackward() = 0;
    virtual void SendToBack() = 0;
    // The list's changes in order as one undo step, captioned "Change Properties"
    // (ChangeProperties2: `caption`, or that text when it is empty). The first pair that fails
    // raises; the pairs before it stay applied.
    virtual void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) = 0;
    virtual void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                   const std::string& caption) = 0;
    // Sets one property by its id; one the field's kind does not have changes nothing.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value) = 0;
    // The subsection or panel that holds the field directly.
    virtual std::shared_ptr<IZEPRWFieldContainer> Container() = 0;
    // The kind's code: 1 grid/graph, 2 HTML, 3 image, 4 line, 5 panel, 6 panel stack, 7 selector,
    // 8 shape, 9 text.
    virtual int32_t FieldType() = 0;
    // Left and Top (Width and Height) as one undo step.
    virtual void Move(double left, double top) = 0;
    virtual void Resize(double width, double height) = 0;
    // The same object, to be asked for its kind's interface (IZEPRWFieldLine, …).
    virtual UnknownPtr Special() = 0;
    // The subsection above the field, however deeply nested.
    virtual std::shared_ptr<IZEPRWSubsection> Subsection() = 0;
};

}  // namespace rw
