// gplatform-images: file lookup, image files by id, and pictures from "Pictures".
// Decoded pixels are shared while a file stays unchanged, so repeated draws
// neither decode again nor grow memory.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "error.h"
#include "gplatform.h"
#include "gwindow.h"

using namespace nuvik::gplatform;
using nuvik::GCanvas;
using nuvik::GDecodeStatus;
using nuvik::GImageData;

namespace {

using ImagePtr = std::shared_ptr<const GImageData>;

struct CachedImage {
    off_t size;
    struct timespec modified;
    ImagePtr image;
};

/// Consecutive image ids that show the same decoded image.
struct ImageRun {
    int firstId;
    ImagePtr image;
};

// The image list: ids grow by one at every openImage, stored as runs of the
// same image so that a loop drawing one image keeps a constant size.
std::mutex imagesMutex;
std::map<std::string, CachedImage>& decodedFiles = *new std::map<std::string, CachedImage>;
std::vector<ImageRun>& imageRuns = *new std::vector<ImageRun>;
int imageCount = 0;

bool sameFile(const CachedImage& cached, const struct stat& info) {
    return cached.size == info.st_size && cached.modified.tv_sec == info.st_mtim.tv_sec &&
           cached.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// Caller holds imagesMutex; `info` is the file's status, just taken.
GDecodeStatus decodeFile(const std::string& path, const struct stat& info, ImagePtr* image) {
    auto cached = decodedFiles.find(path);
    if (cached != decodedFiles.end() && sameFile(cached->second, info)) {
        *image = cached->second.image;
        return GDecodeStatus::Ok;
    }
    GDecodeStatus status = nuvik::gbackend::decodeImage(path, image);
    if (status == GDecodeStatus::Ok && *image) {
        decodedFiles[path] = CachedImage{info.st_size, info.st_mtim, *image};
    }
    return status;
}

// Resolves folder + "/" + name as getFSSpec does, keeping the file's status.
int findFile(const std::string& folder, const std::string& name, std::string* path,
             struct stat* info) {
    std::string full = folder + "/" + name;
    if (::stat(full.c_str(), info) != 0) return errno != 0 ? errno : ENOENT;
    *path = full;
    return 0;
}

ImagePtr imageOfId(int imageId) {
    std::lock_guard<std::mutex> lock(imagesMutex);
    if (imageId < 0 || imageId >= imageCount) error("Selection index out of range");
    auto after = std::upper_bound(imageRuns.begin(), imageRuns.end(), imageId,
                                  [](int id, const ImageRun& run) { return id < run.firstId; });
    return std::prev(after)->image;
}

int addImageId(const ImagePtr& image) {
    std::lock_guard<std::mutex> lock(imagesMutex);
    if (imageRuns.empty() || imageRuns.back().image != image) {
        imageRuns.push_back({imageCount, image});
    }
    return imageCount++;
}

ImagePtr loadImage(const std::string& name) {
    std::string path;
    struct stat info {};
    if (findFile(".", name, &path, &info) != 0 && findFile("images", name, &path, &info) != 0) {
        error("Cannot find image named " + name);
    }
    ImagePtr image;
    GDecodeStatus status;
    {
        std::lock_guard<std::mutex> lock(imagesMutex);
        status = decodeFile(path, info, &image);
    }
    if (status == GDecodeStatus::UnknownFormat) error("Invalid image format for " + name);
    if (status == GDecodeStatus::ReadFailed) error("Could not open image for " + name);
    if (!image) error("Cannot find image named " + name);
    return image;
}

ImagePtr getPictHandle(const std::string& name) {
    std::string path;
    struct stat info {};
    ImagePtr picture;
    if (findFile("Pictures", name, &path, &info) == 0) {
        GDecodeStatus status;
        {
            std::lock_guard<std::mutex> lock(imagesMutex);
            status = decodeFile(path, info, &picture);
        }
        if (status == GDecodeStatus::UnknownFormat) error("Invalid picture format: " + name);
        if (status == GDecodeStatus::ReadFailed) error("Could not open picture: " + name);
    }
    if (!picture) {
        error("Cannot find picture named " + name +
              ".  Make sure that it exists and is in the Pictures folder.");
    }
    return picture;
}

void drawAt(int id, const GImageData& image, nuvik::GPixelPoint topLeft, int width, int height) {
    DrawingBracket bracket(id);
    GCanvas* canvas = bracket.target();
    if (canvas == nullptr) return;
    canvas->drawImage(image, topLeft, width, height);
}

}  // namespace

int GPlatform::openImage(std::string name) {
    return addImageId(loadImage(name));
}

int GPlatform::getImageWidth(int imageId) {
    return imageOfId(imageId)->width();
}

int GPlatform::getImageHeight(int imageId) {
    return imageOfId(imageId)->height();
}

void GPlatform::closeImage(int) {}

void GPlatform::drawImage(int id, std::string name, double x, double y) {
    nuvik::GPixelPoint topLeft{Round(x), Round(y)};
    // Opened before the bracket, so a bad file is reported without the lock held.
    ImagePtr image = imageOfId(openImage(name));
    drawAt(id, *image, topLeft, image->width(), image->height());
}

void GPlatform::drawImage(int id, std::string name, double x, double y, double width,
                          double height) {
    nuvik::GPixelPoint topLeft{Round(x), Round(y)};
    ImagePtr image = imageOfId(openImage(name));
    int w = Round(width);
    int h = Round(height);
    if (w <= 0 || h <= 0) return;
    drawAt(id, *image, topLeft, w, h);
}

int openImage(std::string name) {
    return GPlatform().openImage(name);
}

int getImageWidth(int imageId) {
    return GPlatform().getImageWidth(imageId);
}

int getImageHeight(int imageId) {
    return GPlatform().getImageHeight(imageId);
}

void closeImage(int imageId) {
    GPlatform().closeImage(imageId);
}

double getPictureWidth(std::string name) {
    return getPictHandle(name)->width();
}

double getPictureHeight(std::string name) {
    return getPictHandle(name)->height();
}

void drawNamedPicture(int id, std::string name) {
    ImagePtr picture = getPictHandle(name);  // before the bracket: errors without the lock
    DrawingBracket bracket(id);
    GCanvas* canvas = bracket.target();
    if (canvas == nullptr) return;
    applyPenColor(*canvas);
    nuvik::GPixelPoint penPosition{static_cast<int>(std::trunc(cx)),
                                   static_cast<int>(std::trunc(cy))};
    canvas->drawImage(*picture, penPosition, picture->width(), picture->height());
}
