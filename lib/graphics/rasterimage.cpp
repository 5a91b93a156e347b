// rasterimage: decoding image files with stb_image, compiled in here alone
// for the formats the library draws.
#include "rasterimage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "openfile.h"  // openWithoutWaiting: a FIFO is refused, not waited on

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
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

// Decoded pixels above this many bytes are refused before they are allocated:
// a few header bytes can claim a picture of gigabytes.
constexpr long long kMaxDecodedBytes = 256LL * 1024 * 1024;

// Formats whose files start with a signature: a file that starts so and
// cannot be read is a damaged file of that format, not an unknown one.
bool hasKnownSignature(const std::vector<std::uint8_t>& bytes) {
    auto startsWith = [&](const char* signature, std::size_t length) {
        return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
    };
    return startsWith("\x89PNG\r\n\x1a\n", 8) || startsWith("\xff\xd8\xff", 3) ||
           startsWith("GIF8", 4) || startsWith("BM", 2);
}

GDecodeStatus readWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes,
                            std::string* reason) {
    struct stat info {};
    const int fd = openWithoutWaiting(path, &info);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return GDecodeStatus::ReadFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        *reason = "not a regular file";
        return GDecodeStatus::NotRegularFile;
    }
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            *reason = std::strerror(errno);
            ::close(fd);
            return GDecodeStatus::ReadFailed;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    ::close(fd);
    return GDecodeStatus::Ok;
}

// What stb_image said about the file it last failed on, on this thread.
std::string decoderReason() {
    const char* said = stbi_failure_reason();
    return said != nullptr ? said : "the decoder gave no reason";
}

int byteCount(const std::vector<std::uint8_t>& bytes) {
    return static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX));
}

// Sixteen-bit channels rounded to eight, as the desktop's readers round them.
std::vector<std::uint8_t> decodeSixteenBit(const std::vector<std::uint8_t>& bytes, int* width,
                                           int* height) {
    int channels = 0;
    stbi_us* wide =
        stbi_load_16_from_memory(bytes.data(), byteCount(bytes), width, height, &channels, 4);
    if (wide == nullptr) return {};
    const std::size_t count =
        static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 4;
    std::vector<std::uint8_t> rgba(count);
    for (std::size_t i = 0; i < count; i++)
        rgba[i] = static_cast<std::uint8_t>((wide[i] + 128) / 257);
    stbi_image_free(wide);
    return rgba;
}

std::vector<std::uint8_t> decodeEightBit(const std::vector<std::uint8_t>& bytes, int* width,
                                         int* height) {
    int channels = 0;
    stbi_uc* narrow =
        stbi_load_from_memory(bytes.data(), byteCount(bytes), width, height, &channels, 4);
    if (narrow == nullptr) return {};
    const std::size_t count =
        static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 4;
    std::vector<std::uint8_t> rgba(narrow, narrow + count);
    stbi_image_free(narrow);
    return rgba;
}

}  // namespace

RasterImage::RasterImage(int width, int height, std::vector<std::uint8_t> rgba)
    : columns(width), rows(height), bytes(std::move(rgba)), allOpaque(true) {
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        if (bytes[i] != 255) {
            allOpaque = false;
            break;
        }
    }
}

void RasterImage::copyPixels(std::uint32_t* argb) const {
    for (std::size_t i = 0, n = bytes.size() / 4; i < n; i++) {
        const std::uint8_t* pixel = &bytes[i * 4];
        argb[i] = std::uint32_t{pixel[3]} << 24 | std::uint32_t{pixel[0]} << 16 |
                  std::uint32_t{pixel[1]} << 8 | pixel[2];
    }
}

GDecodeStatus decodeRasterImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                                std::string* reason) {
    std::string unused;
    if (reason == nullptr) reason = &unused;
    std::vector<std::uint8_t> bytes;
    GDecodeStatus status = readWholeFile(path, &bytes, reason);
    if (status != GDecodeStatus::Ok) return status;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), byteCount(bytes), &width, &height, &channels) == 0) {
        if (hasKnownSignature(bytes)) {
            *reason = decoderReason();
            return GDecodeStatus::Damaged;
        }
        *reason = "not an image of a known format (PNG, JPEG, BMP, GIF, TGA)";
        return GDecodeStatus::UnknownFormat;
    }
    if (width <= 0 || height <= 0 ||
        static_cast<long long>(width) * height * 8 > kMaxDecodedBytes) {
        *reason = "image too large: " + std::to_string(width) + " by " + std::to_string(height);
        return GDecodeStatus::ReadFailed;
    }
    const bool wide = stbi_is_16_bit_from_memory(bytes.data(), byteCount(bytes)) != 0;
    std::vector<std::uint8_t> rgba =
        wide ? decodeSixteenBit(bytes, &width, &height) : decodeEightBit(bytes, &width, &height);
    if (rgba.empty()) {
        *reason = decoderReason();
        return GDecodeStatus::Damaged;
    }
    *image = std::make_shared<RasterImage>(width, height, std::move(rgba));
    return GDecodeStatus::Ok;
}

}  // namespace nuvik
