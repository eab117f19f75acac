#pragma once

#include <string>

namespace rw {

// An attribute the hyperlink editor offers for a link's prompt answers.
class CRWHyperlinkAttribute {
public:
    std::string GUID;  // the attribute's server object ID; the key of the entry
    // The attribute's alias in the first dataset that has it, or its own server name once two
    // datasets alias it differently.
    std::string Caption;
    bool InconsistentlyAliased = false;
};

}  // namespace rw
