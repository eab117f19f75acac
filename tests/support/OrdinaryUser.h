#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

namespace rw::test {

// What a call did in a child process run as an ordinary user.
struct OrdinaryUserRun {
    std::string skipped;  // why the child could not run as an ordinary user; empty when it ran
    std::string raised;   // the description of the error the call raised; empty when it raised none
};

// Runs `call` in a child process as an ordinary user, so that permissions hold it back as they
// hold back a host's user: root's child drops to user and group 65534 ("nobody"), anyone else's is
// one already. It must reach `folder`. With `fileSizeLimit` (0: none) it may write no file past
// that many bytes, and SIGXFSZ is ignored, so a write there fails as on a full disk.
OrdinaryUserRun RunAsOrdinaryUser(const std::filesystem::path& folder, rlim_t fileSizeLimit,
                                  const std::function<void()>& call);

}  // namespace rw::test
