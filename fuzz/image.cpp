// image fuzz target: arbitrary file bytes through the image decoding that openImage uses (Qt's
// readers), then the decoded image drawn, at its size and scaled, into an offscreen buffer.
//
// openImage itself keeps every image it opens for the whole run (image ids never die), so a
// fuzzer feeding it millions of images would only measure that list; it goes through the
// decoder and the canvas that openImage and drawImage are made of instead.
#include <unistd.h>

#include <memory>
#include <string>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz-support.h"
#include "gbackend-qt.h"
#include "guithread.h"

// Qt is not instrumented, so its decoders add no coverage of their own. These counters,
// which libFuzzer reads as extra coverage, mark the format the bytes claim, the outcome
// and the size class of the image, so inputs of every format stay in the corpus.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t formatCounters[16][5][8][8];

namespace {

nuvik::GCanvas* canvas = nullptr;
char imageFolder[] = "/tmp/nuvik-fuzz-image-XXXXXX";
char imagePath[64];

void removeImageFile() {
    std::remove(imagePath);
    rmdir(imageFolder);
}

bool startsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// The format named by the file's first bytes, as the readers look for it.
int claimedFormat(const uint8_t* data, size_t size) {
    static const struct {
        const char* magic;
        size_t length;
    } kMagic[] = {{"\x89PNG", 4},  {"GIF8", 4}, {"\xFF\xD8", 2},  {"BM", 2},     {"\0\0\1\0", 4},
                  {"\0\0\2\0", 4}, {"P1", 2},   {"P2", 2},        {"P3", 2},     {"P4", 2},
                  {"P5", 2},       {"P6", 2},   {"/* XPM */", 9}, {"#define", 7}};
    for (size_t i = 0; i < sizeof kMagic / sizeof kMagic[0]; i++)
        if (startsWith(data, size, kMagic[i].magic, kMagic[i].length)) return static_cast<int>(i);
    return 15;
}

// 0 for 1 pixel, then one class per power of two up to 7.
int sizeClass(int pixels) {
    int bucket = 0;
    while (pixels > 1 && bucket < 7) {
        pixels >>= 1;
        bucket++;
    }
    return bucket;
}

void writeImageFile(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(imagePath, "wb");
    if (file == nullptr) fuzz::fail(__FILE__, __LINE__, "cannot write the image file");
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) fuzz::fail(__FILE__, __LINE__, "short write");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A header may claim any size; 64 MB keeps a decode within the fuzzer's memory limit.
    setenv("QT_IMAGEIO_MAXALLOC", "64", 0);
    if (mkdtemp(imageFolder) == nullptr) std::abort();
    std::snprintf(imagePath, sizeof imagePath, "%s/input", imageFolder);
    std::atexit(removeImageFile);
    nuvik::ensureGuiApplication();
    canvas = nuvik::gbackend::createBuffer(120, 120);
    FUZZ_CHECK(canvas != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeImageFile(data, size);
    std::shared_ptr<const nuvik::GImageData> image;
    std::string problem;
    nuvik::GDecodeStatus status = nuvik::gbackend::decodeImage(imagePath, &image, &problem);
    int format = claimedFormat(data, size);
    int outcome = static_cast<int>(status);
    bool decoded = status == nuvik::GDecodeStatus::Ok && image != nullptr;
    formatCounters[format][outcome][decoded ? sizeClass(image->width()) : 0]
                  [decoded ? sizeClass(image->height()) : 0]++;
    if (status != nuvik::GDecodeStatus::Ok) {
        FUZZ_CHECK(status == nuvik::GDecodeStatus::UnknownFormat ||
                   status == nuvik::GDecodeStatus::Damaged);
        // A damaged file always says what its decoder found.
        FUZZ_CHECK(status != nuvik::GDecodeStatus::Damaged || !problem.empty());
        return 0;
    }
    FUZZ_CHECK(image != nullptr);
    FUZZ_CHECK(image->width() > 0 && image->height() > 0);
    canvas->drawImage(*image, {5, 5}, image->width(), image->height());
    canvas->drawImage(*image, {-3, 7}, 50, 30);
    return 0;
}
