/*
 * Keeps a line's length in the row's width or height, chosen by the orientation read afresh at
 * each call. The length and mode lets meet in ChangeAlong, while the width, height and resize lets
 * lead back to SetLineLength for the extent that runs along the line. Edits by property id and the
 * loaders use these same lets. A length therefore lands on the axis that is current when it is
 * set, and setting the orientation first matters.
 */
#include "fields/simple/CRWFieldLine.h"

#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldLineFace.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

enum : int32_t {
    kLineLength = 73,
    kLineLengthMode = 74,
    kLineOrientation = 75,
    kLineStyle = 76,
};
constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;
constexpr int32_t kFormatting = 4;
constexpr int32_t kEverything = -1;

}  // namespace

int32_t CRWFieldLine::LineOrientation() { return Table().LineOrientation(RowIndex()); }
void CRWFieldLine::SetLineOrientation(int32_t value) {
    ChangeOwn(kLineOrientation, &CRWFieldsData::LineOrientation, &CRWFieldsData::SetLineOrientation, value);
}

double CRWFieldLine::LineLength() {
    switch (LineOrientation()) {
        case kHorizontal: return Table().Width(RowIndex());
        case kVertical: return Table().Height(RowIndex());
        default: return 0.0;
    }
}
void CRWFieldLine::SetLineLength(double value) {
    // Zero passes, so a line can be shrunk to nothing.
    if (value < 0.0) return;
    ChangeAlong(kLineLength, &CRWFieldsData::Width, &CRWFieldsData::SetWidth, &CRWFieldsData::Height,
                &CRWFieldsData::SetHeight, value);
}

int32_t CRWFieldLine::LineLengthMode() {
    switch (LineOrientation()) {
        case kHorizontal: return Table().WidthMode(RowIndex());
        case kVertical: return Table().HeightMode(RowIndex());
        default: return 0;
    }
}
void CRWFieldLine::SetLineLengthMode(int32_t value) {
    ChangeAlong(kLineLengthMode, &CRWFieldsData::WidthMode, &CRWFieldsData::SetWidthMode,
                &CRWFieldsData::HeightMode, &CRWFieldsData::SetHeightMode, value);
}

template <class T>
void CRWFieldLine::ChangeAlong(int32_t propertyId, CRWField::Getter<T> widthGet, CRWField::Setter<T> widthSet,
                               CRWField::Getter<T> heightGet, CRWField::Setter<T> heightSet, T value) {
    switch (LineOrientation()) {
        // The change is made under the length's or the mode's own id, not under the id of the
        // width or height that holds it.
        case kHorizontal: ChangeOwn(propertyId, widthGet, widthSet, value); break;
        case kVertical: ChangeOwn(propertyId, heightGet, heightSet, value); break;
        default: break;
    }
}

void CRWFieldLine::SetExtent(double value, int32_t along, void (CRWField::*shared)(double)) {
    // With the rules on, a horizontal line given width 3 gets length 3, and given height 3 gets
    // height 0. Zero skips both branches and goes straight to the shared let. With the rules off
    // every value does, negative ones included.
    if (PropagatePropertyChanges() && value > 0.0) {
        const int32_t orientation = LineOrientation();
        if (orientation == along) {
            // The shared let below still runs afterwards with the same value.
            SetLineLength(value);
        } else if (orientation == kHorizontal || orientation == kVertical) {
            value = 0.0;
        }
    } else if (PropagatePropertyChanges() && value < 0.0) {
        return;
    }
    (Common().*shared)(value);
}

void CRWFieldLine::SetHeight(double value) { SetExtent(value, kVertical, &CRWField::SetHeight); }
void CRWFieldLine::SetWidth(double value) { SetExtent(value, kHorizontal, &CRWField::SetWidth); }

void CRWFieldLine::Resize(double width, double height) {
    switch (LineOrientation()) {
        // The extent across the line is dropped: 4 by 2 on a horizontal line sets length 4 and
        // leaves the height alone.
        case kHorizontal: SetLineLength(width); break;
        case kVertical: SetLineLength(height); break;
        default: break;
    }
}

void CRWFieldLine::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    if (propertyId == kLineStyle) {
        AddLongs(collection, {1, 2, 3, 4});
    } else {
        CRWFieldOutlined::QuerySupportedValues(propertyId, collection);
    }
}

void CRWFieldLine::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
        case kLineLength: SetLineLength(value.ToDouble()); break;
        case kLineLengthMode: SetLineLengthMode(value.ToLong()); break;
        case kLineOrientation: SetLineOrientation(value.ToLong()); break;
        default: CRWFieldOutlined::ChangeKindProperty(propertyId, value); break;
    }
}

void CRWFieldLine::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    const auto set = RWGetPropertySet(format, "FormattingLine");
    Variant value;
    // The orientation is read in modes 0 and 1 only, the colour, style and weight in every mode.
    if ((mode == 0 || mode == 1) && RWGetPropertyValue(set, "LineOrientation", value)) {
        SetLineOrientation(value.ToLong());
    }
    LoadLineFormat(set);
}

void CRWFieldLine::LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) {
    // The value -1 has all bits set, so it asks for the formatting too. With what -1 and except 4
    // the line format is skipped but the orientation is still loaded; with what 4 and except 0 it
    // is the other way round.
    const bool formatting = (what & kFormatting) != 0 && (except & kFormatting) == 0;
    if (!formatting && what != kEverything) return;
    if (formatting) LoadLineXML(element);
    if (what == kEverything) SetLineOrientation(StyleAttribute(element, "aLO", "0").ToLong());
}

std::shared_ptr<CRWFieldKindFace> CRWFieldLine::MakeFace() {
    return std::make_shared<CRWFieldLineFace>(std::static_pointer_cast<CRWFieldLine>(Self()));
}

}  // namespace rw
