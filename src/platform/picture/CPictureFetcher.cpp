#include "platform/picture/CPictureFetcher.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/picture/PictureErrors.h"

namespace rw {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr long kMaxRedirects = 5;
constexpr size_t kReadChunk = 64 * 1024;

using namespace picture_errors;

// Closes the descriptor on every way out.
class FileHandle {
public:
    explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
    ~FileHandle() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

RWError TooLarge(int64_t maxBytes) {
    return PictureError(SizeLimit, "The picture's file is larger than " + std::to_string(maxBytes) + " bytes");
}

int OpenRegularFile(const std::string& fileName) {
    // Opening without blocking: a FIFO with no writer must not hold the load.
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        // Saved at once, because building the message may itself change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) throw PictureError(FileNotFound, "File not found: " + fileName);
        throw PictureError(PathFileAccess, "Path/File access error: " + fileName + ": " + std::strerror(error));
    }
    return descriptor;
}

// The value of one hexadecimal digit in either case, or -1 for any other character, so that a bad
// digit stays distinct from '0'.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What Download shares with the two libcurl callbacks, which receive it as their untyped user
// pointer. The cancel flag is borrowed and must outlive the transfer.
struct Transfer {
    std::vector<uint8_t> bytes;
    int64_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

// Appends one piece of the body. Returning less than the length offered makes libcurl stop with
// CURLE_WRITE_ERROR, and tooLarge lets DownloadError tell this stop from other write errors. With
// a limit of 100 and 90 bytes held, a piece of 10 is taken and one of 11 is refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (static_cast<int64_t>(transfer->bytes.size() + length) > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // stops the transfer
    }
    transfer->bytes.insert(transfer->bytes.end(), data, data + length);
    return length;
}

// A nonzero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, so a cancel
// takes effect even while no body data arrives.
int TransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load(std::memory_order_relaxed) ? 1 : 0;
}

class CurlHandle {
public:
    CurlHandle() : handle_(curl_easy_init()) {
        if (!handle_) throw RWError(errors::OutOfMemory, "Out of memory");
    }
    ~CurlHandle() { curl_easy_cleanup(handle_); }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // The value goes through a C variable argument list, which converts nothing to the type the
    // option expects. Callers must pass that exact type, hence the 1L constants and the casts to
    // long and curl_off_t.
    template <class T>
    void Set(CURLoption option, T value) {
        if (curl_easy_setopt(handle_, option, value) != CURLE_OK) {
            throw PictureError(DownloadFailed, "The download cannot be set up (option " +
                                                   std::to_string(static_cast<int>(option)) + ")");
        }
    }
    CURL* Get() const { return handle_; }

private:
    CURL* handle_;
};

// libcurl keeps the pointers to transfer and errorText, so both must stay alive and in place until
// the transfer has ended.
void Configure(CurlHandle& curl, const std::string& address, const PictureLimits& limits,
               Transfer& transfer, char* errorText) {
    curl.Set(CURLOPT_URL, address.c_str());
    curl.Set(CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.Set(CURLOPT_DEFAULT_PROTOCOL, "http");  // "www." addresses
    curl.Set(CURLOPT_FOLLOWLOCATION, 1L);
    curl.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for its timeouts, which would be unsound here because
    // downloads run on several threads.
    curl.Set(CURLOPT_NOSIGNAL, 1L);
    curl.Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl.Set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutMs));
    curl.Set(CURLOPT_FAILONERROR, 1L);
    // Stops early when the server announces a length over the limit; WriteBody counts the bytes
    // that really arrive, for servers that announce none.
    curl.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl.Set(CURLOPT_WRITEFUNCTION, WriteBody);
    curl.Set(CURLOPT_WRITEDATA, &transfer);
    // Without this libcurl leaves the progress callback uncalled, and a cancel would go unnoticed.
    curl.Set(CURLOPT_NOPROGRESS, 0L);
    curl.Set(CURLOPT_XFERINFOFUNCTION, TransferProgress);
    curl.Set(CURLOPT_XFERINFODATA, &transfer);
    curl.Set(CURLOPT_ERRORBUFFER, errorText);
}

