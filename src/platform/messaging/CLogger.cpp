#include "platform/messaging/CLogger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/messaging/CMessageFormatter.h"

namespace rw {

namespace {

// A user who set RW_LOG_FILE looks for the log there: when the file cannot be opened, standard
// error says so, once per process and path (a logger is made per thread).
void SayLogFileUnusable(const std::string& path, int error) {
    static std::mutex mutex;
    static std::set<std::string> said;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!said.insert(path).second) return;
    }
    std::fprintf(stderr, "RW_LOG_FILE names %s, which cannot be opened for writing (%s): the log goes to standard error\n",
                 path.c_str(), std::strerror(error));
    std::fflush(stderr);
}

}  // namespace

CLogger::CLogger() {
    const char* trace = std::getenv("RW_TRACE");
    tracing_ = trace && *trace && std::strcmp(trace, "0") != 0;
    if (const char* path = std::getenv("RW_LOG_FILE"); path && *path) {
        file_ = std::fopen(path, "a");
        if (!file_) SayLogFileUnusable(path, errno);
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
