#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

class IZEPRWPropValues;

// A layout's settings the host reads and writes one by one, as (type, name) pairs: each has a
// get `Name()` and a let `SetName(value)`. A save never writes TabBackcolor, TabBackstyle,
// UseMasterPageHeaderFooter and Width, nor, in a document read as one layout, Name: they are kept
// in memory only (below).
#define RW_ZEPRW_LAYOUT_PROPERTIES(PAIR)                                                          \
    PAIR(int32_t, BackColor) PAIR(int32_t, BorderBottomColor) PAIR(int32_t, BorderBottomStyle)    \
    PAIR(int32_t, BorderLeftColor) PAIR(int32_t, BorderLeftStyle) PAIR(int32_t, BorderRightColor) \
    PAIR(int32_t, BorderRightStyle) PAIR(int32_t, BorderTopColor) PAIR(int32_t, BorderTopStyle)   \
    PAIR(double, MarginBottom) PAIR(double, MarginLeft) PAIR(double, MarginRight)                 \
    PAIR(double, MarginTop) PAIR(std::string, Name) PAIR(int32_t, Orientation)                    \
    PAIR(double, PageHeight) PAIR(double, PageWidth) PAIR(int32_t, PaperType)                     \
    PAIR(bool, ScalePageHeaderFooter) PAIR(int32_t, ScalePagesTall) PAIR(int32_t, ScalePagesWide) \
    PAIR(double, ScalePercentage) PAIR(int32_t, Scaling) PAIR(int32_t, SectionHorizontalOverflow) \
    PAIR(int32_t, TabBackcolor) PAIR(int32_t, TabBackstyle) PAIR(bool, UseMasterPageHeaderFooter) \
    PAIR(double, Width) PAIR(double, ZoomFactor)

// A layout's page setup and formatting as the host sees them (the layout's Properties). A change
// made here is compared, notified and logged for undo exactly as one the library makes itself.
//
// What a save never writes. The document's Save (IZEPRWDocument) writes a layout's page setup,
// borders, background, zoom and name, and a Load reads them back, but for these, which are kept in
// memory only: the tab colour and style (TabBackcolor, TabBackstyle; white and 1 after a load),
// whether the layout shows the document's page header and footer (UseMasterPageHeaderFooter;
// True after a load) and the design width (Width, which a load works out afresh: the whole
// number of printable widths that covers the width the layout's content needs). The name of the
// one layout of a document read as one (a document never given a second layout) is not written
// either: a load names it as the document's content root is named, or by default. They hold
// while the document is open, saved or not. The document's XML carries them: the document's
// SaveToXML writes them as attributes of the layout's "eP" element ("aTBC", "aTBS", "aUMP", "aW",
// "aN"; one that holds the attribute's default is left out). The library reads none of them back
// (the document's LoadFromXML reads nothing), so a host that keeps them across a reload keeps
// them itself, from these getters or that XML, and sets them again after the Load.
//
// Every member raises a ComError on failure, 91 once the layout is gone. A let raises 5, nothing
// changed, for a text the document could not keep (one holding a NUL, bytes that are no UTF-8 of
// XML characters, a character cut short) and a number that is not finite. Three lets refuse
// otherwise, the old value kept: an empty Name keeps the name without a word (a layout without
// one is given a default name), and a failure of a Name past that check is reported to the error
// reporter, not raised; a ZoomFactor outside 0.25-4.0 is ignored without a word; and
// UseMasterPageHeaderFooter, which does nothing in a document of one layout, reports a layout
// whose lists could not be rebuilt with the new value to the error reporter and raises nothing.
class IZEPRWLayoutProperties : public virtual IUnknown {
public:
#define RW_ZEPRW_LAYOUT_PROPERTY_PAIR(Type, Name) \
    virtual Type Name() = 0;                      \
    virtual void Set##Name(Type value) = 0;
    RW_ZEPRW_LAYOUT_PROPERTIES(RW_ZEPRW_LAYOUT_PROPERTY_PAIR)
#undef RW_ZEPRW_LAYOUT_PROPERTY_PAIR

    // How many printable page widths the layout's fields need, at least 1.
    virtual int32_t MinHorizontalPages() = 0;
    // The width of a page that fields may fill, in inches.
    virtual double PrintableWidth() = 0;
    // Sets one property by its id; an id the layout does not handle changes nothing. A value
    // that does not convert to the property's type raises, and nothing is stored.
    virtual void ChangeProperty(int32_t propertyId, const Variant& value) = 0;
    // Applies the pairs in order as one undo step captioned "Format Layout" (ChangeProperties2:
    // `caption`, or that text when it is empty). The first pair that fails raises; the pairs
    // before it stay applied. A list that the library's factory did not make raises before any
    // change.
    virtual void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) = 0;
    virtual void ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                   const std::string& caption) = 0;
};

}  // namespace rw
