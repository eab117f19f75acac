#include "platform/server/NodeKeySet.h"

#include <cstring>
#include <limits>

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t Mixed(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 29);
}

// A hexadecimal digit's value, so that the sixteen keys of a counter's stem get sixteen distinct
// homes: the low four bits alone put 'A'–'F' on the homes of '1'–'6', and each of those six keys
// then walked the run of ten before it. Any other byte gets some small number.
uint64_t HexDigitValue(unsigned char digit) {
    return (digit & 0x0F) + 9 * (digit >> 6);
}

}  // namespace

// What comes before the last character is mixed eight bytes at a time; the last character's
// digit value is added to the home slot, so that keys issued one after another (a counter's last
// digit) get neighbouring home slots and fill the slots in runs, as FlatKeyIndex does. The tag
// takes the whole last character, so that those neighbours are told apart without their text.
NodeKeySet::Hash NodeKeySet::HashOf(std::string_view key) {
    if (key.empty()) return {0, uint64_t(1) << 32};
    const std::size_t stemSize = key.size() - 1;
    uint64_t hash = Mixed(0x243F6A8885A308D3ull, stemSize);
    std::size_t at = 0;
    for (; at + 8 <= stemSize; at += 8) {
        uint64_t word;
        std::memcpy(&word, key.data() + at, 8);
        hash = Mixed(hash, word);
    }
    if (at < stemSize) {
        // The last eight bytes of the stem, overlapping the words before when the stem is long
        // enough; no copy of a measured length.
        uint64_t word = 0;
        if (stemSize >= 8) {
            std::memcpy(&word, key.data() + stemSize - 8, 8);
        } else {
            std::memcpy(&word, key.data(), stemSize);
        }
        hash = Mixed(hash, word);
    }
    // The words' bits reach only upwards through the multiplications: fold them down again.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    const auto last = static_cast<unsigned char>(key.back());
    return {hash + HexDigitValue(last), ((hash >> 32) + last) << 32};
}

bool NodeKeySet::Insert(std::string_view key) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Rehash(keys_.size() + 1);
    const Hash hash = HashOf(key);
    std::size_t at = hash.home & Mask();
    for (; slots_[at] != 0; at = (at + 1) & Mask()) {
        const uint64_t slot = slots_[at];
        if ((slot & kTagBits) == hash.tag && keys_[(slot & ~kTagBits) - 1] == key) return false;
    }
    if (keys_.size() >= std::numeric_limits<uint32_t>::max() - 1) {
        Fail(failures::InvalidArgument, "A definition cannot hold more keys");
    }
    keys_.push_back(arena_.Keep(key));
    slots_[at] = hash.tag | keys_.size();
    return true;
}

void NodeKeySet::Reserve(std::size_t count) {
    keys_.reserve(keys_.size() + count);
    if ((keys_.size() + count) * 2 > slots_.size()) Rehash(keys_.size() + count);
}

void NodeKeySet::Rehash(std::size_t count) {
    std::size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    while (count * 2 > capacity) capacity *= 2;
    slots_.assign(capacity, 0);
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        const Hash hash = HashOf(keys_[index]);
        std::size_t at = hash.home & Mask();
        while (slots_[at] != 0) at = (at + 1) & Mask();
        slots_[at] = hash.tag | (index + 1);
    }
}

}  // namespace rw::server
