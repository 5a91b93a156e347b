// image-filter: a picture's pixels read and written: the badge from "images"
// turned gray and mirrored through a Grid<int>, shown beside the original,
// and saved as badge-filtered.png.
#include <iostream>

#include "gwindow.h"

// The gray of the same brightness: the channels weighted as the eye sees them.
int grayOf(int rgb) {
    int red = (rgb >> 16) & 0xFF;
    int green = (rgb >> 8) & 0xFF;
    int blue = rgb & 0xFF;
    int gray = (299 * red + 587 * green + 114 * blue) / 1000;
    return (gray << 16) | (gray << 8) | gray;
}

// Each pixel gray, and each row the other way round.
void grayAndMirror(GPicture& picture) {
    Grid<int> pixels = picture.getPixels();
    Grid<int> result(pixels.numRows(), pixels.numCols());
    int width = pixels.numCols();
    for (int y = 0; y < pixels.numRows(); y++) {
        for (int x = 0; x < width; x++)
            result[y][width - 1 - x] = grayOf(pixels[y][x]);
    }
    picture.setPixels(result);
}

int Main() {
    GWindow window(300, 140);
    window.setWindowTitle("Nuvik image filter");

    GPicture badge("nuvik-badge.png");
    GPicture filtered = badge;
    grayAndMirror(filtered);

    window.drawPicture(badge, 20, 20);
    window.drawPicture(filtered, 160, 20, 2 * filtered.getWidth(), 2 * filtered.getHeight());
    filtered.save("badge-filtered.png");

    std::cout << "filtered " << filtered.getWidth() << " by " << filtered.getHeight()
              << " pixels into badge-filtered.png" << std::endl;
    std::cout << "its top left pixel is " << convertRGBToColor(filtered.getPixel(0, 0))
              << ", the gray of " << convertRGBToColor(badge.getPixel(badge.getWidth() - 1, 0))
              << std::endl;
    return 0;
}
