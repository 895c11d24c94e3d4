#pragma once

#include <filesystem>

namespace trasa::test {

// A fresh folder under the system's temporary folder that only its owner may enter, removed with
// everything in it, names that are not UTF-8 included.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path path(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace trasa::test
