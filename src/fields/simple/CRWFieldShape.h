#pragma once

#include <cstdint>

#include "fields/simple/CRWFieldOutlined.h"

namespace rw {

// A rectangle, with square or rounded corners, outlined by its line. Whether the corners are
// rounded is set when the shape is made or loaded, never by an edit. Refused values (a weight
// below 1, back style 1 on rounded corners) are dropped without a report.
class CRWFieldShape : public CRWFieldOutlined {
public:
    // Below 1 ignored.
    void SetLineWeight(int32_t value) override;
    int32_t RoundedCornerRadius();
    // Brought into 1..20 after the comparison, so 25 on 20 still logs 20 > 20.
    void SetRoundedCornerRadius(int32_t value);
    bool RoundedCorners();
    // Stored without an undo record or a notification; only the loaders call it.
    void SetRoundedCorners(bool value);
    bool RoundedCornersOnTopOnly();
    void SetRoundedCornersOnTopOnly(bool value);

    RWFieldType FieldType() override { return RWFieldType::Shape; }
    // Style 1 is refused while the corners are rounded.
    void SetBackStyle(int32_t value) override;
    // The outline is the border: every colour is the line's, every style its line style mapped.
    int32_t BorderBottomColor() override { return LineColor(); }
    int32_t BorderLeftColor() override { return LineColor(); }
    int32_t BorderRightColor() override { return LineColor(); }
    int32_t BorderTopColor() override { return LineColor(); }
    int32_t BorderBottomStyle() override { return BorderStyle(); }
    int32_t BorderLeftStyle() override { return BorderStyle(); }
    int32_t BorderRightStyle() override { return BorderStyle(); }
    int32_t BorderTopStyle() override { return BorderStyle(); }
    // The 3-D border only with square corners, radius and top-only only with rounded ones.
    bool Supports(int32_t propertyId) override;
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldShape"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) override;

private:
    int32_t BorderStyle();
};

}  // namespace rw
