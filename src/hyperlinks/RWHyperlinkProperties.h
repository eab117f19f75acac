#pragma once

#include <string>

namespace rw {

// The five hyperlink values of a text or image field (properties 64, 65, 68, 95 and 146) as they
// travel into and out of the hyperlink editor. An image field has no text: Text is empty on entry.
struct RWHyperlinkProperties {
    std::string Hyperlink;   // the default link's address; empty when the field links nowhere
    std::string Hyperlinks;  // the list as Hyperlinks XML; empty for none or one plain address link
    bool IsHyperlink = false;
    bool OpenInNewWindow = false;
    std::string Text;  // the field's text, which is also the default link's name
};

}  // namespace rw
