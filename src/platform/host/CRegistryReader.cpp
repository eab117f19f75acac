#include "platform/host/CRegistryReader.h"

#include <cstdlib>

#include "platform/com/modTextRules.h"
#include "platform/host/CPreferencesReader.h"

namespace rw {

std::string CRegistryReader::CommonFilesPath() {
    if (const char* path = std::getenv("RW_COMMON_FILES_PATH"); path && *path) return path;
    std::string found;
    if (const char* file = std::getenv("RW_PREFERENCES_FILE"); file && *file) {
        CPreferencesReader::ForEachSetting(file, [&](const std::string& name, const std::string& value) {
            if (name == "CommonFilesPath") found = TrimBlanks(value);
        });
    }
    return found;
}

}  // namespace rw
