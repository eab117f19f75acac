/*
 * Loads two whole-number settings, the file first and the environment after it, so that the later
 * write wins. Initialize must succeed before Root hands out the reader; an RWError on the way
 * comes back through errorInfo and status instead of being thrown. ForEachSetting touches no state
 * of the reader, so other code can scan the same format with its own callback.
 */
#include "platform/host/CPreferencesReader.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "reportwriting/RWError.h"

namespace rw {

namespace {

constexpr int32_t kFileNotFound = 53;

std::string Trim(const std::string& text) {
    // The \r is trimmed for files with CRLF line ends, where getline may remove only the \n.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

int32_t WholeNumber(const std::string& name, const std::string& text) {
    const std::string value = Trim(text);
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use, so the end test refuses "2cm" and
    // "1.5"; a number too large for int32_t sets the error code.
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        throw RWError(errors::TypeMismatch,
                      "Preference " + name + " is not a whole number: \"" + value + "\"",
                      "PreferencesReader");
    }
    return number;
}

}  // namespace

void CPreferencesReader::Initialize(const std::shared_ptr<IServerSession>&, ErrorInfoPtr& errorInfo,
                                    RWStatus& status) {
    status = RWStatus::Failed;
    try {
        Read();
    } catch (const RWError& error) {
        // One setting may be stored before the other fails: with RulerUnit=1 and GridSize=x the
        // ruler is already 1 here, so both go back.
        rulerUnit_ = kRulerFollowsSystem;
        gridSize_ = kGridMedium;
        errorInfo = ErrorInfo::From(error);
        return;
    }
    initialized_ = true;
    status = RWStatus::Done;
}

void CPreferencesReader::Read() {
    if (const char* path = std::getenv("RW_PREFERENCES_FILE"); path && *path) {
        ForEachSetting(path, [this](const std::string& name, const std::string& value) { Set(name, value); });
    }
    if (const char* value = std::getenv("RW_RULER_UNIT"); value && *value) Set("RulerUnit", value);
    if (const char* value = std::getenv("RW_GRID_SIZE"); value && *value) Set("GridSize", value);
}

void CPreferencesReader::ForEachSetting(const std::string& path,
                                        const std::function<void(const std::string&, const std::string&)>& visit) {
    std::ifstream file(path);
    if (!file) {
        throw RWError(kFileNotFound, "Cannot read the preferences file " + path,
                      "PreferencesReader");
    }
    std::string line;
    while (std::getline(file, line)) {
        const std::string text = Trim(line);
        const auto equals = text.find('=');
        if (text.empty() || text[0] == '#' || equals == std::string::npos) continue;
        // Only the first '=' splits: "a=b=c" gives the name "a" and the value "b=c". Blanks right
        // after the '=' stay in the value.
        visit(Trim(text.substr(0, equals)), text.substr(equals + 1));
    }
}

// Names the reader does not know are left for other readers of the same file.
void CPreferencesReader::Set(const std::string& name, const std::string& value) {
    if (name == "RulerUnit") rulerUnit_ = WholeNumber(name, value);
    if (name == "GridSize") gridSize_ = WholeNumber(name, value);
}

std::shared_ptr<IPreferenceItem> CPreferencesReader::Root() {
    if (!initialized_) throw RWError::MissingObject("preferences (not initialised)");
    // Needs a reader owned by a shared_ptr; otherwise this throws std::bad_weak_ptr.
    return shared_from_this();
}

std::shared_ptr<IPreferenceGroup> CPreferencesReader::Group() { return shared_from_this(); }

}  // namespace rw
