// dirtyregion: changed boxes of the window, merged as they arrive.
#include "dirtyregion.h"

#include <algorithm>

namespace nuvik {

namespace {

// A flush of more boxes than this costs more in calls than one larger copy.
constexpr size_t kMaxBoxes = 16;

bool isEmptyBox(const GPixelBox& box) {
    return box.right <= box.left || box.bottom <= box.top;
}

bool overlap(const GPixelBox& a, const GPixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

GPixelBox unite(const GPixelBox& a, const GPixelBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void DirtyRegion::resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    addWhole();
}

void DirtyRegion::addWhole() {
    whole = true;
    boxes.clear();
    if (width > 0 && height > 0) boxes.push_back({0, 0, width, height});
}

long long DirtyRegion::area(const GPixelBox& box) const {
    return static_cast<long long>(box.right - box.left) * (box.bottom - box.top);
}

void DirtyRegion::add(GPixelBox box) {
    if (whole) return;
    box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width),
           std::min(box.bottom, height)};
    if (isEmptyBox(box)) return;
    mergeOverlapping(box);
    long long covered = 0;
    for (const GPixelBox& b : boxes)
        covered += area(b);
    if (boxes.size() > kMaxBoxes || 2 * covered > area({0, 0, width, height})) addWhole();
}

// Keeps the boxes disjoint: a box that meets others absorbs them, and the
// larger box may meet more.
void DirtyRegion::mergeOverlapping(GPixelBox box) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < boxes.size(); i++) {
            if (!overlap(boxes[i], box)) continue;
            box = unite(boxes[i], box);
            boxes.erase(boxes.begin() + static_cast<long>(i));
            merged = true;
            break;
        }
    }
    boxes.push_back(box);
}

std::vector<GPixelBox> DirtyRegion::take() {
    std::vector<GPixelBox> taken;
    taken.swap(boxes);
    whole = false;
    return taken;
}

}  // namespace nuvik
