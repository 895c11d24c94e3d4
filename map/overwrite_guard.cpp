#include "overwrite_guard.h"

#include <stdexcept>
#include <system_error>

namespace trasa {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool aExists = std::filesystem::exists(a, error);
    const bool bExists = std::filesystem::exists(b, error);
    if (aExists && bExists)
        return std::filesystem::equivalent(a, b, error) && !error;
    if (aExists || bExists)
        return false;
    // Made absolute first: the folders on the path that exist are resolved, and "." and ".."
    // dropped from the rest, however the path starts.
    const auto resolved = [&error](const std::filesystem::path& path) {
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    };
    const std::filesystem::path aResolved = resolved(a);
    if (error)
        return false;
    const std::filesystem::path bResolved = resolved(b);
    return !error && aResolved == bResolved;
}

void refuseMapAsMoveFile(const std::filesystem::path& mapPath,
                         const std::filesystem::path& movePath) {
    if (sameFile(mapPath, movePath))
        throw std::runtime_error("Soubor s trasou nesmí být soubor mapy");
}

} // namespace trasa
