#pragma once

#include <cstdint>

namespace rw {

// What a Terminate is part of; each model class decides what the mode means for it.
enum class TerminateMode : int32_t {
    WholeDocument = 0,
    Field = 1,
    GroupLevel = 2,
    Layout = 3,
    Sort = 4,
    SubsectionRemoved = 5,
    ContentsOnly = 6  // a first pass that only clears contents
};

}  // namespace rw
