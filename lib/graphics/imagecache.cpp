// imagecache: decoded pixels by path within a byte budget, in least recently
// used order, and the pixels of the current frame by name.
#include "imagecache.h"

#include <utility>

namespace nuvik {

// Keeps decoded pixels by path and hands them out only while device, inode, size and modification
// time still match the caller's stat. A hit moves to the front of the recency list; a miss
// decodes, stores and then drops entries from the back while over budget. Map, list and byte count
// change together under one mutex. Images by name are held weakly and forgotten when the frame
// number changes.
bool ImageCache::Version::operator==(const Version& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

ImageCache::ImageCache(size_t budgetBytes, Decoder decoder)
    : budget(budgetBytes), decode(std::move(decoder)) {}

ImageCache::Version ImageCache::versionOf(const struct stat& info) {
    return Version{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

GDecodeStatus ImageCache::get(const std::string& path, const struct stat& info, ImagePtr* image,
                              std::string* problem) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = entries.find(path);
    if (found != entries.end()) {
        if (found->second.version == versionOf(info)) {
            // Splicing relinks the node without copying it, so the iterator kept in the entry
            // stays valid.
            recentFirst.splice(recentFirst.begin(), recentFirst, found->second.recency);
            *image = found->second.pixels;
            return GDecodeStatus::Ok;
        }
        forget(found);  // an older version of the file
    }
    std::string unused;
    GDecodeStatus status = decode(path, image, problem != nullptr ? problem : &unused);
    // A failed decode is not stored, so the next call tries again.
    if (status != GDecodeStatus::Ok || !*image) return status;
    // Four bytes a pixel: 1000 by 500 counts as 2,000,000. Widening to size_t first avoids int
    // overflow.
    size_t bytes = size_t{4} * static_cast<size_t>((*image)->width()) *
                   static_cast<size_t>((*image)->height());
    recentFirst.push_front(path);
    entries.emplace(path, Entry{versionOf(info), *image, bytes, recentFirst.begin()});
    held += bytes;
    keepWithinBudget();
    return status;
}

size_t ImageCache::heldBytes() const {
    std::lock_guard<std::mutex> lock(mutex);
    return held;
}

// Call with the mutex held. The map entry goes last because the lines before it read from it.
void ImageCache::forget(std::unordered_map<std::string, Entry>::iterator entry) {
    held -= entry->second.bytes;
    recentFirst.erase(entry->second.recency);
    entries.erase(entry);
}

void ImageCache::keepWithinBudget() {
    // The newest image stays even when it alone exceeds the budget.
    while (held > budget && recentFirst.size() > 1) {
        forget(entries.find(recentFirst.back()));
    }
}

FrameImages::ImagePtr FrameImages::find(const std::string& name, unsigned frame) {
    std::lock_guard<std::mutex> lock(mutex);
    startFrame(frame);
    auto found = names.find(name);
    // Also null once nobody else holds the image.
    return found != names.end() ? found->second.lock() : nullptr;
}

void FrameImages::remember(const std::string& name, unsigned frame, const ImagePtr& image) {
    std::lock_guard<std::mutex> lock(mutex);
    startFrame(frame);
    names.insert_or_assign(name, image);
}

void FrameImages::startFrame(unsigned frame) {
    if (frame == current) return;
    current = frame;
    names.clear();
}

}  // namespace nuvik
