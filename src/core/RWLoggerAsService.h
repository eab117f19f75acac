#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/ILogger.h"

namespace rw {

// The host's logger as the library hands it on (to the error reporter, which logs an error it
// hears of): every call of it is a call of a service (ServiceCall, the logger), at whatever level,
// so what the logger asks of the documents from inside is refused with 10 as from a trace line;
// and a call made while the logger already runs on this thread (its own call led to it) is
// dropped, so the logger is never called inside itself, and one guarded by a mutex of its own
// cannot deadlock.
class RWLoggerAsService : public ILogger {
public:
    explicit RWLoggerAsService(std::shared_ptr<ILogger> logger) : logger_(std::move(logger)) {}

    // The logger wrapped so; null for none.
    static std::shared_ptr<ILogger> Of(std::shared_ptr<ILogger> logger);
    // Whether `logger` takes lines at `level`, asked as a call of the service; false while the
    // logger runs on this thread.
    static bool Enabled(ILogger& logger, int32_t level);

    void Initialize(const std::string& componentName, const Variant& option) override;
    void Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) override;
    bool IsEnabled(int32_t level) const override;

private:
    std::shared_ptr<ILogger> logger_;
};

}  // namespace rw
