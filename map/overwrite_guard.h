#pragma once

#include "os_file.h"

#include <filesystem>
#include <optional>
#include <variant>

namespace trasa {

// What tells a file apart from the others: one that exists by its identity, whatever names it has;
// a name that names no file yet by its path made absolute, with the folders on it resolved and "."
// and ".." dropped.
using FileKey = std::variant<FileIdentity, std::filesystem::path>;

// The file `path` names, every link on it followed by the system, as reading the file does.
FileKey fileKey(const std::filesystem::path& path);

// The file that writing to `output` reaches, its last links followed as the writing follows them
// (outputTarget); nothing where those links refuse the writing, which then touches no file.
std::optional<FileKey> outputKey(const std::filesystem::path& output);

// Writing the moves into the map file would destroy the map that was just read.
void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath);

} // namespace trasa
