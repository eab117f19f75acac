#pragma once

#include "reportwriting/IMeasurementSetting.h"

namespace rw {

// The measurement setting of the user's locale: the locale that LC_ALL, LC_MEASUREMENT or LANG
// names, in that order, as the C library chooses it. The process's own locale is not touched.
// Nothing when none of them is set or the named locale is not installed.
class CLocaleMeasurement : public IMeasurementSetting {
public:
    std::optional<std::string> Value() override;
};

}  // namespace rw
