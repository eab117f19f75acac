#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/Variant.h"

// What the document can keep of a value it is handed. Everything it stores is also written into
// its XML (clipboard payloads, undo records) and must read back from there: a text must be UTF-8
// of characters XML allows (the control characters below the blank aside, which the writers keep
// as references or drop), a number must be finite. A text must also hold no NUL: the writers
// would drop it, but the document's server keeps what the document saves, and a server's store
// file has no way to hold one either. The model checks each value where it stores it, before
// anything changes, so a value it could not give back is refused instead of lost on the next
// undo, paste, reload or store.
namespace rw {

// Each raises 5, naming `property` and the value, when the value cannot be kept; otherwise does
// nothing.
void RWRequireKeepableText(std::string_view property, std::string_view text);
void RWRequireKeepableNumber(std::string_view property, double number);
// A text or a double as above; a value of any other type passes. The property by its id is named
// in the error only (its name is not looked up for a value that passes).
void RWRequireKeepableValue(std::string_view property, const Variant& value);
void RWRequireKeepableValue(int32_t propertyId, const Variant& value);

// The same for the model's typed members: texts and doubles are checked, other types pass.
inline void RWRequireKeepable(std::string_view property, const std::string& text) {
    RWRequireKeepableText(property, text);
}
inline void RWRequireKeepable(std::string_view property, double number) { RWRequireKeepableNumber(property, number); }
template <class T>
void RWRequireKeepable(std::string_view, const T&) {}

}  // namespace rw
