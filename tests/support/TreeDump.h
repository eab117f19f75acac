#pragma once

#include <string>

#include "reportwriting/IKeyedObjectTree.h"

namespace rw::test {

// The subtree under `key` as text, children in order: "R(A(a1),B,C)".
inline std::string Dump(IKeyedObjectTree& tree, const std::string& key) {
    std::string text = key;
    std::string child = tree.FirstChildKey(key);
    if (child.empty()) return text;
    text += '(';
    for (bool first = true; !child.empty(); child = tree.NextSiblingKey(child), first = false) {
        if (!first) text += ',';
        text += Dump(tree, child);
    }
    return text + ')';
}

}  // namespace rw::test
