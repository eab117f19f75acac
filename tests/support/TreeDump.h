/*
 * Writes a keyed subtree as one line of text, so that its shape and the order of its children can
 * be compared as a single string. Both Dump overloads give their own child and sibling lookups to
 * the same recursive walk, in which an empty key means there is no such node.
 */
#pragma once

#include <string>

#include "core/CRWStorage.h"
#include "reportwriting/IKeyedObjectTree.h"

namespace rw::test {

// The subtree under `key` as text, children in order: "R(A(a1),B,C)".
template <class FirstChild, class NextSibling>
std::string DumpWith(const std::string& key, const FirstChild& firstChild,
                     const NextSibling& nextSibling) {
    std::string text = key;
    std::string child = firstChild(key);
    // A leaf is its bare key: a childless B gives "B", not "B()".
    if (child.empty()) return text;
    text += '(';
    for (bool first = true; !child.empty(); child = nextSibling(child), first = false) {
        if (!first) text += ',';
        text += DumpWith(child, firstChild, nextSibling);
    }
    return text + ')';
}

inline std::string Dump(IKeyedObjectTree& tree, const std::string& key) {
    return DumpWith(
        key, [&](const std::string& k) { return tree.FirstChildKey(k); },
        [&](const std::string& k) { return tree.NextSiblingKey(k); });
}

inline std::string Dump(CRWStorage& storage, const std::string& key) {
    return DumpWith(
        key, [&](const std::string& k) { return storage.GetFirstChildID(k); },
        [&](const std::string& k) { return storage.GetNextSiblingID(k); });
}

}  // namespace rw::test
