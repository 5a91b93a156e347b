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
#include <utility>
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

using nuvik::graphics::state;

// Resolves folder + "/" + name as getFSSpec does, keeping the file's status.
int findFile(const std::string& folder, const std::string& name, std::string* path,
             struct stat* info) {
    std::string full = folder + "/" + name;
    if (::stat(full.c_str(), info) != 0) return errno != 0 ? errno : ENOENT;
    *path = full;
    return 0;
}

ImageRun runOfId(int imageId) {
    std::lock_guard<std::mutex> lock(state().imagesMutex);
    if (imageId < 0 || imageId >= state().imageCount) error("Selection index out of range");
    auto after = std::upper_bound(state().imageRuns.begin(), state().imageRuns.end(), imageId,
                                  [](int id, const ImageRun& run) { return id < run.firstId; });
    return *std::prev(after);
}

int addImageId(const GImageData& image) {
    std::lock_guard<std::mutex> lock(state().imagesMutex);
    if (state().imageRuns.empty() || state().imageRuns.back().width != image.width() ||
        state().imageRuns.back().height != image.height()) {
        state().imageRuns.push_back({state().imageCount, image.width(), image.height()});
    }
    return state().imageCount++;
}

std::string withReason(const std::string& message, const std::string& problem) {
    return problem.empty() ? message : message + " (" + problem + ")";
}

ImagePtr loadImage(const std::string& name) {
    unsigned frame = state().flushRequests;  // before the check, which then counts for this frame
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
    switch (state().imageCache.get(path, info, &image, &problem)) {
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
    state().frameImages.remember(name, frame, image);
    return image;
}

// A look-up and a check of the file cost a system call, several times the
// draw of a small image: once a frame is enough for what the screen shows.
ImagePtr loadImageOfFrame(const std::string& name) {
    if (ImagePtr drawn = state().frameImages.find(name, state().flushRequests)) return drawn;
    return loadImage(name);
}

ImagePtr getPictHandle(const std::string& name) {
    std::string path;
    struct stat info {};
    ImagePtr picture;
    if (findFile("Pictures", name, &path, &info) == 0) {
        std::string problem;
        switch (state().imageCache.get(path, info, &picture, &problem)) {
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

}  // namespace

namespace nuvik::gplatform {

std::shared_ptr<const GImageData> loadNamedImage(const std::string& name) {
    return loadImage(name);
}

}  // namespace nuvik::gplatform

using nuvik::graphics::Surface;

void Surface::drawImageAt(const GImageData& image, nuvik::GPixelPoint topLeft, int width,
                          int height) const {
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    drawing.covers({topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height});
    canvas->drawImage(image, topLeft, width, height);
}

GDimension nuvik::graphics::imageSize(std::string name) {
    ImagePtr image = loadImage(name);
    return GDimension(image->width(), image->height());
}

void Surface::drawImage(std::string name, double x, double y) const {
    nuvik::GPixelPoint topLeft{Round(x), Round(y)};
    // Loaded before the drawing, so a bad file is reported without the lock
    // held; by name, so the draw takes no image id.
    ImagePtr image = loadImageOfFrame(name);
    drawImageAt(*image, topLeft, image->width(), image->height());
}

void Surface::drawImage(std::string name, double x, double y, double width, double height) const {
    nuvik::GPixelPoint topLeft{Round(x), Round(y)};
    ImagePtr image = loadImageOfFrame(name);
    int w = Round(width);
    int h = Round(height);
    if (w <= 0 || h <= 0) return;
    drawImageAt(*image, topLeft, w, h);
}

void Surface::drawImageData(const GImageData& image, double x, double y) const {
    drawImageAt(image, {Round(x), Round(y)}, image.width(), image.height());
}

void Surface::drawImageData(const GImageData& image, double x, double y, double width,
                            double height) const {
    int w = Round(width);
    int h = Round(height);
    if (w <= 0 || h <= 0) return;
    drawImageAt(image, {Round(x), Round(y)}, w, h);
}

int openImage(std::string name) {
    return addImageId(*loadImage(name));
}

int getImageWidth(int imageId) {
    return runOfId(imageId).width;
}

int getImageHeight(int imageId) {
    return runOfId(imageId).height;
}

void closeImage(int) {}

double getPictureWidth(std::string name) {
    return getPictHandle(name)->width();
}

double getPictureHeight(std::string name) {
    return getPictHandle(name)->height();
}

void drawNamedPicture(int id, std::string name) {
    Surface::ofHandle(id).drawNamedPicture(std::move(name));
}

void Surface::drawNamedPicture(std::string name) const {
    ImagePtr picture = getPictHandle(name);  // before the drawing: errors without the lock
    Drawing drawing(*this);
    GCanvas* canvas = drawing.canvas();
    if (canvas == nullptr) return;
    applyPenColor(*canvas);
    const PlatformState& s = state();
    nuvik::GPixelPoint penPosition{static_cast<int>(std::trunc(s.cx)),
                                   static_cast<int>(std::trunc(s.cy))};
    drawing.covers({penPosition.x, penPosition.y, penPosition.x + picture->width(),
                    penPosition.y + picture->height()});
    canvas->drawImage(*picture, penPosition, picture->width(), picture->height());
}
