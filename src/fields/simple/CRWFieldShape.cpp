#include "fields/simple/CRWFieldShape.h"

#include <algorithm>

#include "fields/CRWFieldsData.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

enum : int32_t {
    kBackStyle = 3,
    kFirst3D = 5,
    kLast3D = 10,
    kHeightMode = 58,
    kLineColor = 72,
    kLineStyle = 76,
    kLineWeight = 77,
    kRadius = 113,
    kTopOnly = 115,
    kWidthMode = 215,
};
constexpr int32_t kTransparent = 1;
constexpr int32_t kFormatting = 4;

// The border style each line style is drawn as; any other line style as 0.
constexpr int32_t kBorderStyles[] = {0, 1, 3, 4, 6};

int32_t ClampRadius(int32_t value) { return std::clamp(value, 1, 20); }

}  // namespace

int32_t CRWFieldShape::LineColor() { return Table().LineColor(RowIndex()); }
void CRWFieldShape::SetLineColor(int32_t value) {
    ChangeOwn(kLineColor, &CRWFieldsData::LineColor, &CRWFieldsData::SetLineColor, value);
}
int32_t CRWFieldShape::LineStyle() { return Table().LineStyle(RowIndex()); }
void CRWFieldShape::SetLineStyle(int32_t value) {
    ChangeOwn(kLineStyle, &CRWFieldsData::LineStyle, &CRWFieldsData::SetLineStyle, value);
}
int32_t CRWFieldShape::LineWeight() { return Table().LineWeight(RowIndex()); }
void CRWFieldShape::SetLineWeight(int32_t value) {
    if (value < 1) return;
    ChangeOwn(kLineWeight, &CRWFieldsData::LineWeight, &CRWFieldsData::SetLineWeight, value);
}
int32_t CRWFieldShape::RoundedCornerRadius() { return Table().RoundedCornerRadius(RowIndex()); }
void CRWFieldShape::SetRoundedCornerRadius(int32_t value) {
    CRWField::Rule<int32_t> rule;
    rule.adjust = ClampRadius;
    Common().Change(kRadius, &CRWFieldsData::RoundedCornerRadius, &CRWFieldsData::SetRoundedCornerRadius, value,
                    rule);
}
bool CRWFieldShape::RoundedCorners() { return Table().RoundedCorners(RowIndex()); }
void CRWFieldShape::SetRoundedCorners(bool value) {
    if (RoundedCorners() != value) Table().SetRoundedCorners(RowIndex(), value);
}
bool CRWFieldShape::RoundedCornersOnTopOnly() { return Table().RoundedCornersOnTopOnly(RowIndex()); }
void CRWFieldShape::SetRoundedCornersOnTopOnly(bool value) {
    ChangeOwn(kTopOnly, &CRWFieldsData::RoundedCornersOnTopOnly, &CRWFieldsData::SetRoundedCornersOnTopOnly, value);
}

void CRWFieldShape::SetBackStyle(int32_t value) {
    if (value == kTransparent && RoundedCorners()) return;
    CRWFieldKind::SetBackStyle(value);
}

int32_t CRWFieldShape::BorderStyle() {
    const int32_t style = LineStyle();
    return style >= 0 && style < static_cast<int32_t>(std::size(kBorderStyles)) ? kBorderStyles[style] : 0;
}

bool CRWFieldShape::Supports(int32_t propertyId) {
    if (propertyId >= kFirst3D && propertyId <= kLast3D && RoundedCorners()) return false;
    if ((propertyId == kRadius || propertyId == kTopOnly) && !RoundedCorners()) return false;
    return CRWFieldKind::Supports(propertyId);
}

void CRWFieldShape::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    switch (propertyId) {
        case kBackStyle:
            if (RoundedCorners()) {
                AddLongs(collection, {0, 2});
            } else {
                CRWFieldKind::QuerySupportedValues(propertyId, collection);
            }
            break;
        case kHeightMode:
        case kWidthMode: AddLongs(collection, {0, 1}); break;
        case kLineStyle:
            AddLongs(collection, {0, 1});
            if (!RoundedCorners()) AddLongs(collection, {2, 3, 4});
            break;
        default: break;
    }
}

// Never the rounded corners themselves: an edit cannot change them.
void CRWFieldShape::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
        case kLineColor: SetLineColor(value.ToLong()); break;
        case kLineStyle: SetLineStyle(value.ToLong()); break;
        case kLineWeight: SetLineWeight(value.ToLong()); break;
        case kRadius: SetRoundedCornerRadius(value.ToLong()); break;
        case kTopOnly: SetRoundedCornersOnTopOnly(value.ToBool()); break;
        default: break;
    }
}

void CRWFieldShape::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    const auto appearance = RWGetPropertySet(format, "FormattingAppearance");
    Variant value;
    if ((mode == 0 || mode == 2) && RWGetPropertyValue(appearance, "HasRoundedCorners", value)) {
        SetRoundedCorners(value.ToBool());
    }
    if (RWGetPropertyValue(appearance, "TopLeftCornerRadius", value)) SetRoundedCornerRadius(value.ToLong());
    if (RWGetPropertyValue(appearance, "BottomLeftCornerRadius", value)) {
        SetRoundedCornersOnTopOnly(value.ToLong() == 0);
    }
    const auto line = RWGetPropertySet(format, "FormattingLine");
    if (RWGetPropertyValue(line, "LineColor", value)) SetLineColor(value.ToLong());
    if (RWGetPropertyValue(line, "LineStyle", value)) SetLineStyle(value.ToLong());
    if (RWGetPropertyValue(line, "LineWeight", value)) SetLineWeight(value.ToLong());
}

void CRWFieldShape::LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) {
    if ((what & kFormatting) == 0 || (except & kFormatting) != 0) return;
    const auto read = [&](const char* name, const char* absent) { return StyleAttribute(element, name, absent); };
    SetLineColor(read("aLC", "0").ToLong());
    SetLineStyle(read("aLS", "1").ToLong());
    SetLineWeight(LoadedWeight(read("aLW", "1")));
    SetRoundedCornerRadius(read("aRCR", "5").ToLong());
    SetRoundedCorners(read("aRC", "False").ToBool());
    SetRoundedCornersOnTopOnly(read("aRCOTO", "False").ToBool());
}

}  // namespace rw
