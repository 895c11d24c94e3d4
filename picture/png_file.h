#pragma once

#include <QImage>

#include <filesystem>

namespace trasa {

// Writes the image as a PNG file, replacing one of the same name only once the new one is
// complete, as every output file is (see OutputFile). A failure leaves whatever was there before
// and throws. The name is taken byte for byte, also where it is not valid text.
void savePng(const QImage& image, const std::filesystem::path& path);

} // namespace trasa
