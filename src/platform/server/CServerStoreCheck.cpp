#include "platform/server/CServerStoreCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/ServerCommon.h"
#include "platform/server/StoreValue.h"

namespace rw::server {

namespace {

// Attributes through which an object's content holds another object of the server.
constexpr std::string_view kReferences[] = {"ref",         "content",       "target",     "dataSource", "viewFilter",
                                            "attribute",   "metric",        "consolidation", "customGroup"};

enum class Role { None, Id, Reference };

// Eight digits at a time: a key's high half is compared once per field of a file.
bool AllZeros(std::string_view digits) {
    constexpr uint64_t kEightZeros = 0x3030303030303030;
    for (; digits.size() >= 8; digits.remove_prefix(8)) {
        uint64_t eight;
        std::memcpy(&eight, digits.data(), 8);
        if (eight != kEightZeros) return false;
    }
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// For each first byte of a name, the references (bits by their place in kReferences) that begin
// with it.
constexpr std::array<uint16_t, 256> kReferencesByFirstByte = [] {
    std::array<uint16_t, 256> byFirst{};
    for (std::size_t at = 0; at < std::size(kReferences); ++at) {
        byFirst[static_cast<unsigned char>(kReferences[at][0])] |= uint16_t(1u << at);
    }
    return byFirst;
}();

// Told apart by the first letter and compared in place: most attributes (keys, types, values)
// are passed over without their name being measured or compared with any reference's.
Role RoleOf(const char* name) {
    if (name[0] == 'i') return CServerStoreCheck::NameIs(name, "id") ? Role::Id : Role::None;
    for (unsigned words = kReferencesByFirstByte[static_cast<unsigned char>(name[0])]; words; words &= words - 1) {
        if (CServerStoreCheck::NameIs(name, kReferences[std::countr_zero(words)])) return Role::Reference;
    }
    return Role::None;
}

// Visits `top` and every element below it in document order, without recursion, with its parent
// (null for `top`) and whether it has children: the walk keeps the way down, so no step asks
// the parser for a parent. Fails for an element nested deeper than kMaxDepth below <server>
// (`top` lying one below it), before anything reads it.
template <class Visit>
void ForEachElement(pugi::xml_node top, Visit&& visit) {
    std::vector<pugi::xml_node> above;
    pugi::xml_node node = top;
    for (;;) {
        const auto child = node.first_child();
        if (node.type() == pugi::node_element) {
            if (above.size() >= CServerStoreCheck::kMaxDepth) CServerStoreCheck::RefuseDepth(node);
            visit(node, above.empty() ? pugi::xml_node() : above.back(), bool(child));
        }
        if (child) {
            above.push_back(node);
            node = child;
            continue;
        }
        // Up to the first node with a next sibling, never above `top`.
        for (;;) {
            if (above.empty()) return;
            if (const auto next = node.next_sibling()) {
                node = next;
                break;
            }
            node = above.back();
            above.pop_back();
        }
    }
}

struct Link {
    std::size_t target;
    pugi::xml_node element;
    pugi::xml_attribute attribute;
};

[[noreturn]] void FailLoop(const std::vector<pugi::xml_node>& objects, std::size_t owner, const Link& link) {
    const std::string ownerId = objects[owner].attribute("id").as_string();
    const std::string targetId = link.attribute.value();
    const std::string where = "The <" + std::string(link.element.name()) + "> element of object '" + ownerId +
                              "' refers (" + link.attribute.name() + ") to ";
    StoreValue::RefuseFile(owner == link.target ? where + "its own object: an object cannot own itself"
                                                : where + "'" + targetId + "', which owns '" + ownerId +
                                                      "' in turn: objects cannot own each other");
}

// Fails on the first loop of ownership: a depth-first walk that meets an object still on its path.
void FindLoop(const std::vector<pugi::xml_node>& objects, const std::vector<std::vector<Link>>& links) {
    enum class State : unsigned char { Unseen, OnPath, Done };
    std::vector<State> state(objects.size(), State::Unseen);
    std::vector<std::pair<std::size_t, std::size_t>> path;  // object, next link to follow
    for (std::size_t start = 0; start < objects.size(); ++start) {
        if (state[start] != State::Unseen) continue;
        state[start] = State::OnPath;
        path.emplace_back(start, 0);
        while (!path.empty()) {
            auto& [object, next] = path.back();
            if (next == links[object].size()) {
                state[object] = State::Done;
                path.pop_back();
                continue;
            }
            const Link& link = links[object][next++];
            if (state[link.target] == State::OnPath) FailLoop(objects, object, link);
            if (state[link.target] == State::Unseen) {
                state[link.target] = State::OnPath;
                path.emplace_back(link.target, 0);
            }
        }
    }
}

// The number eight hex digits stand for (the first the highest, as written), or kNoDigits when a
// byte is no digit ('0'-'9', 'A'-'F'). All eight at once in one word: a counter's low half is
// read for every key of a file, and a branch or a table look-up per digit cost more than the
// rest of the key's claim. A plain number, not an optional: one handed back through memory stalled
// every key's claim on its flag.
constexpr uint64_t kNoDigits = ~uint64_t(0);

inline uint64_t EightHexDigits(const char* text) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHigh = kOnes * 0x80;
    uint64_t word;
    std::memcpy(&word, text, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // Bytes below 0x80 only, so that adding to each byte carries into none other.
    if (word & kHigh) return kNoDigits;
    const uint64_t digits = (word + kOnes * (0x80 - '0')) & ~(word + kOnes * (0x7F - '9')) & kHigh;
    const uint64_t letters = (word + kOnes * (0x80 - 'A')) & ~(word + kOnes * (0x7F - 'F')) & kHigh;
    if ((digits | letters) != kHigh) return kNoDigits;
    // Each byte's value ('A' is 0x41: its low four bits and nine more), then the halves of each
    // pair, quad and octet put together, the first byte (the lowest in the word) the highest.
    uint64_t value = (word & (kOnes * 0x0F)) + (letters >> 7) * 9;
    value = ((value & 0x000F000F000F000F) << 4) | ((value >> 8) & 0x000F000F000F000F);
    value = ((value & 0x000000FF000000FF) << 8) | ((value >> 16) & 0x000000FF000000FF);
    return ((value & 0xFFFF) << 16) | (value >> 32);
}

}  // namespace

int32_t CServerStoreCheck::ControlTypeOf(pugi::xml_node element, pugi::xml_attribute attribute) {
    return StoreValue::Attribute<int32_t>(element, attribute);
}

void CServerStoreCheck::RefuseDepth(pugi::xml_node element) {
    StoreValue::RefuseFile("The " + StoreValue::Describe(element) + " element" + StoreValue::Within(element) +
                           " lies more than " + std::to_string(kMaxDepth) +
                           " elements deep below <server>, deeper than the server nests any: its readers and writers "
                           "recurse, and would run out of stack");
}

void CServerStoreCheck::RefuseRepeated(pugi::xml_node element, pugi::xml_attribute attribute) {
    StoreValue::Refuse(element, "holds " + StoreValue::Given(element.attribute(attribute.name())) + " and " +
                                    StoreValue::Given(attribute) + ": the server writes an attribute once");
}

uint64_t CServerStoreCheck::CounterValue(std::string_view text) {
    constexpr std::size_t kDigits = 32;
    constexpr std::size_t kHigh = 16;  // digits a 64-bit counter always leaves at zero
    if (text.size() != kDigits) return 0;
    // A high half that is not all zeros, like a character that is no digit, counts nothing.
    if (!AllZeros(text.substr(0, kHigh))) return Misspelled(text);
    const auto high = EightHexDigits(text.data() + kHigh);
    const auto low = EightHexDigits(text.data() + kHigh + 8);
    if (high == kNoDigits || low == kNoDigits) return Misspelled(text);
    return high << 32 | low;
}

uint64_t CServerStoreCheck::Misspelled(std::string_view text) {
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    const bool lower = std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'f'; });
    return digits && lower ? kMisspelled : 0;
}

