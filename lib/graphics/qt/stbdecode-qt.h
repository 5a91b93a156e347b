// stbdecode-qt: the files Qt's readers get wrong or refuse, decoded by stb_image.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

namespace nuvik {

/// True when `bytes` are a 16-bit PNG with a transparent colour (a tRNS
/// chunk), which Qt 6.4's PNG reader decodes into scrambled pixels.
bool isSixteenBitPngWithTransparentColour(const QByteArray& bytes);

/// True when `bytes` start like a TGA or PNG file that stb_image reads.
bool stbRecognises(const QByteArray& bytes);

/// The pixels of a TGA or PNG file; null, with the reason in `*problem`, when
/// they cannot be decoded.
QImage decodeWithStb(const QByteArray& bytes, std::string* problem);

/// True when `bytes` start with the PNG signature.
bool isPng(const QByteArray& bytes);

/// True when every chunk of the PNG file `bytes` holds the checksum of its
/// type and data, which stb_image does not check; else false, with the chunk
/// that does not in `*problem`.
bool pngChunksIntact(const QByteArray& bytes, std::string* problem);

}  // namespace nuvik
