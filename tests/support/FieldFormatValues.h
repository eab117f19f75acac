#pragma once

#include <string>
#include <type_traits>
#include <variant>

#include "fields/FieldRecord.h"
#include "fields/RWFieldFormatTables.h"
#include "reportwriting/Variant.h"

namespace rw::test {

inline Variant Get(const FieldRecord& row, const FieldMember& member) { return FieldMemberValue(row, member); }

// Puts one value of each type into the member: `number`, `flag`, `length` or `text`.
inline void Put(FieldRecord& row, const FieldMember& member, int32_t number, bool flag, double length,
                const std::string& text) {
    std::visit(
        [&](auto pointer) {
            using P = decltype(pointer);
            if constexpr (std::is_same_v<P, int32_t FieldRecord::*>) row.*pointer = number;
            if constexpr (std::is_same_v<P, bool FieldRecord::*>) row.*pointer = flag;
            if constexpr (std::is_same_v<P, double FieldRecord::*>) row.*pointer = length;
            if constexpr (std::is_same_v<P, std::string FieldRecord::*>) row.*pointer = text;
        },
        member);
}

// Values unlike every default, which every rule keeps.
inline void FillFormatting(FieldRecord& row) {
    for (const auto& entry : FieldFormatRows()) Put(row, entry.member, 2, true, 2.5, "x");
}

}  // namespace rw::test
