#pragma once

#include <QByteArray>
#include <QImage>

namespace trasa {

// The image as the bytes of a PNG file: an 8-bit palette of the colours it holds, compressed for
// speed rather than size. Decoding it gives the same pixels. Images of more than 256 colours are
// left to Qt's encoder. Throws when the image cannot be encoded.
QByteArray encodePng(const QImage& image);

} // namespace trasa
