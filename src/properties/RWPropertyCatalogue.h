#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "properties/RWPropertyID.h"

namespace rw {

inline constexpr int32_t kFieldTypeColumns = 10;   // RWFieldType 1-9; column 0 is never set
inline constexpr int32_t kSectionTypeCount = 9;    // RWSectionType 0-8
inline constexpr int32_t kEditCommandCount = 267;  // RWEditCommand 0-266

// The property catalogue of one thread, as modRWProperties builds it. Each table is absent until
// its own build step has run, because a build that stops part-way keeps the tables it finished
// and leaves the rest as they were; lookups treat an absent table as an index out of range.
struct RWPropertyCatalogue {
    using PropertyFlags = std::bitset<kPropertyCount>;

    std::optional<PropertyFlags> documentFlags;
    std::optional<std::array<std::bitset<kSectionTypeCount>, kPropertyCount>> sectionKinds;
    std::optional<std::array<std::bitset<kFieldTypeColumns>, kPropertyCount>> fieldKinds;
    std::optional<PropertyFlags> commonFieldFlags;
    std::optional<std::array<std::string, kPropertyCount>> displayNames;
    std::optional<std::array<int32_t, kEditCommandCount>> editCommandMap;
    std::optional<std::array<std::string, kSectionTypeCount>> sectionNames;
    bool initialised = false;
    // Changes, to a number no catalogue has had before, whenever a kind table is made or a row of
    // one written, so that answers taken from them may be kept while it stays the same.
    uint64_t kindsRevision = 0;
};

}  // namespace rw
