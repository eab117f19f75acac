#include "platform/server/StoreFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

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

// What the system said of `path`, in the words of someone choosing a file.
std::string Reason(int error, const std::string& path) {
    switch (error) {
        case EISDIR: return "is a folder";
        case ENOTDIR: return "a part of the path is no folder";
        case EACCES:
        case EPERM: return "permission denied";
        case ENOENT:
            return FolderExists(std::filesystem::path(path).parent_path()) ? "no such file" : "no such folder";
        default: break;
    }
    std::string text = std::generic_category().message(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

[[noreturn]] void FailFor(const char* prefix, const std::string& path, int error) {
    Fail(failures::InvalidArgument, prefix + path + " (" + Reason(error, path) + ")");
}

// Refuses what is no plain file before it is read; a path that does not exist is left to the
// open, which says why.
void RequirePlainFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) return;
    if (std::filesystem::is_directory(status)) {
        Fail(failures::InvalidArgument, path + " is a folder, not a server file");
    }
    if (!std::filesystem::is_regular_file(status)) {
        Fail(failures::InvalidArgument, path + " is a device, pipe or socket, not a server file");
    }
}

}  // namespace

std::string ReadStoreFile(const std::string& path) {
    RequirePlainFile(path);
    errno = 0;
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) FailFor(kCannotRead, path, errno);
    std::string text;
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + kChunk);
        const std::size_t got = std::fread(text.data() + had, 1, kChunk, file.get());
        text.resize(had + got);
        if (got < kChunk) break;
    }
    if (std::ferror(file.get())) FailFor(kCannotRead, path, errno);
    return text;
}

void WriteStoreFile(const std::string& path, std::string_view text) {
    errno = 0;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) FailFor(kCannotWrite, path, errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                         std::fflush(file.get()) == 0;
    const int error = errno;
    if (std::fclose(file.release()) != 0 || !written) FailFor(kCannotWrite, path, written ? errno : error);
}

}  // namespace rw::server
