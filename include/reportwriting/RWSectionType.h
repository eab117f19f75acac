#pragma once

#include <cstdint>

namespace rw {

// The kinds of band of a layout, as IZEPRWSection::SectionType answers them.
enum class RWSectionType : int32_t {
    DetailFooter = 0,
    DetailHeader = 1,
    Detail = 2,
    GroupFooter = 3,
    GroupHeader = 4,
    PageFooter = 5,
    PageHeader = 6,
    ReportFooter = 7,
    ReportHeader = 8
};

// IZEPRWSection::SectionType answers the kind as its number; a host compares it with a kind as it
// is, `section->SectionType() == RWSectionType::Detail` (either way round, and with !=).
constexpr bool operator==(RWSectionType kind, int32_t number) { return static_cast<int32_t>(kind) == number; }

}  // namespace rw
