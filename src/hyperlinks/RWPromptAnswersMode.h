#pragma once

#include <cstdint>

namespace rw {

// What a target link passes to its target (CRWHyperlink::PromptAnswers).
enum RWPromptAnswersMode : int32_t {
    rwPromptAnswersNone = 0,
    rwPromptAnswersMessageID = 1,  // the document's message id
    rwPromptAnswersPrompts = 2,    // the prompt answers
};

}  // namespace rw
