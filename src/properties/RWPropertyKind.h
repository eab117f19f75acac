#pragma once

#include <cstdint>

#include "reportwriting/Variant.h"

namespace rw {

// The kind of value a model object's own property holds, as its table of properties names it. A
// style is a reference to a server autostyle and has no value of its own.
enum class RWPropertyKind : uint8_t { Boolean, Long, Double, Text, Style };

// `value` as `kind` by the usual coercions; raises 13 (or 6, 94) when it does not convert. A
// style gives empty.
Variant RWValueOfKind(RWPropertyKind kind, const Variant& value);

// What a property of `kind` holds before anything is read: empty text for a text, empty for a
// style, `initial` as the kind otherwise (raising as RWValueOfKind).
Variant RWInitialValueOfKind(RWPropertyKind kind, const Variant& initial);

}  // namespace rw
