#pragma once

#include <filesystem>

namespace rwdemo {

// Writes a 24-bit BMP of `width` x `height` pixels, a gradient, to `path`, for the steps that load
// a picture. Raises a DemoShortfall naming the file and the system's reason when it cannot be
// written whole.
void WriteSamplePicture(const std::filesystem::path& path, int width, int height);

}  // namespace rwdemo