uint64_t CServerStoreCheck::CounterGoesOn(uint64_t number, std::string_view text, pugi::xml_node element,
                                          std::string_view attribute) {
    if (number <= kLastIssuedNumber) return number;
    const std::string given = std::string(attribute) + "=\"" + std::string(text) + "\"";
    if (Misspelled(text) == kMisspelled) {
        StoreValue::Refuse(element, "holds " + given +
                                        ", which is not how the server writes a key or id: 32 hexadecimal digits, "
                                        "their letters in upper case");
    }
    StoreValue::Refuse(element, "holds " + given + ", past the last key or id the server issues, " +
                                    IssuedText(kLastIssuedNumber) + ": no counter could go on from it");
}

uint64_t CServerStoreCheck::Check(pugi::xml_node root, const std::function<void(const FieldAttributes&)>& onField) {
    std::vector<pugi::xml_node> objects;
    std::unordered_map<std::string_view, std::size_t> byId;
    for (auto element : root.children("object")) {
        const std::string_view id = element.attribute("id").as_string();
        if (id.empty()) StoreValue::RefuseFile("An <object> element has no id");
        if (!byId.emplace(id, objects.size()).second) {
            StoreValue::RefuseFile("The id '" + std::string(id) + "' of an <object> element is repeated");
        }
        objects.push_back(element);
    }
    // What holds no object (the server's own attributes, the project's sets) is read once the check
    // has passed; here only how deep it nests is bounded. An attribute given twice, which the
    // parser keeps, is refused when the file is held against what a save would write
    // (CStoreXMLComparer), as every attribute the server does not keep.
    for (auto child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && !NameIs(child.name(), "object")) {
            ForEachElement(child, [](pugi::xml_node, pugi::xml_node, bool) {});
        }
    }
    uint64_t highest = 0;
    std::vector<std::vector<Link>> links(objects.size());
    for (std::size_t owner = 0; owner < objects.size(); ++owner) {
        ForEachElement(objects[owner], [&](pugi::xml_node element, pugi::xml_node parent, bool hasChildren) {
            // Property sets have ids of their own kind; every other id shares the server's counter.
            const char* elementName = element.name();
            const bool counted = !NameIs(elementName, "set");
            // A field's attributes the reader takes are told apart by ReadField, and a repeat of
            // one refused there; every other attribute comes here.
            const auto look = [&](pugi::xml_attribute attribute, const char* name) {
                const Role role = RoleOf(name);
                if (role == Role::Reference || (counted && role == Role::Id)) {
                    highest = std::max(highest, CounterNumber(attribute.value(), element, name));
                }
                if (role != Role::Reference) return;
                if (const auto target = byId.find(attribute.value()); target != byId.end()) {
                    links[owner].push_back({target->second, element, attribute});
                }
            };
            if (NameIs(elementName, "field")) {
                auto field = ReadField(element, parent, look);
                field.hasChildren = hasChildren;
                onField(field);
                return;
            }
            // Stepped by hand: each call into the parser's library costs more than what it answers.
            for (auto attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
                look(attribute, attribute.name());
            }
        });
    }
    FindLoop(objects, links);
    return highest;
}

}  // namespace rw::server
