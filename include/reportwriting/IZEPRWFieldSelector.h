#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "reportwriting/IZEPRWSelectorItem.h"
#include "reportwriting/IZEPRWSelectorTargets.h"
#include "reportwriting/ZEPRWFontMembers.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A selector's own properties as the host sees them. They apply without asking whether the
// property is offered. Every member raises a ComError on failure (13 for a value that does not
// convert, 457 for a target ID given twice; 5, the old value kept, for a text the document could
// not keep and a flash style that no selector widget of the document has).
class IZEPRWFieldSelector : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{2C7E5B14-93A8-4D6F-B1E2-5A0C8F3D7E96}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
#define RW_ZEPRW_SELECTOR_MEMBER(Type, Argument, Name) \
    virtual Type Name() = 0;                           \
    virtual void Set##Name(Argument value) = 0;
    RW_ZEPRW_FONT_MEMBERS(RW_ZEPRW_SELECTOR_MEMBER)
    // The grid/graphs and panel stacks of the selector's layout, the candidates for its targets.
    virtual std::shared_ptr<IZEPRWFieldsCollection> GetDomain() = 0;
// The members after GetDomain up to SelectorItem, then up to SelectorSource, in slot order:
// (type, let argument, name).
#define RW_ZEPRW_SELECTOR_FIRST(X)                         \
    X(int32_t, int32_t, HorizontalAlignment)               \
    X(int32_t, int32_t, SelectorActionType)                \
    X(std::string, const std::string&, SelectorAliasForAll) \
    X(int32_t, int32_t, SelectorDHTMLStyle)                \
    X(int32_t, int32_t, SelectorFlashStyle)                \
    X(bool, bool, SelectorHoverAction)
#define RW_ZEPRW_SELECTOR_SECOND(X)            \
    X(int32_t, int32_t, SelectorItemSpacing)   \
    X(bool, bool, SelectorItemWidthMode)       \
    X(bool, bool, SelectorMultiselect)         \
    X(int32_t, int32_t, SelectorOrientation)   \
    X(bool, bool, SelectorShowOptionAll)
#define RW_ZEPRW_SELECTOR_LAST(X)                 \
    X(bool, bool, SelectorUseDesiredElement)      \
    X(int32_t, int32_t, VerticalAlignment)        \
    X(int32_t, int32_t, WidgetID)                 \
    X(int32_t, int32_t, WidgetNonFlashRendering)
    RW_ZEPRW_SELECTOR_FIRST(RW_ZEPRW_SELECTOR_MEMBER)
    // The selector's item at a 0-based position; the library gives selectors none, so null.
    virtual std::shared_ptr<IZEPRWSelectorItem> SelectorItem(int32_t index) = 0;
    RW_ZEPRW_SELECTOR_SECOND(RW_ZEPRW_SELECTOR_MEMBER)
    // The source unit; null for none. The let takes the object's ID as SelectorSourceID (null:
    // "").
    virtual std::shared_ptr<IServerObject> SelectorSource() = 0;
    virtual void SetSelectorSource(const std::shared_ptr<IServerObject>& value) = 0;
    RW_ZEPRW_SELECTOR_MEMBER(std::string, const std::string&, SelectorSourceID)
    virtual std::shared_ptr<IZEPRWSelectorTargets> SelectorTargets() = 0;
    RW_ZEPRW_SELECTOR_LAST(RW_ZEPRW_SELECTOR_MEMBER)
#undef RW_ZEPRW_SELECTOR_MEMBER
};

}  // namespace rw
