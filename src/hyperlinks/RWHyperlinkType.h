#pragma once

#include <cstdint>

namespace rw {

// What a hyperlink points to (CRWHyperlink::HyperlinkType). A stored link may carry another
// number; it is kept as it is and makes neither kind of link.
enum RWHyperlinkType : int32_t {
    rwHyperlinkURL = 0,     // an address the user typed
    rwHyperlinkTarget = 1,  // a server report or document to run
};

}  // namespace rw
