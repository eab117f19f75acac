/*
 * Holds the line colour, style and weight in the field's row and routes edits and loads to their
 * lets. Derived kinds handle their own ids first and pass the rest down to the switches here. Both
 * loaders store through the lets, and because the weight let is virtual, a kind that refuses a
 * weight refuses it on loading as well.
 */
#include "fields/simple/CRWFieldOutlined.h"

#include "fields/CRWFieldsData.h"
#include "platform/xml/XMLDOMElement.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

// The line and shape files repeat some of these ids, and the values must agree, since an id they
// do not handle is matched again here.
enum : int32_t {
    kBackStyle = 3,
    kHeightMode = 58,
    kLineColor = 72,
    kLineStyle = 76,
    kLineWeight = 77,
    kWidthMode = 215,
};

}  // namespace

int32_t CRWFieldOutlined::LineColor() { return Table().LineColor(RowIndex()); }
void CRWFieldOutlined::SetLineColor(int32_t value) {
    ChangeOwn(kLineColor, &CRWFieldsData::LineColor, &CRWFieldsData::SetLineColor, value);
}
int32_t CRWFieldOutlined::LineStyle() { return Table().LineStyle(RowIndex()); }
void CRWFieldOutlined::SetLineStyle(int32_t value) {
    ChangeOwn(kLineStyle, &CRWFieldsData::LineStyle, &CRWFieldsData::SetLineStyle, value);
}
int32_t CRWFieldOutlined::LineWeight() { return Table().LineWeight(RowIndex()); }
void CRWFieldOutlined::SetLineWeight(int32_t value) {
    ChangeOwn(kLineWeight, &CRWFieldsData::LineWeight, &CRWFieldsData::SetLineWeight, value);
}

void CRWFieldOutlined::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    switch (propertyId) {
        case kBackStyle: CRWFieldKind::QuerySupportedValues(propertyId, collection); break;
        case kHeightMode:
        case kWidthMode: AddLongs(collection, {0, 1}); break;
        default: break;
    }
}

void CRWFieldOutlined::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
        case kLineColor: SetLineColor(value.ToLong()); break;
        case kLineStyle: SetLineStyle(value.ToLong()); break;
        case kLineWeight: SetLineWeight(value.ToLong()); break;
        default: break;
    }
}

void CRWFieldOutlined::LoadLineFormat(const std::shared_ptr<IPropertySet>& set) {
    Variant value;
    // A property missing from the set leaves the row's present value standing.
    if (RWGetPropertyValue(set, "LineColor", value)) SetLineColor(value.ToLong());
    if (RWGetPropertyValue(set, "LineStyle", value)) SetLineStyle(value.ToLong());
    if (RWGetPropertyValue(set, "LineWeight", value)) SetLineWeight(value.ToLong());
}

void CRWFieldOutlined::LoadLineXML(const XMLDOMElement& element) {
    // Unlike the format loader, this one overwrites all three values: an element without "aLS"
    // resets the style to 1.
    SetLineColor(StyleAttribute(element, "aLC", "0").ToLong());
    SetLineStyle(StyleAttribute(element, "aLS", "1").ToLong());
    SetLineWeight(LoadedWeight(StyleAttribute(element, "aLW", "1")));
}

}  // namespace rw
