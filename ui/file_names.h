#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

namespace trasa {

// The name with the extension (".txt") appended, unless it already ends in it in any case.
std::filesystem::path withExtension(std::filesystem::path name, std::string_view extension);

// The file that a name typed, chosen or dropped as text stands for.
std::filesystem::path toPath(const QString& text);

// A file's name as text for the user. Bytes that are not UTF-8 show as replacement characters, so
// the text does not always lead back to the file: keep the path beside it.
QString shownName(const std::filesystem::path& path);

} // namespace trasa
