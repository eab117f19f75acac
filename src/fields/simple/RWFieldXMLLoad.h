#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/xml/XMLDOMElement.h"
#include "reportwriting/Variant.h"

namespace rw {

// What a field element gives a field of one kind under the masks, read, checked and converted
// once (CRWFieldKind::ReadFromXML), so that loading it into many fields of that kind reads the
// element no more. The element's document must outlive it.
struct RWFieldXMLLoad {
    XMLDOMElement element;  // a few kinds' own loaders read a value or two from it as they load
    int32_t what = 0;
    int32_t except = 0;
    int32_t fieldType = 0;
    std::vector<std::pair<int32_t, Variant>> common;  // the shared values, in loading order
    std::vector<std::pair<int32_t, Variant>> own;     // the kind's own, set after its loader
};

}  // namespace rw
