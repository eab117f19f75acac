#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fields/simple/CRWFieldKind.h"

namespace rw {

class IPropertySet;

// The part the kinds drawn with a line share (the line itself, the shape's outline): the line's
// colour, style and weight, how a format and a field element give them, and the size modes offered.
class CRWFieldOutlined : public CRWFieldKind {
public:
    int32_t LineColor();
    void SetLineColor(int32_t value);
    int32_t LineStyle();
    void SetLineStyle(int32_t value);
    int32_t LineWeight();
    // Any value unless the kind refuses some.
    virtual void SetLineWeight(int32_t value);

    // Both size modes offered as 0 and 1, the back styles as the shared list, nothing for any
    // other property; a kind adds its line styles.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    // The colour, style and weight ids; any other id does nothing.
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    // "LineColor", "LineStyle" and "LineWeight" of the set, each only when present; a null set
    // gives nothing.
    void LoadLineFormat(const std::shared_ptr<IPropertySet>& set);
    // "aLC", "aLS" and "aLW" of the field element's "eS", each absent one as its default.
    void LoadLineXML(const XMLDOMElement& element);
};

}  // namespace rw
