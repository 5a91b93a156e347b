// imagefiles-web: image files the program saves in the browser, encoded by
// stb_image_write, kept in the page's file system and offered as downloads.
#include "imagefiles-web.h"

#include <emscripten/em_asm.h>  // the download link, made on the main thread

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace nuvik {

namespace {

// On stb_image_write's scale of 1 to 100; a higher value keeps more detail and makes larger files.
constexpr int kJpegQuality = 90;

// None stands for a suffix that names no format written here; a path without a suffix gets Png
// instead.
enum class Format { Png, Bmp, Tga, Jpeg, None };

// The text after the last dot, in lower case: "a/b.PNG" gives "png". A dot before the last slash
// belongs to a folder, so "/out.d/picture" (dot at 4, slash at 6) gives an empty string, as does a
// name that ends in its dot.
std::string lowerSuffix(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string suffix = path.substr(dot + 1);
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix;
}

Format formatFor(const std::string& path) {
    const std::string suffix = lowerSuffix(path);
    if (suffix.empty() || suffix == "png") return Format::Png;
    if (suffix == "bmp") return Format::Bmp;
    if (suffix == "tga") return Format::Tga;
    if (suffix == "jpg" || suffix == "jpeg") return Format::Jpeg;
    return Format::None;
}

// The image's pixels as RGBA bytes, rows from the top.
std::vector<std::uint8_t> rgbaOf(const GImageData& image) {
    // The cast comes before the multiplication, so the product is computed as size_t and not as
    // int.
    const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
    std::vector<std::uint32_t> argb(count);
    image.copyPixels(argb.data());
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; i++) {
        // Shifts pick the channels by value, so the result does not depend on the machine's byte
        // order: 0xFF336699 becomes the bytes 33 66 99 FF.
        rgba[4 * i] = static_cast<std::uint8_t>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(argb[i]);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(argb[i] >> 24);
    }
    return rgba;
}

// The callback stb_image_write hands its output to, possibly in many pieces; `context` is the
// vector that encode passed along. Pieces are added at the end, so their order makes the file.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Adds the encoded file to `out` without clearing it, so the caller passes an empty vector. False
// when the encoder fails or the format is None.
bool encode(const GImageData& image, Format format, std::vector<std::uint8_t>* out) {
    const std::vector<std::uint8_t> rgba = rgbaOf(image);
    const int width = image.width();
    const int height = image.height();
    switch (format) {
        case Format::Png:
            // PNG alone takes a row stride in bytes; the rows are packed, so it is four times the
            // width.
            return stbi_write_png_to_func(appendBytes, out, width, height, 4, rgba.data(),
                                          width * 4) != 0;
        case Format::Bmp:
            return stbi_write_bmp_to_func(appendBytes, out, width, height, 4, rgba.data()) != 0;
        case Format::Tga:
            return stbi_write_tga_to_func(appendBytes, out, width, height, 4, rgba.data()) != 0;
        case Format::Jpeg:
            // JPEG has no alpha channel: the encoder ignores the fourth byte of each pixel.
            return stbi_write_jpg_to_func(appendBytes, out, width, height, 4, rgba.data(),
                                          kJpegQuality) != 0;
        case Format::None:
            break;
    }
    return false;
}

// Writes `bytes` beside `path` and renames the copy over it: the file is
// whole or as it was. Empty on success, else the system's words.
std::string replaceFileWith(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // In the same folder as the target, so the rename stays within one file system. A partial file
    // left by an earlier run is overwritten.
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Kept now because fclose may change errno.
    const int writeError = errno;
    // fclose comes first in the test so that the file is closed even after a short write. It also
    // flushes buffered bytes, so a write can still fail here after fwrite reported success.
    if (std::fclose(file) != 0 || !written) {
        std::remove(partial.c_str());
        return std::strerror(written ? errno : writeError);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        // Saved before remove, which may set errno itself.
        const int renameError = errno;
        std::remove(partial.c_str());
        return std::strerror(renameError);
    }
    return "";
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Waits for the main thread, which copies the bytes out of the shared memory.
void offerDownload(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // clang-format off
    MAIN_THREAD_EM_ASM({ Module.nuvik.offerFile(UTF8ToString($0), $1, $2); },
                       name.c_str(), bytes.data(), bytes.size());
    // clang-format on
}

}  // namespace

// The suffix is judged before any pixel is copied, and encoding finishes in memory before the file
// system is touched, so a failure in either leaves an existing file alone.
std::string writeWebImageFile(const GImageData& image, const std::string& path) {
    const Format format = formatFor(path);
    if (format == Format::None) {
        return "no image files of that suffix can be written; the formats written are png, bmp, "
               "tga, jpg";
    }
    std::vector<std::uint8_t> bytes;
    if (!encode(image, format, &bytes)) return "the image could not be encoded";
    const std::string problem = replaceFileWith(path, bytes);
    // Offered only once the file is in place; the returned text covers the file alone, not the
    // download.
    if (problem.empty()) offerDownload(fileNameOf(path), bytes);
    return problem;
}

}  // namespace nuvik
