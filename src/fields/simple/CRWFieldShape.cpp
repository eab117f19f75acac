/*
 * Stores a rectangle's outline and corners, and lets the rounded-corner flag decide which values
 * are accepted, offered and supported. The flag blocks back style 1, hides the 3-D border
 * properties and opens the radius and top-only ones. The borders are not stored separately but
 * worked out from the line's colour and style. Both loaders write through the same lets as edits,
 * apart from the flag, which goes straight to the table.
 */
#include "fields/simple/CRWFieldShape.h"

#include <algorithm>

#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldShapeFace.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

enum : int32_t {
    kBackStyle = 3,
    kFirst3D = 5,
    kLast3D = 10,
    kLineStyle = 76,
    kRadius = 113,
    kTopOnly = 115,
};
constexpr int32_t kTransparent = 1;
constexpr int32_t kFormatting = 4;

// The border style each line style is drawn as; any other line style as 0.
constexpr int32_t kBorderStyles[] = {0, 1, 3, 4, 6};

// Out-of-range values go to the nearer end: 0 becomes 1 and 25 becomes 20.
int32_t ClampRadius(int32_t value) { return std::clamp(value, 1, 20); }

}  // namespace

void CRWFieldShape::SetLineWeight(int32_t value) {
    // The refusal also covers loading, so a format with weight 0 leaves the row's weight as it
    // was.
    if (value < 1) return;
    CRWFieldOutlined::SetLineWeight(value);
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
    // Written directly to the table rather than through ChangeOwn, which is why no undo step can
    // bring the old flag back.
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
    // Line style 2 gives border style 3 and line style 4 gives 6. The bounds test keeps a stored
    // style such as -1 or 5 from indexing outside the array; both give 0.
    return style >= 0 && style < static_cast<int32_t>(std::size(kBorderStyles)) ? kBorderStyles[style] : 0;
}

bool CRWFieldShape::Supports(int32_t propertyId) {
    // These two tests only take support away; whatever passes them is still subject to the shared
    // rule.
    if (propertyId >= kFirst3D && propertyId <= kLast3D && RoundedCorners()) return false;
    if ((propertyId == kRadius || propertyId == kTopOnly) && !RoundedCorners()) return false;
    return CRWFieldKind::Supports(propertyId);
}

void CRWFieldShape::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    // Leaves out style 1, matching what SetBackStyle refuses. With square corners the id falls
    // through to the shared list.
    if (propertyId == kBackStyle && RoundedCorners()) {
        AddLongs(collection, {0, 2});
    } else if (propertyId == kLineStyle) {
        // Rounded corners are offered styles 0 and 1 only, square ones 0 to 4.
        AddLongs(collection, {0, 1});
        if (!RoundedCorners()) AddLongs(collection, {2, 3, 4});
    } else {
        CRWFieldOutlined::QuerySupportedValues(propertyId, collection);
    }
}

// Never the rounded corners themselves: an edit cannot change them.
void CRWFieldShape::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
        case kRadius: SetRoundedCornerRadius(value.ToLong()); break;
        case kTopOnly: SetRoundedCornersOnTopOnly(value.ToBool()); break;
        default: CRWFieldOutlined::ChangeKindProperty(propertyId, value); break;
    }
}

void CRWFieldShape::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    const auto appearance = RWGetPropertySet(format, "FormattingAppearance");
    Variant value;
    // Only modes 0 and 2 may change the flag; the radius, the top-only setting and the line are
    // taken in every mode.
    if ((mode == 0 || mode == 2) && RWGetPropertyValue(appearance, "HasRoundedCorners", value)) {
        SetRoundedCorners(value.ToBool());
    }
    if (RWGetPropertyValue(appearance, "TopLeftCornerRadius", value)) SetRoundedCornerRadius(value.ToLong());
    // Top-only is inferred from the bottom corner: radius 0 there means true, radius 5 means
    // false, and a missing value leaves the setting alone.
    if (RWGetPropertyValue(appearance, "BottomLeftCornerRadius", value)) {
        SetRoundedCornersOnTopOnly(value.ToLong() == 0);
    }
    LoadLineFormat(RWGetPropertySet(format, "FormattingLine"));
}

void CRWFieldShape::LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) {
    // A request for everything, -1, contains the formatting bit and passes; an except value with
    // that bit stops the whole load.
    if ((what & kFormatting) == 0 || (except & kFormatting) != 0) return;
    LoadLineXML(element);
    SetRoundedCornerRadius(StyleAttribute(element, "aRCR", "5").ToLong());
    SetRoundedCorners(StyleAttribute(element, "aRC", "False").ToBool());
    SetRoundedCornersOnTopOnly(StyleAttribute(element, "aRCOTO", "False").ToBool());
}

std::shared_ptr<CRWFieldKindFace> CRWFieldShape::MakeFace() {
    return std::make_shared<CRWFieldShapeFace>(std::static_pointer_cast<CRWFieldShape>(Self()));
}

}  // namespace rw
