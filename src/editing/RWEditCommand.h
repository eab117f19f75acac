#pragma once

#include <cstdint>

namespace rw {

// The host's edit commands are numbered 0-266; any other number is no command. The library names
// the few it refers to itself.
namespace RWEditCommand {
inline constexpr int32_t First = 0;
inline constexpr int32_t Last = 266;
inline constexpr int32_t SelectAll = 160;
inline constexpr int32_t ToggleAllCondFormatting = 229;
}  // namespace RWEditCommand

inline constexpr bool RWIsEditCommand(int32_t command) {
    return command >= RWEditCommand::First && command <= RWEditCommand::Last;
}

}  // namespace rw
