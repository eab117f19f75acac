#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace rw::server {

// What a server file must hold before anything is built from it: every object has an id of its
// own, and no object owns itself through the references of its content (a definition's units,
// datasets, node contents, sorts, controls; a template's sources; an attribute's forms; a
// report's working set) — such a loop would keep every object on it alive for ever.
//
// The check reads every attribute of the file once; what a <field> element says is kept for the
// reader, so that a definition of a hundred thousand fields has their attributes read once, not
// once for the check and again for the model.
class CServerStoreCheck {
public:
    // What a <field> element says that the reader takes. Texts ("" where there is none) and the
    // control type as a number are read here, while the check has the attributes at hand: by the
    // time the reader comes to a field of a large file they have left the caches.
    struct FieldAttributes {
        pugi::xml_node element;
        pugi::xml_node parent;     // null when it was read on its own
        pugi::xml_attribute value;  // null when there is none
        const char* key = "";
        const char* name = "";
        const char* valueText = "";
        const char* valueType = nullptr;  // null when there is none: a value without a type is damage
        int32_t controlType = 0;
        bool hasChildren = true;  // false only where the check saw none
    };

    // Fails with InvalidArgument naming the element and what is wrong (an attribute of a field that
    // the reader takes given twice among them, which the parser lets through). Answers the highest
    // counter number among the ids and references the file holds (0 when none is one), and hands
    // `onField` the attributes of every <field> element, in document order, as it meets them
    // (while they are in the caches); what it makes of them must not be seen before the check
    // has passed.
    static uint64_t Check(pugi::xml_node root, const std::function<void(const FieldAttributes&)>& onField);

    // The attributes of one <field> element (whose parent the caller knows, or null), read in one
    // pass; `other(attribute, name)` sees each attribute of a name the reader does not take. Fails
    // with InvalidArgument for an attribute the reader takes given twice, and for a control type
    // the writer would not have written.
    template <class Other>
    static FieldAttributes ReadField(pugi::xml_node element, pugi::xml_node parent, Other&& other);
    static FieldAttributes ReadField(pugi::xml_node element) {
        return ReadField(element, pugi::xml_node(), [](pugi::xml_attribute, const char*) {});
    }

    // The counter number of a key or id issued by the server ("%032llX"); 0 for any other text.
    // Fails with InvalidArgument, naming `element` and its `attribute`, for the last number a
    // counter can reach, which leaves no room for the next one, and for the server's form in
    // another case (32 hexadecimal digits with a lower-case letter), which the counter would not
    // count and the server would issue again in upper case.
    static uint64_t CounterNumber(std::string_view text, pugi::xml_node element, std::string_view attribute = "key") {
        return CounterGoesOn(CounterValue(text), text, element, attribute);
    }
    // The same without the failure, which `CounterGoesOn` then raises where the caller's order of
    // errors wants it: the check reads a field's key while the parser's text is in the caches, the
    // reader claims it later. A number past kLastIssuedNumber stands for either failure.
    static uint64_t CounterValue(std::string_view text);
    // `number` (of `text`); fails as CounterNumber does.
    static uint64_t CounterGoesOn(uint64_t number, std::string_view text, pugi::xml_node element,
                                  std::string_view attribute = "key");

    // How deep an element of a server file may lie below <server> (which lies at 0): deep enough
    // for trees of nodes nested 1000 deep (an object, its definition and a tree above the root
    // node; a field list, a field, its format, a set and a property below the deepest), the most
    // the store ever took. The readers and writers recurse into nodes and a form's parts; any
    // element nested deeper is refused before anything reads it.
    static constexpr std::size_t kMaxDepth = 4 + 1000 + 5;
    // Fails for `element`, which lies past kMaxDepth.
    [[noreturn]] static void RefuseDepth(pugi::xml_node element);

    // Whether the attribute or element name `name` (as the parser holds it, ended by a zero) is
    // `word`, without measuring `name` first: most names differ from a word in their first bytes.
    static bool NameIs(const char* name, std::string_view word) {
        for (const char c : word) {
            if (*name++ != c) return false;
        }
        return *name == '\0';
    }
    // The same for a word written in the code, its ending zero included: unrolled into one compare
    // with a constant per character, as each field's five attribute names are tested this way.
    template <std::size_t N>
    static bool NameIs(const char* name, const char (&word)[N]) {
#pragma GCC unroll 16
        for (std::size_t at = 0; at < N; ++at) {
            if (name[at] != word[at]) return false;
        }
        return true;
    }

private:
    // The bit of the attribute name among those the reader takes; 0 for any other name. Inline: it
    // is asked once per attribute of every field.
    static constexpr unsigned kKey = 1, kControlType = 2, kName = 4, kValue = 8, kValueType = 16;
    static unsigned BitOf(const char* name);
    // A field's control type as the writer writes it (StoreValue, whose header includes this one).
    static int32_t ControlTypeOf(pugi::xml_node element, pugi::xml_attribute attribute);
    // CounterValue's answer for the server's form of a key or id in another case.
    static constexpr uint64_t kMisspelled = ~uint64_t(0);
    static uint64_t Misspelled(std::string_view text);
    // Fails, naming the element and both, for `attribute`, which repeats the name of one before it.
    [[noreturn]] static void RefuseRepeated(pugi::xml_node element, pugi::xml_attribute attribute);
};

inline unsigned CServerStoreCheck::BitOf(const char* name) {
    switch (name[0]) {
        case 'k': return NameIs(name, "key") ? kKey : 0;
        case 'c': return NameIs(name, "controlType") ? kControlType : 0;
        case 'n': return NameIs(name, "name") ? kName : 0;
        case 'v': return NameIs(name, "value") ? kValue : NameIs(name, "valueType") ? kValueType : 0;
        default: return 0;
    }
}

template <class Other>
CServerStoreCheck::FieldAttributes CServerStoreCheck::ReadField(pugi::xml_node element, pugi::xml_node parent,
                                                                Other&& other) {
    // Copied from one made once: each null handle made anew would be a call into the library.
    static const FieldAttributes kNone{};
    FieldAttributes field = kNone;
    field.element = element;
    field.parent = parent;
    // Stepped by hand, and the names taken kept as bits: each call into the parser's library
    // costs more than what it answers.
    unsigned taken = 0;
    for (auto attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        const unsigned bit = BitOf(name);
        if (!bit) {
            other(attribute, name);
            continue;
        }
        if (bit & taken) RefuseRepeated(element, attribute);
        taken |= bit;
        switch (bit) {
            case kKey: field.key = attribute.value(); break;
            case kControlType: field.controlType = ControlTypeOf(element, attribute); break;
            case kName: field.name = attribute.value(); break;
            case kValue:
                field.value = attribute;
                field.valueText = attribute.value();
                break;
            default: field.valueType = attribute.value(); break;
        }
    }
    return field;
}

}  // namespace rw::server
