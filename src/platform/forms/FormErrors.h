#pragma once

#include <cstdint>

namespace rw::formerrors {

// The run-time errors the forms model raises, numbered as the original platform's forms did.
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t InvalidArrayIndex = 381;   // a list entry that is not there
inline constexpr int32_t AlreadyLoaded = 360;       // a second control of one name and index
inline constexpr int32_t AlreadyShown = 400;        // a form shown modally while it runs
inline constexpr int32_t IndexOutOfBounds = 35600;  // a list item that is not there
inline constexpr int32_t ElementNotFound = 35601;   // no list item under that key
inline constexpr int32_t KeyNotUnique = 35602;

}  // namespace rw::formerrors
