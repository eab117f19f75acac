/*
 * Looks a setting up afresh on each call, caching nothing; the preferences file is not even opened
 * when the environment variable has a value.
 */
#include "platform/host/CRegistryReader.h"

#include <cstdlib>

#include "platform/com/modTextRules.h"
#include "platform/host/CPreferencesReader.h"

namespace rw {

std::string CRegistryReader::CommonFilesPath() { return Setting("RW_COMMON_FILES_PATH", "CommonFilesPath"); }

std::string CRegistryReader::ReportPageURL() { return Setting("RW_REPORT_PAGE_URL", "ReportPageURL"); }

std::string CRegistryReader::Setting(const char* variable, const char* name) {
    if (const char* value = std::getenv(variable); value && *value) return value;
    std::string found;
    if (const char* file = std::getenv("RW_PREFERENCES_FILE"); file && *file) {
        CPreferencesReader::ForEachSetting(file, [&](const std::string& line, const std::string& value) {
            // The scan does not stop at a match, so the last of several lines with this name wins,
            // even an empty one.
            if (line == name) found = TrimBlanks(value);
        });
    }
    return found;
}

}  // namespace rw
