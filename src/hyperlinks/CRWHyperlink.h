#pragma once

#include <cstdint>
#include <string>

#include "hyperlinks/RWHyperlinkType.h"
#include "hyperlinks/RWPromptAnswersMode.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/KeyedCollection.h"

namespace rw {

// One hyperlink of a text or image field: an address the user typed, or a server object to run
// whose address the library generates (RWGenerateHyperlink). A record of public fields; the
// hyperlink editor's list items share the links they show (as their tags, hence an object).
class CRWHyperlink : public virtual IUnknown {
public:
    // The GUIDs of the attributes whose current elements the link passes to its target, each
    // under itself as key (keys fold ASCII case, so one GUID cannot be listed twice).
    KeyedCollection Attributes;
    // The link's name in the editor's list; the default link's is also the field's text.
    std::string DisplayText;
    int32_t HyperlinkType = rwHyperlinkURL;  // RWHyperlinkType
    bool IsDefault = false;                  // the field's default link
    bool OpenInNewWindow = false;
    int32_t PromptAnswers = rwPromptAnswersNone;  // RWPromptAnswersMode
    std::string TargetGUID;                       // the target's server object ID
    int32_t TargetType = 0;                       // the target's server object type, as the server gave it
    std::string URL;                              // the typed address
};

}  // namespace rw
