#pragma once

#include <functional>
#include <memory>
#include <string>

#include "reportwriting/IPreferencesReader.h"

namespace rw {

// The user's designer preferences, read in Initialize from the settings file that
// RW_PREFERENCES_FILE names ("RulerUnit=1", "GridSize=2"; '#' starts a comment line) and then from
// the environment variables RW_RULER_UNIT and RW_GRID_SIZE, which win over the file. A setting
// found nowhere keeps its default: the ruler follows the system's measurement, the grid is medium.
// The reader is its own root item and preference group.
class CPreferencesReader : public IPreferencesReader,
                           public IPreferenceItem,
                           public IPreferenceGroup,
                           public std::enable_shared_from_this<CPreferencesReader> {
public:
    static constexpr int32_t kRulerFollowsSystem = 2;
    static constexpr int32_t kGridMedium = 1;

    // Status 3 with error 53 when the named file cannot be read, 13 when a setting is not a
    // whole number; the settings then keep their defaults.
    void Initialize(const std::shared_ptr<IServerSession>& session, ErrorInfoPtr& errorInfo,
                    RWStatus& status) override;
    std::shared_ptr<IPreferenceItem> Root() override;
    std::shared_ptr<IPreferenceGroup> Group() override;
    int32_t RulerUnit() override { return rulerUnit_; }
    int32_t GridSize() override { return gridSize_; }

    // Calls `visit(name, value)` for each "name=value" line of a settings file, in order, names
    // and blanks around them trimmed; blank lines, '#' comments and lines without '=' are passed
    // over. Raises 53 when the file cannot be read.
    static void ForEachSetting(const std::string& path,
                               const std::function<void(const std::string&, const std::string&)>& visit);

private:
    void Read();
    void Set(const std::string& name, const std::string& value);

    bool initialized_ = false;
    int32_t rulerUnit_ = kRulerFollowsSystem;
    int32_t gridSize_ = kGridMedium;
};

}  // namespace rw
