/*
 * Builds a gradient bitmap in memory and writes it out in one call. The scratch name comes from
 * the process id, so the path handed out and the later removal agree without stored state,
 * provided the temporary folder stays the same.
 */
#include "DemoPicture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "CDemoSteps.h"

namespace rwdemo {

namespace {

std::vector<uint8_t> Bitmap(int width, int height) {
    // Rows are padded to a multiple of four bytes: width 5 needs 15, so the stride is 16.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t offset = 14 + 40;
    std::vector<uint8_t> bytes;
    const auto put = [&](uint32_t value, int size) {
        // Low byte first, as BMP requires: 0x4D42 comes out as the letters BM.
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(0x4D42, 2), put(offset + stride * height, 4), put(0, 4), put(offset, 4);
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int y = 0; y < height; ++y) {
        // A positive height stores rows bottom-up, so green grows upwards; the three bytes fall in
        // blue, green, red order.
        for (int x = 0; x < width; ++x) put(static_cast<uint32_t>((x * 255 / width) << 16 | (y * 255 / height) << 8), 3);
        put(0, static_cast<int>(stride) - width * 3);
    }
    return bytes;
}

std::string ScratchName() { return "rwdemo-picture-" + std::to_string(::getpid()) + ".bmp"; }

}  // namespace

std::filesystem::path ScratchPicturePath() { return std::filesystem::temp_directory_path() / ScratchName(); }

void RemoveScratchPicture() {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    if (!ignored) std::filesystem::remove(folder / ScratchName(), ignored);
}

// A picture the demo could not write would later read as "file not found": the write is checked.
void WriteSamplePicture(const std::filesystem::path& path, int width, int height) {
    const std::vector<uint8_t> bytes = Bitmap(width, height);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int error = errno;
    // Closing flushes buffered bytes, so a full disk may show only here; an earlier failure keeps
    // its own errno.
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written) return;
    throw DemoShortfall("could not write the sample picture " + path.string() + " (" +
                        std::generic_category().message(error) +
                        "): the demo writes it among the temporary files, so let TMPDIR name a folder it may write to");
}

}  // namespace rwdemo
