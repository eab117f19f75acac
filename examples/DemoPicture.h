#pragma once

#include <filesystem>

namespace rwdemo {

// Where a run of the demo writes the picture its steps load: a scratch file in the folder of
// temporary files (TMPDIR, else /tmp), named after the run's process so that runs side by side
// never share one. Raises when TMPDIR names no folder.
std::filesystem::path ScratchPicturePath();
// Removes the run's scratch picture, if it wrote one.
void RemoveScratchPicture();

// Writes a 24-bit BMP of `width` x `height` pixels, a gradient, to `path`, for the steps that load
// a picture. Raises a DemoShortfall naming the file and the system's reason when it cannot be
// written whole.
void WriteSamplePicture(const std::filesystem::path& path, int width, int height);

}  // namespace rwdemo
