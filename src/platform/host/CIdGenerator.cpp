/*
 * Writes two 64-bit numbers as one braced id: the high half is random and fixed for the process,
 * the low half counts up from 1 across all generators.
 */
#include "platform/host/CIdGenerator.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <random>

namespace rw {

namespace {

uint64_t ProcessPart() {
    static const uint64_t part = [] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }();
    return part;
}

std::atomic<uint64_t> lastId{0};

}  // namespace

std::string CIdGenerator::NewId() {
    const uint64_t high = ProcessPart();
    // The atomic increment gives concurrent calls different numbers; the first id ends in
    // -0000-000000000001}.
    const uint64_t low = ++lastId;
    // 32 digits, four hyphens, two braces and the closing null.
    char text[39];
    std::snprintf(text, sizeof text,
                  "{%08" PRIX64 "-%04" PRIX64 "-%04" PRIX64 "-%04" PRIX64 "-%012" PRIX64 "}",
                  high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF, low >> 48,
                  low & uint64_t{0xFFFFFFFFFFFF});
    return text;
}

}  // namespace rw
