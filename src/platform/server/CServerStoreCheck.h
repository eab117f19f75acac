#pragma once

#include <cstdint>
#include <string_view>

#include <pugixml.hpp>

namespace rw::server {

// What a server file must hold before anything is built from it: every object has an id of its
// own, and no object owns itself through the references of its content (a definition's units,
// datasets, node contents, sorts, controls; a template's sources; an attribute's forms; a
// report's working set) — such a loop would keep every object on it alive for ever.
class CServerStoreCheck {
public:
    // Fails with InvalidArgument naming the element and what is wrong. Answers the highest
    // counter number among the ids and references the file holds (0 when none is one).
    static uint64_t Check(pugi::xml_node root);

    // The counter number of a key or id issued by the server ("%032llX"); 0 for any other text.
    // Fails with InvalidArgument for the last number a counter can reach, which leaves no room
    // for the next one.
    static uint64_t CounterNumber(std::string_view text, std::string_view element);

    // Whether the attribute or element name `name` (as the parser holds it, ended by a zero) is
    // `word`, without measuring `name` first: most names differ from a word in their first bytes.
    static bool NameIs(const char* name, std::string_view word) {
        for (const char c : word) {
            if (*name++ != c) return false;
        }
        return *name == '\0';
    }
};

}  // namespace rw::server
