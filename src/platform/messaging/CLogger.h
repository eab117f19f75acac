#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "reportwriting/ILogger.h"

namespace rw {

// Writes log lines to standard error, or to the file named by RW_LOG_FILE; when that file cannot be
// opened (its folder does not exist), one line on standard error says so and the log goes there.
// Trace lines (level 32) are dropped unless RW_TRACE is set to something other than "0" or
// tracing is switched on here.
class CLogger : public ILogger {
public:
    CLogger();
    ~CLogger() override;

    void Initialize(const std::string& componentName, const Variant& option) override;
    void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) override;
    bool IsEnabled(int32_t level) const override;

    void SetTracing(bool on) { tracing_ = on; }

private:
    std::string componentName_;
    std::FILE* file_ = nullptr;  // owned when opened from RW_LOG_FILE
    bool tracing_ = false;
};

}  // namespace rw