RWError DownloadError(CURLcode code, const Transfer& transfer, const std::string& address,
                      const char* errorText) {
    // The error buffer holds the more exact text but may be empty, and then the general text for
    // the code is used.
    const std::string detail = *errorText ? errorText : curl_easy_strerror(code);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
        // The callback aborts only on the cancel flag, which CPictureJob::Wait sets at its
        // deadline, so this too counts as a passed time limit.
        case CURLE_ABORTED_BY_CALLBACK:
            return PictureError(Timeout, "The download passed its time limit: " + address);
        case CURLE_FILESIZE_EXCEEDED:
            return TooLarge(transfer.maxBytes);
        case CURLE_WRITE_ERROR:
            if (transfer.tooLarge) return TooLarge(transfer.maxBytes);
            break;
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The first address always has an allowed scheme, so only a redirect gets here.
            return PictureError(RefusedRedirect, "A redirect was refused (" + detail + "): " + address);
        default:
            break;
    }
    return PictureError(DownloadFailed, "The download failed (" + detail + "): " + address);
}

}  // namespace

CPictureFetcher::CPictureFetcher() {
    // Fetchers may be constructed on several threads, but libcurl's process-wide setup must run
    // once, before the first handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::vector<uint8_t> CPictureFetcher::ReadFile(const std::string& fileName, const PictureLimits& limits,
                                               const std::atomic<bool>& cancelled) {
    // The system call takes a C string, so an embedded null would cut the name short and open a
    // different file.
    if (fileName.find('\0') != std::string::npos) throw PictureError(FileNotFound, "File not found");
    const FileHandle file(OpenRegularFile(fileName));
    struct stat status {};
    // The check is made on the open descriptor, not on the path, so it holds for the very file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw PictureError(PathFileAccess, "Path/File access error: not a regular file: " + fileName);
    }
    if (status.st_size > limits.maxBytes) throw TooLarge(limits.maxBytes);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(status.st_size));
    uint8_t chunk[kReadChunk];
    for (;;) {
        // Asked before each chunk, so at most one read of 64 KiB separates a cancel from its
        // effect.
        if (cancelled.load(std::memory_order_relaxed)) {
            throw PictureError(Timeout, "Reading the file passed its time limit: " + fileName);
        }
        const ssize_t count = ::read(file.Get(), chunk, sizeof chunk);
        if (count == 0) break;
        if (count < 0) {
            // A signal interrupted the read before any data came; nothing is lost and the read is
            // repeated.
            if (errno == EINTR) continue;
            throw PictureError(PathFileAccess, "Path/File access error: " + fileName + ": " + std::strerror(errno));
        }
        // The file may have grown since it was measured.
        if (static_cast<int64_t>(bytes.size()) + count > limits.maxBytes) throw TooLarge(limits.maxBytes);
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
}

std::string CPictureFetcher::PathOfFileAddress(const std::string& address) {
    std::string_view rest = std::string_view(address).substr(kFileScheme.size());
    for (std::string_view host : {"localhost/", "/"}) {
        if (rest.starts_with(host)) {
            // Leaves the last character of the matched host, the slash, so that the path stays
            // absolute.
            rest.remove_prefix(host.size() - 1);
            std::string path;
            for (size_t i = 0; i < rest.size(); ++i) {
                if (rest[i] != '%') {
                    path += rest[i];
                    continue;
                }
                // Both digits must lie inside the text: in "/a%4" the percent sign is at index 2
                // of 4, so index 4 is out of range and the escape is refused. The low digit is
                // looked at only after a good high one.
                const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
                const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
                // "%00" is refused as well, because a null character would end the path early.
                if (low < 0 || (high == 0 && low == 0)) {
                    throw PictureError(RefusedAddress, "A bad escape in the address: " + address);
                }
                path += static_cast<char>(high * 16 + low);
                i += 2;
            }
            return path;
        }
    }
    throw PictureError(RefusedAddress, "Only local files can be read: " + address);
}

std::vector<uint8_t> CPictureFetcher::Download(const std::string& address, const PictureLimits& limits,
                                               const std::atomic<bool>& cancelled) {
    if (address.starts_with(kFileScheme)) return ReadFile(PathOfFileAddress(address), limits, cancelled);
    Transfer transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.cancelled = &cancelled;
    char errorText[CURL_ERROR_SIZE] = {};
    CurlHandle curl;
    Configure(curl, address, limits, transfer, errorText);
    const CURLcode code = curl_easy_perform(curl.Get());
    if (code != CURLE_OK) throw DownloadError(code, transfer, address, errorText);
    // A member of a local object is not moved implicitly on return, so without the move the whole
    // body would be copied.
    return std::move(transfer.bytes);
}

}  // namespace rw
