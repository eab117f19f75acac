/*
 * Runs a call in a forked child with ordinary rights and brings its outcome back through a pipe.
 * The child drops root if it has it, applies the file size limit, makes the call and writes one
 * message whose first letter gives the outcome. The parent reads to the end of the pipe, reaps the
 * child and turns the letter into a result.
 */
#include "support/OrdinaryUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

#include "reportwriting/RWError.h"

namespace rw::test {

namespace {

constexpr uid_t kNobody = 65534;
// The child's one message to its parent starts with what it is.
constexpr char kSkipped = 'S';
constexpr char kRaised = 'R';
constexpr char kDone = 'D';

std::string InChild(const std::filesystem::path& folder, rlim_t fileSizeLimit, const std::function<void()>& call) {
    // The groups go before the user: after setuid the process no longer has the right to change
    // them.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        return kSkipped + std::string("root could not become user 65534");
    if (::access(folder.c_str(), X_OK) != 0)
        return kSkipped + folder.string() + " cannot be reached as an ordinary user";
    if (fileSizeLimit != 0) {
        // The default action of SIGXFSZ would end the child; ignored, the write fails with an
        // error the call can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSkipped + std::string("the file size could not be limited");
    }
    try {
        call();
    } catch (const RWError& error) {
        return kRaised + error.Description();
    } catch (const std::exception& error) {
        return kRaised + std::string(error.what());
    }
    // Success has a letter too, so an empty message can only mean that the child sent nothing.
    return std::string(1, kDone);
}

void WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string ReadAll(int descriptor) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(descriptor, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

OrdinaryUserRun RunAsOrdinaryUser(const std::filesystem::path& folder, rlim_t fileSizeLimit,
                                  const std::function<void()>& call) {
    int channel[2];
    if (::pipe(channel) != 0) return {"no pipe to a child process", ""};
    // Empties the stdio buffers before they are copied, or the child could write the parent's
    // pending output a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {"no child process", ""};
    }
    if (child == 0) {
        ::close(channel[0]);
        WriteAll(channel[1], InChild(folder, fileSizeLimit, call));
        ::_exit(0);
    }
    ::close(channel[1]);
    // Reading ends only once every write end is closed, hence the close above. It precedes waitpid
    // because a message larger than the pipe's buffer would block the child until someone reads.
    const std::string said = ReadAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (said.empty()) return {"", "the child process ended without a word (status " + std::to_string(status) + ")"};
    if (said[0] == kSkipped) return {said.substr(1), ""};
    // "RFile not found" gives `raised` "File not found"; "D" leaves both fields empty.
    return {"", said[0] == kRaised ? said.substr(1) : ""};
}

}  // namespace rw::test
