// Image memory has a bound: draws by name take no id, distinct images share
// the cache's budget, and a file that keeps changing holds one version.
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <iostream>

#include "gwindow.h"
#include "imagecache.h"
#include "pixels.h"

namespace {

// Measures the process's memory through /proc before and after image work, and checks that the
// growth stays under a limit. The fixture moves into a temporary folder, where the tests write
// their own image files, and makes the window they draw in. Most limits compare current resident
// memory; the refused file is checked against the peak, which also shows memory that was taken and
// given back.
constexpr double kMiB = 1024.0 * 1024.0;

// AddressSanitizer holds freed memory back in quarantine, so resident memory
// says nothing of what the program keeps.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryTells = false;
#else
constexpr bool kResidentMemoryTells = true;
#endif

// The second number in statm is the resident size in pages; the first is read only to get past it.
// With pages of 4096 bytes, 25600 pages give 100 MiB.
double residentMiB() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMiB;
}

// The process's peak resident memory so far.
double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    // Reads word by word until the label; the number after it is in KiB. Without such a field the
    // result is 0.
    for (std::string field; status >> field;) {
        if (field == "VmHWM:") {
            double kiB = 0;
            status >> kiB;
            return kiB / 1024.0;
        }
    }
    return 0;
}

// A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. PNG is lossless, so
// the exact colour can be checked after decoding.
void writeImage(const QString& path, int side, QRgb colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

class ImageMemoryTest : public GraphicsTest {
  protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so the null window is never used.
        if (!kResidentMemoryTells) GTEST_SKIP() << "resident memory is the sanitizer's";
        GraphicsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chdir(folder.path().toLocal8Bit().constData()), 0);
        window = new GWindow(300, 200);  // one window per process: never freed
    }
    QTemporaryDir folder;
    GWindow* window = nullptr;
};

// A run-length TGA header claiming 30055 by 11881 pixels in 40 bytes is
// refused before its pixels (gigabytes) are allocated.
TEST_F(ImageMemoryTest, HugeClaimInATinyFileIsRefusedWithoutItsPixels) {
    // The length is given because the header contains zero bytes, which would otherwise end the
    // string at once.
    const std::string header("\0\0\12\0\0\0\0\0\0\0\0\0\x67\x75\x69\x2e\30\0", 18);
    std::ofstream("huge.tga", std::ios::binary) << header << std::string(22, '\x93');
    const double before = peakResidentMiB();
    EXPECT_EQ(errorMessageOf([&] { window->drawImage("huge.tga", 0, 0); }),
              "Damaged image file huge.tga (its header claims 30055 by 11881 pixels, more than an "
              "image may have)");
    const double after = peakResidentMiB();
    std::cout << "peak resident " << before << " MiB, after the refusal " << after << " MiB\n";
    // At four bytes a pixel the claimed size would take about 1362 MiB, far over this limit.
    EXPECT_LT(after - before, 64.0);
}

TEST_F(ImageMemoryTest, TwoImagesDrawnInTurnKeepMemoryFlat) {
    writeImage("background.png", 64, qRgb(0, 128, 0));
    writeImage("sprite.png", 16, qRgb(200, 0, 0));
    auto drawBoth = [&](int times) {
        for (int i = 0; i < times; i++) {
            window->drawImage("background.png", 0, 0);
            window->drawImage("sprite.png", i % 40, 10);
        }
    };
    // Warms up the cache and the allocator, so that the first reading already includes what is
    // held for good.
    drawBoth(10000);
    double before = residentMiB();
    drawBoth(50000);  // 100,000 draws
    double after = residentMiB();
    std::cout << "resident " << before << " MiB, after 100,000 draws " << after << " MiB\n";
    // 1 MiB over 100,000 draws is about 10 bytes a draw, so even a small leak in each draw fails.
    EXPECT_LT(after - before, 1.0);
    EXPECT_EQ(openImage("sprite.png"), 0) << "draws by name take no id";
}

// 32 images of 2000 by 2000 pixels decode to 488 MiB; the cache keeps 256.
TEST_F(ImageMemoryTest, DistinctImagesStayWithinTheBudget) {
    constexpr int kImages = 32;
    for (int i = 0; i < kImages; i++)
        writeImage(QString("photo%1.png").arg(i), 2000, qRgb(i * 5, 100, 255 - i * 5));
    // Read after all the files are written, so the memory used for making them is not counted as
    // growth.
    double before = residentMiB();
    for (int i = 0; i < kImages; i++) {
        int id = openImage("photo" + std::to_string(i) + ".png");
        window->drawImage("photo" + std::to_string(i) + ".png", 0, 0);
        EXPECT_EQ(getImageWidth(id), 2000);
    }
    double growth = residentMiB() - before;
    double budget = static_cast<double>(nuvik::kImageCacheBudget) / kMiB;
    std::cout << "resident growth " << growth << " MiB for " << kImages
              << " images of 15.3 MiB; budget " << budget << " MiB\n";
    // The extra 64 MiB, about four images, leaves room for memory outside the cache's budget.
    EXPECT_LT(growth, budget + 64);
    EXPECT_EQ(getImageHeight(0), 2000) << "ids stay valid after their pixels have gone";
    window->drawImage("photo0.png", 0, 0);
    // photo0 is qRgb(0, 100, 255), while the last one drawn, photo31, is qRgb(155, 100, 100), so
    // the pixel shows which image is there.
    EXPECT_EQ(windowPixel(buffer(), 5, 5), 0x0064FF) << "the first is decoded and drawn again";
}

TEST_F(ImageMemoryTest, FileRewrittenAgainAndAgainHoldsOneVersion) {
    double before = residentMiB();
    for (int version = 0; version < 30; version++) {
        writeImage("frame.png", 2000, qRgb(version * 8, 0, 0));
        EXPECT_EQ(getImageWidth(openImage("frame.png")), 2000);
    }
    double growth = residentMiB() - before;
    std::cout << "resident growth " << growth << " MiB for 30 versions of 15.3 MiB\n";
    // Holding all 30 versions would take about 458 MiB; 48 is room for roughly three.
    EXPECT_LT(growth, 48);
}

}  // namespace
