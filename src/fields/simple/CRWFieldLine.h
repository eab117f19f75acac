#pragma once

#include <cstdint>

#include "fields/simple/CRWFieldOutlined.h"

namespace rw {

// A straight horizontal (orientation 0) or vertical (1) line: its length is its width or its
// height, the other extent staying 0 while the dependent-property rules are on. Its lets check no
// range, except that a negative length is ignored. An orientation other than 0 and 1 is stored as
// given; the length and its mode then read 0 and their lets store nothing.
class CRWFieldLine : public CRWFieldOutlined {
public:
    // Inches.
    double LineLength();
    void SetLineLength(double value);
    int32_t LineLengthMode();
    void SetLineLengthMode(int32_t value);
    int32_t LineOrientation();
    // Moves the length to the other axis; one undo record, for the orientation.
    void SetLineOrientation(int32_t value);

    RWFieldType FieldType() override { return RWFieldType::Line; }
    // Kept to the orientation while the dependent-property rules are on: the extent across the
    // line stays 0 and the one along it is the length. A negative value is then ignored.
    void SetHeight(double value) override;
    void SetWidth(double value) override;
    // Sets the length only, from the extent along the line; nothing for another orientation.
    void Resize(double width, double height) override;
    // The line's lists: the shared ones, both modes 0 and 1, styles 1 to 4.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldLine"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement& element, int32_t what, int32_t except) override;

private:
    // The length or its mode: the row's width (mode) while horizontal, height (mode) while vertical.
    template <class T>
    void ChangeAlong(int32_t propertyId, CRWField::Getter<T> widthGet, CRWField::Setter<T> widthSet,
                     CRWField::Getter<T> heightGet, CRWField::Setter<T> heightSet, T value);
    // The shared extent let, with `along` the line's own direction (0 width, 1 height).
    void SetExtent(double value, int32_t along, void (CRWField::*shared)(double));
};

}  // namespace rw
