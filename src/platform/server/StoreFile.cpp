#include "platform/server/StoreFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

constexpr const char* kCannotRead = "The server file cannot be read: ";
constexpr const char* kCannotWrite = "The server file cannot be written: ";
constexpr std::size_t kChunk = 64 * 1024;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

bool FolderExists(const std::filesystem::path& folder) {
    std::error_code ignored;
    return folder.empty() || std::filesystem::is_directory(folder, ignored);
}

// What the system said of `path`, in the words of someone choosing a file, and what they can do
// about it (nothing where the reason is all there is to say).
struct Reason {
    std::string what;
    const char* remedy;
};

// The system's own text for `error`, as the middle of a sentence.
std::string SystemText(int error) {
    std::string text = std::generic_category().message(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

Reason ReasonFor(int error, const std::string& path, bool writing) {
    switch (error) {
        case EISDIR: return {"is a folder", "name a file, not a folder"};
        case ENOTDIR: return {"a part of the path is no folder", "check the path"};
        case EACCES:
        case EPERM:
            return {"permission denied", writing ? "check the permissions of the file and its folder"
                                                 : "check the file's permissions"};
        case ENOENT:
            if (!FolderExists(std::filesystem::path(path).parent_path())) {
                return {"no such folder", writing ? "create the folder, or name a file in another" : "check the path"};
            }
            return {"no such file", "check the file's name"};
        case ENOSPC: return {SystemText(error), "make room, or name a file on another disk"};
        case EROFS: return {SystemText(error), "name a file on a disk that can be written"};
        default: return {SystemText(error), ""};
    }
}

// The failure's text: what happened, then what to do about it.
std::string WithRemedy(const std::string& happened, const char* remedy) {
    return *remedy ? happened + "; " + remedy : happened;
}

[[noreturn]] void FailFor(const char* prefix, const std::string& path, int error, bool writing) {
    const Reason reason = ReasonFor(error, path, writing);
    Fail(failures::InvalidArgument, WithRemedy(prefix + path + " (" + reason.what + ")", reason.remedy));
}

// An empty path names no file: said so, rather than as a missing file without a name.
void RequireNamed(const std::string& path) {
    if (path.empty()) Fail(failures::InvalidArgument, WithRemedy("No server file is named", "name a file"));
}

// Refuses what is no plain file before it is read; a path that does not exist is left to the
// open, which says why.
void RequirePlainFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) return;
    if (std::filesystem::is_directory(status)) {
        Fail(failures::InvalidArgument, WithRemedy(path + " is a folder, not a server file", "name a file, not a folder"));
    }
    if (!std::filesystem::is_regular_file(status)) {
        Fail(failures::InvalidArgument,
             WithRemedy(path + " is a device, pipe or socket, not a server file", "name a plain file"));
    }
}

// Writes `text` into `file` and closes it: 0, or the system's error.
int WriteAndClose(File file, std::string_view text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                         std::fflush(file.get()) == 0;
    const int error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written) return error ? error : EIO;
    return closed ? 0 : (errno ? errno : EIO);
}

// A plain file that exists is replaced by a file written beside it and renamed over it, with the
// old one's permissions and owner, so a write that fails part way (a full disk) leaves it as it
// was: it may hold a host's every document. A link's file is replaced, not the link. False,
// nothing done, where there is no such file or no file can be made beside it (a folder the user
// may not write to): the file is then written in place.
bool ReplaceFile(const std::string& path, std::string_view text) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return false;
    const std::filesystem::path target = std::filesystem::canonical(path, ignored);
    struct stat old {};
    if (target.empty() || ::stat(target.c_str(), &old) != 0) return false;
    std::string temporary = target.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return false;
    // Only root may hand the file back to its owner; anyone else's save becomes theirs, as a file
    // written anew would be.
    (void)!::fchown(descriptor, old.st_uid, old.st_gid);
    std::FILE* opened = ::fchmod(descriptor, old.st_mode & 07777) == 0 ? ::fdopen(descriptor, "wb") : nullptr;
    int error = 0;
    if (opened) {
        error = WriteAndClose(File(opened), text);
    } else {
        error = errno;
        ::close(descriptor);
    }
    if (!error && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        std::remove(temporary.c_str());
        FailFor(kCannotWrite, path, error, true);
    }
    return true;
}

}  // namespace

std::string ReadStoreFile(const std::string& path) {
    RequireNamed(path);
    RequirePlainFile(path);
    errno = 0;
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) FailFor(kCannotRead, path, errno, false);
    std::string text;
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + kChunk);
        const std::size_t got = std::fread(text.data() + had, 1, kChunk, file.get());
        text.resize(had + got);
        if (got < kChunk) break;
    }
    if (std::ferror(file.get())) FailFor(kCannotRead, path, errno, false);
    return text;
}

void WriteStoreFile(const std::string& path, std::string_view text) {
    RequireNamed(path);
    if (ReplaceFile(path, text)) return;
    errno = 0;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) FailFor(kCannotWrite, path, errno, true);
    if (const int error = WriteAndClose(std::move(file), text)) FailFor(kCannotWrite, path, error, true);
}

}  // namespace rw::server
