/*
 * Keeps help requests in call order, repeats included, and reports success without opening a
 * window.
 */
#include "platform/desktop/CHelpViewer.h"

namespace rw {

bool CHelpViewer::ShowHelp(int64_t windowHandle, const std::string& helpFile, int32_t command,
                           int32_t topic) {
    requests_.push_back({windowHandle, helpFile, command, topic});
    return true;
}

}  // namespace rw
