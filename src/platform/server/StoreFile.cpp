#include "platform/server/StoreFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

constexpr const char* kCannotRead = "The server file cannot be read: ";
constexpr const char* kCannotWrite = "The server file cannot be written: ";
constexpr std::size_t kChunk = 64 * 1024;
constexpr int kMostLinks = 40;      // as many as the system itself follows
constexpr int kNameAttempts = 100;  // names taken by other files before the save gives up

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

// What the call that failed was doing: the remedy depends on it.
enum class Step {
    Read,
    WriteFile,  // looking at the file to replace, or making the new one beside it
    Replace,    // filling the new file and renaming it over the old
};

Reason ReasonFor(int error, const std::string& path, Step step) {
    switch (error) {
        case EISDIR: return {"is a folder", "name a file, not a folder"};
        case ENOTDIR: return {"a part of the path is no folder", "check the path"};
        case EACCES:
        case EPERM:
            return {"permission denied", step == Step::Replace ? "check the permissions of the file and its folder"
                                                                : "check the file's permissions"};
        case ENOENT:
            if (!FolderExists(std::filesystem::path(path).parent_path())) {
                return {"no such folder",
                        step == Step::Read ? "check the path" : "create the folder, or name a file in another"};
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

[[noreturn]] void FailFor(const char* prefix, const std::string& path, int error, Step step) {
    const Reason reason = ReasonFor(error, path, step);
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

// The file a save replaces: `path` itself, or the file its links lead to, so that a save through a
// link replaces the file and keeps the link. A link that leads nowhere names the file the save makes.
std::filesystem::path FileBehind(const std::string& path) {
    std::filesystem::path at(path);
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code notALink;
        const std::filesystem::path target = std::filesystem::read_symlink(at, notALink);
        if (notALink) return at;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at;  // a loop of links: looking the file up says so
}

// The folder a save writes its new file in, as the user would name it.
std::string FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code ignored;
    return folder.empty() ? std::filesystem::current_path(ignored).string() : folder.string();
}

// The file that is at `file` now, which the save will replace; none when there is none. Only a plain
// file this process may write is replaced: a rename over a file needs no right to the file, only to
// its folder, so a file its owner made read-only would otherwise go to whoever may write the folder.
std::optional<struct stat> ReplaceableFile(const std::string& path, const std::filesystem::path& file) {
    struct stat existing {};
    if (::stat(file.c_str(), &existing) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;  // making the new file says why
        FailFor(kCannotWrite, path, errno, Step::WriteFile);
    }
    if (S_ISDIR(existing.st_mode)) FailFor(kCannotWrite, path, EISDIR, Step::WriteFile);
    if (!S_ISREG(existing.st_mode)) {
        Fail(failures::InvalidArgument,
             WithRemedy(kCannotWrite + path + " (is a device, pipe or socket, not a file)", "name a plain file"));
    }
    // The system itself answers, for this process's own user and groups (owner, group, access
    // lists, a read-only mount, an immutable file); nothing is opened, so nobody watching the file
    // hears of a write.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        FailFor(kCannotWrite, path, errno, Step::WriteFile);
    return existing;
}

// A new file beside the file to replace, opened for writing, whose name no other file has.
struct NewFile {
    std::string path;
    int descriptor = -1;
};

// The longest name a file may have in the folder of `file`: the folder's own limit, else the
// system's usual one.
std::size_t NameLimit(const std::filesystem::path& file) {
    const long limit = ::pathconf(FolderOf(file).c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// How much of `name` a name of at most `room` bytes keeps: all of it when it fits, else as much
// as fits without cutting a UTF-8 character (whose first byte is followed by at most three).
std::size_t WholeCharactersWithin(const std::string& name, std::size_t room) {
    if (name.size() <= room) return name.size();
    std::size_t keep = room;
    for (int back = 0; back < 3 && keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80; ++back) --keep;
    return keep;
}

// The new file's name: the old one's, a dot and six letters or digits of chance ("server.xml.k3Fq9Z"),
// the old name cut short at its end where the whole would pass the folder's limit on a name.
std::string NameBeside(const std::filesystem::path& file, std::size_t limit, std::mt19937& chance) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kChanceLetters = 6;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string name = file.filename().string();
    name.resize(WholeCharactersWithin(name, limit > kChanceLetters + 1 ? limit - kChanceLetters - 1 : 0));
    name += '.';
    for (std::size_t i = 0; i < kChanceLetters; ++i) name += kLetters[letter(chance)];
    return (file.parent_path() / name).string();
}

// Refuses a save whose folder may not be written to: the save never writes the file itself, as a
// write that fails there part way could not be put back.
[[noreturn]] void FailForFolder(const std::string& path, const std::filesystem::path& file) {
    Fail(failures::InvalidArgument,
         WithRemedy(kCannotWrite + path + " (its folder " + FolderOf(file) +
                        " may not be written to, and a save writes the new file there before it replaces the old)",
                    "check the folder's permissions, or name a file in another folder"));
}

// Made with the permissions a new file gets (the umask's), nothing in it yet.
NewFile MakeBeside(const std::string& path, const std::filesystem::path& file) {
    std::mt19937 chance(std::random_device{}());
    const std::size_t limit = NameLimit(file);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        NewFile made{NameBeside(file, limit, chance)};
        made.descriptor = ::open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (made.descriptor >= 0) return made;
        if (errno == EACCES || errno == EPERM) FailForFolder(path, file);
        if (errno != EEXIST) FailFor(kCannotWrite, path, errno, Step::WriteFile);
    }
    FailFor(kCannotWrite, path, EEXIST, Step::WriteFile);
}

// Gives the new file the old one's permissions and, where the system lets this process (root), its
// owner; anyone else's save makes the file theirs, as a file written anew would be, in the old one's
// group when they belong to it. 0, or the system's error.
int KeepOwnerAndPermissions(int descriptor, const struct stat& old) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(descriptor, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Writes all of `text`, then waits until the disk holds it: a rename must never put a file in place
// whose bytes are still on their way. 0, or the system's error.
int WriteWhole(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// Fills the new file, closes it and renames it over the old one's name. 0, or the system's error.
int PutInPlace(NewFile& made, const std::filesystem::path& file, std::string_view text,
               const std::optional<struct stat>& old) {
    int error = old ? KeepOwnerAndPermissions(made.descriptor, *old) : 0;
    if (!error) error = WriteWhole(made.descriptor, text);
    if (::close(std::exchange(made.descriptor, -1)) != 0 && !error) error = errno;
    if (!error && std::rename(made.path.c_str(), file.c_str()) != 0) error = errno;
    return error;
}

// The rename is kept across a crash once the folder is on the disk; a system that cannot say so
// (some file systems refuse to sync a folder) still has the file written whole.
void SyncFolder(const std::filesystem::path& file) {
    const int folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    (void)::fsync(folder);
    ::close(folder);
}

}  // namespace

std::string ReadStoreFile(const std::string& path) {
    RequireNamed(path);
    RequirePlainFile(path);
    errno = 0;
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) FailFor(kCannotRead, path, errno, Step::Read);
    std::string text;
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + kChunk);
        const std::size_t got = std::fread(text.data() + had, 1, kChunk, file.get());
        text.resize(had + got);
        if (got < kChunk) break;
    }
    if (std::ferror(file.get())) FailFor(kCannotRead, path, errno, Step::Read);
    return text;
}

void WriteStoreFile(const std::string& path, std::string_view text) {
    RequireNamed(path);
    const std::filesystem::path file = FileBehind(path);
    const std::optional<struct stat> old = ReplaceableFile(path, file);
    NewFile made = MakeBeside(path, file);
    if (const int error = PutInPlace(made, file, text, old)) {
        ::unlink(made.path.c_str());
        FailFor(kCannotWrite, path, error, Step::Replace);
    }
    SyncFolder(file);
}

}  // namespace rw::server
