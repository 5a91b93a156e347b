// consoleplacement-test: the console window's place for graphics windows of
// every shape, on whole screens and on screens with panels.
#include "consoleplacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using nuvik::GPixelBox;

// Boxes compare as text, so that a failure shows both.
std::string text(const GPixelBox& box) {
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ") to (" +
           std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

struct PlacementCase {
    const char* what;
    GPixelBox available;
    int windowWidth;
    int windowHeight;
    GPixelBox expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.what;
}

// The place below the window as the graphics core asks for it: its top 68
// pixels below the window's height, 250 tall, as wide as the window.
GPixelBox below(int windowWidth, int windowHeight) {
    return {0, 68 + windowHeight, windowWidth, 68 + windowHeight + 250};
}

GPixelBox graphicsWindow(int windowWidth, int windowHeight) {
    return {0, 60, windowWidth, 60 + windowHeight};
}

bool inside(const GPixelBox& box, const GPixelBox& area) {
    return box.left >= area.left && box.top >= area.top && box.right <= area.right &&
           box.bottom <= area.bottom && box.right > box.left && box.bottom > box.top;
}

class PlaceConsoleWindow : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceConsoleWindow, IsWhollyOnTheAvailableArea) {
    const PlacementCase& c = GetParam();
    GPixelBox place =
        nuvik::placeConsoleWindow(c.available, graphicsWindow(c.windowWidth, c.windowHeight),
                                  below(c.windowWidth, c.windowHeight));
    EXPECT_EQ(text(place), text(c.expected));
    EXPECT_TRUE(inside(place, c.available));
}

constexpr GPixelBox kScreen{0, 0, 1280, 1024};

INSTANTIATE_TEST_SUITE_P(
    Windows, PlaceConsoleWindow,
    testing::Values(
        // Below the window, where it fits: the place it always had.
        PlacementCase{"puzzle", kScreen, 504, 504, {0, 572, 504, 822}},
        PlacementCase{"just fits", kScreen, 600, 706, {0, 774, 600, 1024}},
        // Tall: beside it on the right, as wide as there is room.
        PlacementCase{"tall", kScreen, 800, 900, {808, 60, 1280, 310}},
        PlacementCase{"tall and narrow", kScreen, 300, 1000, {308, 60, 608, 310}},
        // Wider and taller than the screen: over its lower part, narrowed.
        PlacementCase{"huge", kScreen, 2000, 1500, {0, 774, 1280, 1024}},
        // Wide with no room beside: over the lower part.
        PlacementCase{"wide", kScreen, 1200, 800, {0, 610, 1200, 860}},
        // A screen of 640 by 512 (1280 by 1024 at scale factor 2).
        PlacementCase{"scaled", {0, 0, 640, 512}, 600, 480, {0, 262, 600, 512}},
        // A panel at the bottom takes 40 pixels: the place below no longer fits.
        PlacementCase{"panel", {0, 0, 1280, 984}, 600, 700, {608, 60, 1208, 310}},
        // A panel on the left: the console never goes under it.
        PlacementCase{"left panel", {64, 0, 1280, 1024}, 1250, 900, {64, 710, 1280, 960}}),
    [](const testing::TestParamInfo<PlacementCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(PlaceConsoleWindow, RoomOnTheLeftOnlyPutsItThere) {
    const GPixelBox area{0, 0, 1280, 1024};
    const GPixelBox graphics{700, 60, 1280, 960};
    GPixelBox place = nuvik::placeConsoleWindow(area, graphics, {700, 968, 1280, 1218});
    EXPECT_EQ(text(place), text({112, 60, 692, 310}));
}

TEST(PlaceConsoleWindow, ScreenNotKnownKeepsThePlaceAskedFor) {
    GPixelBox place =
        nuvik::placeConsoleWindow({0, 0, 0, 0}, graphicsWindow(800, 900), below(800, 900));
    EXPECT_EQ(text(place), text(below(800, 900)));
}

}  // namespace
