#include "overwrite_guard.h"

#include <stdexcept>
#include <system_error>

namespace trasa {

std::filesystem::path resolvedPath(const std::filesystem::path& path, std::error_code& error) {
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool aExists = std::filesystem::exists(a, error);
    const bool bExists = std::filesystem::exists(b, error);
    if (aExists && bExists)
        return std::filesystem::equivalent(a, b, error) && !error;
    if (aExists || bExists)
        return false;
    const std::filesystem::path aResolved = resolvedPath(a, error);
    if (error)
        return false;
    const std::filesystem::path bResolved = resolvedPath(b, error);
    return !error && aResolved == bResolved;
}

void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath) {
    if (sameFile(mapPath, movePath))
        throw std::runtime_error("Soubor s trasou nesmí být soubor mapy");
}

} // namespace trasa
