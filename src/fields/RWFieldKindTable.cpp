#include "fields/RWFieldKindTable.h"

#include <array>

namespace rw {

namespace {

constexpr int32_t kFirstKind = static_cast<int32_t>(RWFieldType::GridGraph);
constexpr int32_t kLastKind = static_cast<int32_t>(RWFieldType::Text);

std::array<RWFieldKindEntry, kLastKind + 1>& Table() {
    static std::array<RWFieldKindEntry, kLastKind + 1> table{};
    return table;
}

bool IsKnown(RWFieldType type) {
    const auto code = static_cast<int32_t>(type);
    return code >= kFirstKind && code <= kLastKind;
}

}  // namespace

RWFieldKindEntry FieldKindEntry(RWFieldType type) {
    return IsKnown(type) ? Table()[static_cast<size_t>(type)] : RWFieldKindEntry{};
}

RWFieldKindEntry SetFieldKindEntry(RWFieldType type, RWFieldKindEntry entry) {
    if (!IsKnown(type)) return {};
    auto& slot = Table()[static_cast<size_t>(type)];
    const RWFieldKindEntry previous = slot;
    slot = entry;
    return previous;
}

}  // namespace rw
