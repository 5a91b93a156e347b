// stbdecode-qt: TGA files of every kind (Qt's reader takes TrueVision 2.0 files
// only, and its ICO reader claims the others) and 16-bit PNGs with a
// transparent colour, decoded by stb_image into QImages.
#include "stbdecode-qt.h"

#include <QImageReader>  // allocationLimit: the bound Qt's readers keep

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <memory>

// Compiled in, private to this file: only the two formats it is needed for.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_TGA
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// At -O3 GCC inlines the decoder's reads into one frame and cannot see that
// its context is filled before use; the alarm is about the decoder's code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace nuvik {

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureBytes = 8;

uint32_t bigEndian(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

int byteCount(const QByteArray& bytes) {
    return static_cast<int>(std::min<qsizetype>(bytes.size(), INT32_MAX));
}

const stbi_uc* data(const QByteArray& bytes) {
    return reinterpret_cast<const stbi_uc*>(bytes.constData());
}

// The decoded pixels (16 bits for each of 4 channels) and the image made of
// them each stay within QImageReader's allocation limit.
bool fitsAllocationLimit(int width, int height) {
    constexpr qint64 kBytesPerPixel = 4 * sizeof(stbi_us);
    const qint64 limit = qint64{QImageReader::allocationLimit()} * 1024 * 1024;
    return width > 0 && height > 0 &&
           (limit <= 0 || qint64{width} * height <= limit / kBytesPerPixel);
}

uint32_t crc32Of(const char* bytes, size_t count) {
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; bit++)
                c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFU;
    for (size_t i = 0; i < count; i++)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace

bool isPng(const QByteArray& bytes) {
    return bytes.size() >= kSignatureBytes &&
           std::memcmp(bytes.constData(), kPngSignature, kSignatureBytes) == 0;
}

bool pngChunksIntact(const QByteArray& bytes, std::string* problem) {
    for (qsizetype chunk = kSignatureBytes; chunk + 12 <= bytes.size();) {
        const char* header = bytes.constData() + chunk;
        const qsizetype length = bigEndian(header);
        const std::string type(header + 4, 4);
        if (length > bytes.size() - chunk - 12) {
            *problem = "the file ends inside its " + type + " chunk";
            return false;
        }
        if (crc32Of(header + 4, static_cast<size_t>(length) + 4) !=
            bigEndian(header + 8 + length)) {
            *problem = "its " + type + " chunk fails its checksum";
            return false;
        }
        if (type == "IEND") return true;
        chunk += length + 12;  // length, type, data, CRC
    }
    *problem = "the file ends before its IEND chunk";
    return false;
}

bool isSixteenBitPngWithTransparentColour(const QByteArray& bytes) {
    if (bytes.size() < kSignatureBytes + 25 ||
        std::memcmp(bytes.constData(), kPngSignature, kSignatureBytes) != 0) {
        return false;
    }
    const char* ihdr = bytes.constData() + kSignatureBytes;
    if (std::memcmp(ihdr + 4, "IHDR", 4) != 0 || ihdr[8 + 8] != 16) return false;
    // The chunks before the pixel data: a tRNS chunk among them makes the case.
    for (qsizetype chunk = kSignatureBytes; chunk + 8 <= bytes.size();) {
        const char* header = bytes.constData() + chunk;
        if (std::memcmp(header + 4, "tRNS", 4) == 0) return true;
        if (std::memcmp(header + 4, "IDAT", 4) == 0) return false;
        chunk += qsizetype{12} + bigEndian(header);  // length, type, data, CRC
    }
    return false;
}

bool stbRecognises(const QByteArray& bytes) {
    int width = 0;
    int height = 0;
    int channels = 0;
    return stbi_info_from_memory(data(bytes), byteCount(bytes), &width, &height, &channels) != 0;
}

QImage decodeWithStb(const QByteArray& bytes, std::string* problem) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data(bytes), byteCount(bytes), &width, &height, &channels) == 0) {
        *problem = std::string("stb_image: ") + stbi_failure_reason();
        return QImage();
    }
    // A few header bytes can claim a huge picture: hold stb to the limit Qt's
    // own readers keep, before it allocates and fills the pixels.
    if (!fitsAllocationLimit(width, height)) {
        *problem = "its header claims " + std::to_string(width) + " by " + std::to_string(height) +
                   " pixels, more than an image may have";
        return QImage();
    }
    // Sixteen bits a channel, so that Qt rounds them to eight as its own readers do.
    std::unique_ptr<stbi_us, void (*)(void*)> pixels(
        stbi_load_16_from_memory(data(bytes), byteCount(bytes), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        *problem = std::string("stb_image: ") + stbi_failure_reason();
        return QImage();
    }
    QImage image(width, height, QImage::Format_RGBA64);
    if (image.isNull()) {
        *problem = "there is no memory for its pixels";
        return QImage();
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4 * sizeof(stbi_us);
    for (int y = 0; y < height; y++) {
        std::memcpy(image.scanLine(y), pixels.get() + static_cast<size_t>(y) * width * 4, rowBytes);
    }
    return image;
}

}  // namespace nuvik
