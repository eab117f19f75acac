#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace rw::test {

// A folder of its own for one test, made anew under the temporary folder with a name no other
// folder there has (mkdtemp), so that runs of the suite side by side on one machine never meet in
// it, and removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rw-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `bytes` to a file named `name` in the folder; answers its path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const auto path = path_ / name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::filesystem::path Path(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& Root() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace rw::test
