#include "file_names.h"

#include <algorithm>
#include <string>

namespace trasa {

namespace {

int foldCase(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

} // namespace

std::filesystem::path withExtension(std::filesystem::path name, std::string_view extension) {
    // Compared on the system's own form of the name, so that a name that is not text stays intact.
    const auto& native = name.native();
    const bool ends = native.size() >= extension.size() &&
                      std::equal(extension.begin(), extension.end(),
                                 native.end() - static_cast<std::ptrdiff_t>(extension.size()),
                                 [](char wanted, auto given) {
                                     return foldCase(wanted) == foldCase(static_cast<int>(given));
                                 });
    if (!ends)
        name += extension;
    return name;
}

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

QString shownName(const std::filesystem::path& path) {
    // On POSIX the bytes as they are, on Windows converted from UTF-16.
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

} // namespace trasa
