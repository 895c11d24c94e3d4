#pragma once

#include <QString>

#include <string_view>

namespace trasa {

// Decodes Windows-1250 (Central European) text; a byte that the code page leaves undefined
// becomes U+FFFD.
QString fromCp1250(std::string_view bytes);
// Appends the decoded text without making a string of its own.
void appendCp1250(QString& text, std::string_view bytes);

} // namespace trasa
