// Number text and conversions of texts: never more than the documented errors, and a number's text
// reads back to a number with the same text.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "reportwriting/RWError.h"
#include "reportwriting/Variant.h"

namespace {

template <class Convert>
void Tolerate(Convert&& convert) {
    try {
        convert();
    } catch (const rw::RWError&) {
        // type mismatch or overflow: the documented answers for text that is no number
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rw::fuzz::Require;
    const std::string text = rw::fuzz::TextOf(data, size);
    const rw::Variant value(text);
    Tolerate([&] { value.ToDouble(); });
    Tolerate([&] { value.ToLong(); });
    Tolerate([&] { value.ToInteger(); });
    Tolerate([&] { value.ToBool(); });
    Tolerate([&] { rw::VariantCompare(value, rw::Variant(1.5)); });
    Tolerate([&] { rw::VariantCompare(value, rw::Variant(text + "x")); });

    double number = 0;
    try {
        number = rw::ParseNumber(text);
    } catch (const rw::RWError&) {
        return 0;
    }
    Require(std::isfinite(number), "a parsed number is finite");
    const std::string written = rw::NumberText(number);
    Require(rw::NumberText(rw::ParseNumber(written)) == written, "a number's text reads back to the same text");
    Require(rw::Variant(number).ToString() == written, "a double's text is its number text");
    return 0;
}
