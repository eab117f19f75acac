#include "fields/simple/CRWFieldLine.h"

#include "fields/CRWFieldsData.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

enum : int32_t {
    kBackStyle = 3,
    kHeightMode = 58,
    kLineColor = 72,
    kLineLength = 73,
    kLineLengthMode = 74,
    kLineOrientation = 75,
    kLineStyle = 76,
    kLineWeight = 77,
    kWidthMode = 215,
};
constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;
constexpr int32_t kFormatting = 4;
constexpr int32_t kEverything = -1;

}  // namespace

int32_t CRWFieldLine::LineColor() { return Table().LineColor(RowIndex()); }
void CRWFieldLine::SetLineColor(int32_t value) {
    ChangeOwn(kLineColor, &CRWFieldsData::LineColor, &CRWFieldsData::SetLineColor, value);
}
int32_t CRWFieldLine::LineStyle() { return Table().LineStyle(RowIndex()); }
void CRWFieldLine::SetLineStyle(int32_t value) {
    ChangeOwn(kLineStyle, &CRWFieldsData::LineStyle, &CRWFieldsData::SetLineStyle, value);
}
int32_t CRWFieldLine::LineWeight() { return Table().LineWeight(RowIndex()); }
void CRWFieldLine::SetLineWeight(int32_t value) {
    ChangeOwn(kLineWeight, &CRWFieldsData::LineWeight, &CRWFieldsData::SetLineWeight, value);
}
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
        case kHorizontal: ChangeOwn(propertyId, widthGet, widthSet, value); break;
        case kVertical: ChangeOwn(propertyId, heightGet, heightSet, value); break;
        default: break;
    }
}

void CRWFieldLine::SetExtent(double value, int32_t along, void (CRWField::*shared)(double)) {
    if (PropagatePropertyChanges() && value > 0.0) {
        const int32_t orientation = LineOrientation();
        if (orientation == along) {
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
        case kHorizontal: SetLineLength(width); break;
        case kVertical: SetLineLength(height); break;
        default: break;
    }
}

void CRWFieldLine::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    switch (propertyId) {
        case kBackStyle: CRWFieldKind::QuerySupportedValues(propertyId, collection); break;
        case kHeightMode:
        case kWidthMode: AddLongs(collection, {0, 1}); break;
        case kLineStyle: AddLongs(collection, {1, 2, 3, 4}); break;
        default: break;
    }
}

void CRWFieldLine::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
        case kLineColor: SetLineColor(value.ToLong()); break;
        case kLineLength: SetLineLength(value.ToDouble()); break;
        case kLineLengthMode: SetLineLengthMode(value.ToLong()); break;
        case kLineOrientation: SetLineOrientation(value.ToLong()); break;
        case kLineStyle: SetLineStyle(value.ToLong()); break;
        case kLineWeight: SetLineWeight(value.ToLong()); break;
        default: break;
    }
}

void CRWFieldLine::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    const auto set = RWGetPropertySet(format, "FormattingLine");
    Variant value;
    if ((mode == 0 || mode == 1) && RWGetPropertyValue(set, "LineOrientation", value)) {
        SetLineOrientation(value.ToLong());
    }
    if (RWGetPropertyValue(set, "LineColor", value)) SetLineColor(value.ToLong());
    if (RWGetPropertyValue(set, "LineStyle", value)) SetLineStyle(value.ToLong());
    if (RWGetPropertyValue(set, "LineWeight", value)) SetLineWeight(value.ToLong());
}

void CRWFieldLine::LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) {
    const bool formatting = (what & kFormatting) != 0 && (except & kFormatting) == 0;
    if (!formatting && what != kEverything) return;
    const auto read = [&](const char* name, const char* absent) { return StyleAttribute(element, name, absent); };
    if (formatting) {
        SetLineColor(read("aLC", "0").ToLong());
        SetLineStyle(read("aLS", "1").ToLong());
        SetLineWeight(LoadedWeight(read("aLW", "1")));
    }
    if (what == kEverything) SetLineOrientation(read("aLO", "0").ToLong());
}

}  // namespace rw
