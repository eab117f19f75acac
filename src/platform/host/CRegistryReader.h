#pragma once

#include <string>

namespace rw {

// The machine-wide settings the library reads from outside: here, the shared program folder that
// holds the widget catalogue. The environment variable RW_COMMON_FILES_PATH wins; else the
// "CommonFilesPath=" line of the preferences file RW_PREFERENCES_FILE names.
class CRegistryReader {
public:
    // The shared program folder; "" when no setting names one. Raises 53 when the preferences
    // file is named but cannot be read.
    static std::string CommonFilesPath();
};

}  // namespace rw
