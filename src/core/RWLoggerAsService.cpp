/*
 * Sends Initialize, Log and IsEnabled to the wrapped logger by way of AsLogger, which first asks
 * whether this thread is already inside the logger and, if so, answers a fixed value without
 * reaching it.
 */
#include "core/RWLoggerAsService.h"

#include "platform/com/ServiceCall.h"

namespace rw {

namespace {

// Runs `call` as a call of the logger, unless the logger runs on this thread already.
template <class T, class Call>
T AsLogger(T dropped, Call&& call) {
    if (ServiceCall::Inside(service::Logger)) return dropped;
    return ServiceCall::Run(service::Logger, std::forward<Call>(call));
}

}  // namespace

// The members use logger_ unchecked, so a missing logger must stay null here instead of being
// wrapped.
std::shared_ptr<ILogger> RWLoggerAsService::Of(std::shared_ptr<ILogger> logger) {
    return logger ? std::make_shared<RWLoggerAsService>(std::move(logger)) : nullptr;
}

bool RWLoggerAsService::Enabled(ILogger& logger, int32_t level) {
    return AsLogger(false, [&] { return logger.IsEnabled(level); });
}

void RWLoggerAsService::Initialize(const std::string& componentName, const Variant& option) {
    // The 0 only gives AsLogger something to return; it is ignored.
    AsLogger(0, [&] {
        logger_->Initialize(componentName, option);
        return 0;
    });
}

void RWLoggerAsService::Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) {
    AsLogger(0, [&] {
        logger_->Log(level, format, inserts);
        return 0;
    });
}

bool RWLoggerAsService::IsEnabled(int32_t level) const { return Enabled(*logger_, level); }

}  // namespace rw
