#pragma once

#include <cstdint>
#include <string>

namespace rw {

// The number of an error as a person can look it up: an outside component's result code (a
// negative number) in hexadecimal, as such codes are published ("0x80070057"), any other number
// in decimal ("91"); followed by its name in brackets when it is one the library or its server
// raises ("0x80070057 (invalid argument)", "91 (object variable not set)").
std::string ErrorNumberText(int32_t number);

}  // namespace rw
