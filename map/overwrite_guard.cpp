/*
 * Keys two files and compares the keys, so that another name or a link for the map is still
 * recognised as the map.
 */
#include "overwrite_guard.h"

#include "io_error.h"

#include <stdexcept>
#include <system_error>

namespace trasa {

FileKey fileKey(const std::filesystem::path& path) {
    if (const std::optional<FileIdentity> identity = fileIdentity(path))
        return *identity;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    // Resolves the part of the path that exists and keeps the rest, so a file not yet created gets
    // a key too.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

std::optional<FileKey> outputKey(const std::filesystem::path& output) {
    try {
        return fileKey(outputTarget(output));
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath) {
    // An empty outputKey equals no key, so an output whose links refuse the writing passes here.
    if (outputKey(movePath) == fileKey(mapPath))
        throw std::runtime_error("Soubor s trasou nesmí být soubor mapy");
}

} // namespace trasa
