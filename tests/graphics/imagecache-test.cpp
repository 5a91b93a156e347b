// The image cache: held pixels within the budget, least recently used first to
// go, decoded again when asked for again, and a changed file decoded afresh.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "imagecache.h"

namespace {

using nuvik::GDecodeStatus;
using nuvik::ImageCache;

class FakeImage : public nuvik::GImageData {
  public:
    FakeImage(int width, int height) : w(width), h(height) {}
    int width() const override { return w; }
    int height() const override { return h; }
    void copyPixels(uint32_t*) const override {}

  private:
    int w;
    int h;
};

// Decodes every path as a square image of the side `sides` gives it, and counts.
class ImageCacheTest : public testing::Test {
  protected:
    ImageCache cache{kBudget,
                     [this](const std::string& path, ImageCache::ImagePtr* image, std::string*) {
                         decodes[path]++;
                         if (sides.at(path) == 0) return GDecodeStatus::UnknownFormat;
                         *image = std::make_shared<FakeImage>(sides.at(path), sides.at(path));
                         return GDecodeStatus::Ok;
                     }};

    // A file's status as stat gives it; `version` stands for its modification time.
    static struct stat fileStatus(int inode, long version = 0) {
        struct stat info {};
        info.st_ino = static_cast<ino_t>(inode);
        info.st_mtim.tv_nsec = version;
        return info;
    }

    GDecodeStatus get(const std::string& path, int inode, long version = 0) {
        ImageCache::ImagePtr image;
        return cache.get(path, fileStatus(inode, version), &image);
    }

    static constexpr size_t kBudget = 3 * 4 * 10 * 10;  // three 10 by 10 images
    std::map<std::string, int> sides{{"a", 10}, {"b", 10},   {"c", 10},
                                     {"d", 10}, {"big", 20}, {"bad", 0}};
    std::map<std::string, int> decodes;
};

TEST_F(ImageCacheTest, LeastRecentlyUsedPixelsGoFirstAndAreDecodedAgain) {
    for (const char* path : {"a", "b", "c", "a", "d"})
        EXPECT_EQ(get(path, 1), GDecodeStatus::Ok);
    EXPECT_EQ(cache.heldBytes(), kBudget);
    EXPECT_EQ(decodes, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}));
    get("a", 1);  // used just before d: still held
    get("b", 1);  // the least recently used: gone, decoded again
    EXPECT_EQ(decodes["a"], 1);
    EXPECT_EQ(decodes["b"], 2);
    EXPECT_EQ(cache.heldBytes(), kBudget);
}

TEST_F(ImageCacheTest, ChangedFileIsDecodedAfreshAndItsOldPixelsLetGo) {
    get("a", 1);
    get("a", 1, 2);  // modified
    get("a", 7, 2);  // replaced by another file of the same name
    EXPECT_EQ(decodes["a"], 3);
    EXPECT_EQ(cache.heldBytes(), 4u * 10 * 10);
}

TEST_F(ImageCacheTest, ImageOverTheBudgetIsHeldAloneUntilTheNext) {
    get("a", 1);
    ImageCache::ImagePtr big;
    EXPECT_EQ(cache.get("big", fileStatus(1), &big), GDecodeStatus::Ok);
    EXPECT_EQ(big->width(), 20);
    EXPECT_EQ(cache.heldBytes(), 4u * 20 * 20);
    get("b", 1);
    EXPECT_EQ(cache.heldBytes(), 4u * 10 * 10);
}

TEST_F(ImageCacheTest, FailedDecodeHoldsNothing) {
    EXPECT_EQ(get("bad", 1), GDecodeStatus::UnknownFormat);
    EXPECT_EQ(get("bad", 1), GDecodeStatus::UnknownFormat);
    EXPECT_EQ(decodes["bad"], 2);
    EXPECT_EQ(cache.heldBytes(), 0u);
}

}  // namespace
