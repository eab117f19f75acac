/*
 * Coerces values to the kind a property holds, letting conversion errors from Variant reach the
 * caller.
 */
#include "properties/RWPropertyKind.h"

#include <string>

namespace rw {

Variant RWValueOfKind(RWPropertyKind kind, const Variant& value) {
    switch (kind) {
        case RWPropertyKind::Boolean: return Variant(value.ToBool());
        case RWPropertyKind::Long: return Variant(value.ToLong());
        case RWPropertyKind::Double: return Variant(value.ToDouble());
        case RWPropertyKind::Text: return Variant(value.ToString());
        case RWPropertyKind::Style: break;
    }
    // Reached for a style, and for a number outside the enum, which no case catches.
    return Variant();
}

Variant RWInitialValueOfKind(RWPropertyKind kind, const Variant& initial) {
    // A text ignores `initial`, so nothing is converted and nothing can fail to convert.
    if (kind == RWPropertyKind::Text) return Variant(std::string());
    return RWValueOfKind(kind, initial);
}

}  // namespace rw
