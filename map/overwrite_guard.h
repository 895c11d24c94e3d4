#pragma once

#include <filesystem>

namespace trasa {

// Whether two paths name the same file, also through links, "." and ".."; a file that does not
// exist yet is told by its path.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Writing the moves into the map file would destroy the map that was just read.
void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath);

} // namespace trasa
