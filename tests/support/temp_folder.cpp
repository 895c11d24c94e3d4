/*
 * Makes a folder with a random number in its name and removes it, contents included, on
 * destruction.
 */
#include "temp_folder.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace trasa::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    const fs::path parent = fs::temp_directory_path();
    std::random_device random;
    // A name that another folder took already is tried again with another number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = parent / ("trasa-" + std::to_string(random()));
        // Returns false where the folder exists and throws on other errors, so a folder made by
        // someone else is not taken over.
        if (fs::create_directory(candidate)) {
            fs::permissions(candidate, fs::perms::owner_all);
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("no temporary folder can be made in " + parent.string());
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace trasa::test
