#include "platform/server/NodeKeySet.h"

#include <limits>

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// At most a quarter full: a counter's sixteen keys take sixteen neighbouring homes, so keys
// claimed in order fill the array in blocks, and at half full a claim walked seven taken slots
// on average (two at a quarter); a slot is only eight bytes.
constexpr std::size_t kSlotsPerKey = 4;

}  // namespace

// The home is the flat structures' own hash; the tag takes the whole last character, so that keys
// of one stem, whose homes are neighbours, are told apart without their text.
NodeKeySet::Hash NodeKeySet::HashOf(std::string_view key) {
    const uint64_t home = flatkeys::Hash(key);
    const auto last = key.empty() ? 0u : static_cast<unsigned char>(key.back());
    return {home, ((home >> 32) + last) << 32};
}

std::size_t NodeKeySet::FreeSlot(uint64_t home) const {
    return flatkeys::FreeSlot(home, Mask(), [&](std::size_t at) { return slots_[at] != 0; });
}

bool NodeKeySet::Insert(std::string_view key) {
    if (!flatkeys::Fits(slots_.size(), keys_.size() + 1, kSlotsPerKey)) Rehash(keys_.size() + 1);
    const Hash hash = HashOf(key);
    const std::size_t at = flatkeys::Probe(
        hash.home, Mask(), [&](std::size_t slot) { return slots_[slot] != 0; },
        [&](std::size_t slot) {
            return (slots_[slot] & kTagBits) == hash.tag && keys_[(slots_[slot] & ~kTagBits) - 1] == key;
        });
    if (slots_[at] != 0) return false;
    if (keys_.size() >= std::numeric_limits<uint32_t>::max() - 1) {
        Fail(failures::InvalidArgument, "A definition cannot hold more keys");
    }
    keys_.push_back(arena_.Keep(key));
    slots_[at] = hash.tag | keys_.size();
    return true;
}

void NodeKeySet::Reserve(std::size_t count) {
    keys_.reserve(keys_.size() + count);
    if (!flatkeys::Fits(slots_.size(), keys_.size() + count, kSlotsPerKey)) Rehash(keys_.size() + count);
}

void NodeKeySet::Rehash(std::size_t count) {
    slots_.assign(flatkeys::SlotsFor(slots_.size(), count, kSlotsPerKey), 0);
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        const Hash hash = HashOf(keys_[index]);
        slots_[FreeSlot(hash.home)] = hash.tag | (index + 1);
    }
}

}  // namespace rw::server
