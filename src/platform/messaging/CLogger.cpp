#include "platform/messaging/CLogger.h"

#include <cstdlib>
#include <cstring>

#include "platform/messaging/CMessageFormatter.h"

namespace rw {

CLogger::CLogger() {
    const char* trace = std::getenv("RW_TRACE");
    tracing_ = trace && *trace && std::strcmp(trace, "0") != 0;
    if (const char* path = std::getenv("RW_LOG_FILE"); path && *path) {
        file_ = std::fopen(path, "a");
    }
}

CLogger::~CLogger() {
    if (file_) std::fclose(file_);
}

void CLogger::Initialize(const std::string& componentName, const Variant&) {
    componentName_ = componentName;
}

bool CLogger::IsEnabled(int32_t level) const { return level != loglevel::Trace || tracing_; }

void CLogger::Log(int32_t level, const std::string& format, std::vector<Variant>& inserts) {
    if (!IsEnabled(level)) return;
    const std::string line = CMessageFormatter::Substitute(format, inserts);
    std::FILE* out = file_ ? file_ : stderr;
    std::fprintf(out, "[%s][%d] %s\n", componentName_.c_str(), level, line.c_str());
    std::fflush(out);
}

}  // namespace rw
