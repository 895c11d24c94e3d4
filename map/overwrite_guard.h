#pragma once

#include <filesystem>

namespace trasa {

// Whether two paths name the same file, also through links, "." and ".."; a file that does not
// exist yet is told by its path.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The path made absolute, with the folders on it that exist resolved and "." and ".." dropped
// from the rest, however it starts; `error` tells whether that could be done.
std::filesystem::path resolvedPath(const std::filesystem::path& path, std::error_code& error);

// Writing the moves into the map file would destroy the map that was just read.
void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath);

} // namespace trasa
