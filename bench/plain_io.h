#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trasa::bench {

// What the operating system's plain calls cost for a file's bytes: the whole file read, or the
// bytes written to a file created anew, with no buffering and no checks beyond the calls'.
std::size_t plainRead(const std::filesystem::path& path, std::string& buffer);
void plainWrite(const std::filesystem::path& path, std::string_view bytes);

} // namespace trasa::bench
