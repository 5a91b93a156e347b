// gplatform-images: image files by id, and pictures from "Pictures".
// Decoded pixels live in a cache within a byte budget; an id keeps only the
// image's size, so ids stay valid when their pixels have gone. A draw by name
// checks the file once a frame.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "error.h"
#include "filelookup.h"  // folderList
#include "gplatform.h"
#include "gwindow.h"
#include "imagecache.h"

using namespace nuvik::gplatform;
using nuvik::GCanvas;
using nuvik::GDecodeStatus;
using nuvik::GImageData;

namespace {

using ImagePtr = std::shared_ptr<const GImageData>;

/// Consecutive image ids of images of one size.
struct ImageRun {
    int firstId;
    int width;
    int height;
};

// The image list: ids grow by one at every openImage, stored as runs of one
// size, so that a loop opening one image keeps a constant size.
std::mutex imagesMutex;
std::vector<ImageRun>& imageRuns = *new std::vector<ImageRun>;
int imageCount = 0;

nuvik::GDecodeStatus decodeThroughBackend(const std::string& path,
                                          std::shared_ptr<const nuvik::GImageData>* image,
                                          std::string* problem) {
    return nuvik::graphicsBackend().decodeImage(path, image, problem);
}

nuvik::ImageCache& imageCache =
    *new nuvik::ImageCache(nuvik::kImageCacheBudget, decodeThroughBackend);
nuvik::FrameImages& frameImages = *new nuvik::FrameImages;

// Resolves folder + "/" + name as getFSSpec does, keeping the file's status.
int findFile(const std::string& folder, const std::string& name, std::string* path,
             struct stat* info) {
    std::string full = folder + "/" + name;
    if (::stat(full.c_str(), info) != 0) return errno != 0 ? errno : ENOENT;
    *path = full;
    return 0;
}

ImageRun runOfId(int imageId) {
    std::lock_guard<std::mutex> lock(imagesMutex);
    if (imageId < 0 || imageId >= imageCount) error("Selection index out of range");
    auto after = std::upper_bound(imageRuns.begin(), imageRuns.end(), imageId,
                                  [](int id, const ImageRun& run) { return id < run.firstId; });
    return *std::prev(after);
}

int addImageId(const GImageData& image) {
    std::lock_guard<std::mutex> lock(imagesMutex);
    if (imageRuns.empty() || imageRuns.back().width != image.width() ||
        imageRuns.back().height != image.height()) {
        imageRuns.push_back({imageCount, image.width(), image.height()});
    }
    return imageCount++;
}

std::string withReason(const std::string& message, const std::string& problem) {
    return problem.empty() ? message : message + " (" + problem + ")";
}

ImagePtr loadImage(const std::string& name) {
    unsigned frame =
        platform().flushRequests;  // before the check, which then counts for this frame
    std::string path;
    struct stat info {};
    // An absolute path (a picture saved into a temporary folder) is taken as it stands
    // when neither folder holds it.
    if (findFile(".", name, &path, &info) != 0 && findFile("images", name, &path, &info) != 0 &&
        !(name.starts_with('/') && findFile("", name.substr(1), &path, &info) == 0)) {
        error("Cannot find image named " + name + " (looked in " + folderList({".", "images"}) +
              ")");
    }
    ImagePtr image;
    std::string problem;
    switch (imageCache.get(path, info, &image, &problem)) {
        case GDecodeStatus::Ok:
            break;
        case GDecodeStatus::UnknownFormat:
            error("Invalid image format for " + name);
        case GDecodeStatus::ReadFailed:
            error(withReason("Could not open image for " + name, problem));
        case GDecodeStatus::NotRegularFile:
            error("Could not open image for " + name + " (not a regular file)");
        case GDecodeStatus::Damaged:
            error(withReason("Damaged image file " + name, problem));
    }
    if (!image) error("Cannot find image named " + name);
    frameImages.remember(name, frame, image);
    return image;
}

// A look-up and a check of the file cost a system call, several times the
// draw of a small image: once a frame is enough for what the screen shows.
ImagePtr loadImageOfFrame(const std::string& name) {
    if (ImagePtr drawn = frameImages.find(name, platform().flushRequests)) return drawn;
    return loadImage(name);
}

ImagePtr getPictHandle(const std::string& name) {
    std::string path;
    struct stat info {};
    ImagePtr picture;
    if (findFile("Pictures", name, &path, &info) == 0) {
        std::string problem;
        switch (imageCache.get(path, info, &picture, &problem)) {
            case GDecodeStatus::Ok:
                break;
            case GDecodeStatus::UnknownFormat:
                error("Invalid picture format: " + name);
            case GDecodeStatus::ReadFailed:
                error(withReason("Could not open picture: " + name, problem));
            case GDecodeStatus::NotRegularFile:
                error("Could not open picture: " + name + " (not a regular file)");
            case GDecodeStatus::Damaged:
                error(withReason("Damaged picture file: " + name, problem));
        }
    }
    if (!picture) {
        error("Cannot find picture named " + name +
              ".  Make sure that it exists and is in the Pictures folder. Looked in " +
              folderList({"Pictures"}) + ".");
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

namespace nuvik::gplatform {

std::shared_ptr<const GImageData> loadNamedImage(const std::string& name) {
    return loadImage(name);
}

}  // namespace nuvik::gplatform

int GPlatform::openImage(std::string name) {
    return addImageId(*loadImage(name));
}

int GPlatform::getImageWidth(int imageId) {
    return runOfId(imageId).width;
}

int GPlatform::getImageHeight(int imageId) {
    return runOfId(imageId).height;
}

GDimension GPlatform::getImageSize(std::string name) {
    ImagePtr image = loadImage(name);
    return GDimension(image->width(), image->height());
}

void GPlatform::closeImage(int) {}

void GPlatform::drawImage(int id, std::string name, double x, double y) {
    nuvik::GPixelPoint topLeft{Round(x), Round(y)};
    // Loaded before the bracket, so a bad file is reported without the lock
    // held; by name, so the draw takes no image id.
    ImagePtr image = loadImageOfFrame(name);
    drawAt(id, *image, topLeft, image->width(), image->height());
}

void GPlatform::drawImage(int id, std::string name, double x, double y, double width,
                          double height) {
    nuvik::GPixelPoint topLeft{Round(x), Round(y)};
    ImagePtr image = loadImageOfFrame(name);
    int w = Round(width);
    int h = Round(height);
    if (w <= 0 || h <= 0) return;
    drawAt(id, *image, topLeft, w, h);
}

void GPlatform::drawImageData(int id, const GImageData& image, double x, double y) {
    drawAt(id, image, {Round(x), Round(y)}, image.width(), image.height());
}

void GPlatform::drawImageData(int id, const GImageData& image, double x, double y, double width,
                              double height) {
    int w = Round(width);
    int h = Round(height);
    if (w <= 0 || h <= 0) return;
    drawAt(id, image, {Round(x), Round(y)}, w, h);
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
    const PlatformState& state = platform();
    nuvik::GPixelPoint penPosition{static_cast<int>(std::trunc(state.cx)),
                                   static_cast<int>(std::trunc(state.cy))};
    canvas->drawImage(*picture, penPosition, picture->width(), picture->height());
}
