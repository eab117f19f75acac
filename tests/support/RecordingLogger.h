#pragma once

#include <string>
#include <vector>

#include "platform/messaging/CMessageFormatter.h"
#include "reportwriting/ILogger.h"
#include "reportwriting/RWError.h"

namespace rw::test {

// A logger that keeps every line it is given, trace lines included.
class RecordingLogger : public ILogger {
public:
    void Initialize(const std::string&, const Variant&) override { ++initializations; }
    void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) override {
        lines.push_back(std::to_string(level) + " " + CMessageFormatter::Substitute(format, inserts));
    }
    bool IsEnabled(int32_t) const override { return true; }

    std::vector<std::string> lines;
    int initializations = 0;
};

// A logger that fails on every Enter line with error 31 and keeps every other line.
class FailingEnterLogger : public RecordingLogger {
public:
    static constexpr int32_t kError = 31;
    void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) override {
        if (format.find("Enter") != std::string::npos) throw RWError(kError, "logger down");
        RecordingLogger::Log(level, format, inserts);
    }
};

}  // namespace rw::test
