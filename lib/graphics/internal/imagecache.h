// imagecache: decoded image pixels kept within a byte budget, least recently
// used first to go; a file that changes is decoded afresh. Beside it, the
// pixels each name gave in the current frame.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "gbackend.h"

namespace nuvik {

/**
 * The budget of the process's image cache: 256 MiB of decoded pixels, four
 * bytes each. It holds a game's sprites and backgrounds many times over (a
 * 1920 by 1080 background takes 8 MiB, so 32 of them fit), while a program
 * that walks through a folder of photos stays far below a desktop's memory.
 */
constexpr size_t kImageCacheBudget = size_t{256} << 20;

/// Pixels by file path. Safe to use from any thread.
class ImageCache {
  public:
    using ImagePtr = std::shared_ptr<const GImageData>;
    using Decoder = std::function<GDecodeStatus(const std::string& path, ImagePtr* image,
                                                std::string* problem)>;

    ImageCache(size_t budgetBytes, Decoder decoder);

    /**
     * The pixels of the file at `path`, whose status `info` was just taken:
     * the held ones while the file is unchanged, else decoded now. The pixels
     * just handed out stay held even when they alone exceed the budget. A
     * failed decode says why in `*problem`, as the decoder does.
     */
    GDecodeStatus get(const std::string& path, const struct stat& info, ImagePtr* image,
                      std::string* problem = nullptr);

    /// Bytes of the pixels held now.
    size_t heldBytes() const;

  private:
    /// What tells one version of a file from another.
    struct Version {
        dev_t device;
        ino_t inode;
        off_t size;
        struct timespec modified;

        bool operator==(const Version& other) const;
    };

    struct Entry {
        Version version;
        ImagePtr pixels;
        size_t bytes;
        std::list<std::string>::iterator recency;
    };

    static Version versionOf(const struct stat& info);
    void forget(std::unordered_map<std::string, Entry>::iterator entry);
    void keepWithinBudget();

    const size_t budget;
    const Decoder decode;
    mutable std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recentFirst;  // paths of `entries`, most recently used first
    size_t held = 0;
};

/**
 * The pixels each name gave during one frame, so that a name drawn again in
 * the same frame is neither looked up nor checked against its file again: a
 * file changed meanwhile shows from the next frame on. Holds no pixels itself,
 * so the cache's budget alone decides what stays. Safe to use from any thread.
 */
class FrameImages {
  public:
    using ImagePtr = ImageCache::ImagePtr;

    /// The pixels `name` gave in `frame`, or null when it gave none that are still held.
    ImagePtr find(const std::string& name, unsigned frame);

    /// Notes that `name` gave `image` in `frame`; a new frame forgets the names of the last.
    void remember(const std::string& name, unsigned frame, const ImagePtr& image);

  private:
    void startFrame(unsigned frame);

    std::mutex mutex;
    unsigned current = 0;
    std::unordered_map<std::string, std::weak_ptr<const GImageData>> names;
};

}  // namespace nuvik
