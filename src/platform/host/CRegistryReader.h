#pragma once

#include <string>

namespace rw {

// The machine-wide settings the library reads from outside. Each has an environment variable that
// wins and a line of the preferences file RW_PREFERENCES_FILE names.
class CRegistryReader {
public:
    // The shared program folder that holds the widget catalogue: RW_COMMON_FILES_PATH, else the
    // "CommonFilesPath=" line. "" when no setting names one. Raises 53 when the preferences file
    // is named but cannot be read.
    static std::string CommonFilesPath();
    // The address of the web server's report-execution page that generated links start with:
    // RW_REPORT_PAGE_URL, else the "ReportPageURL=" line. "" and 53 as for CommonFilesPath.
    static std::string ReportPageURL();

private:
    // The variable's value when it is set and not empty, else the file's line `name`.
    static std::string Setting(const char* variable, const char* name);
};

}  // namespace rw
