// images: image files by name from "images" (ids, bounds, drawing at their size
// and scaled), a picture from "Pictures" at the pen position, and an image
// drawn in an animation loop, which decodes the file only once and takes no id.
#include <iostream>

#include "gwindow.h"

int Main() {
    GWindow window(420, 260);
    window.setWindowTitle("Nuvik images");

    int first = openImage("nuvik-badge.png");
    int again = openImage("nuvik-badge.png");
    std::cout << "image ids " << first << " and " << again << ", " << getImageWidth(first) << " by "
              << getImageHeight(first) << " pixels" << std::endl;

    drawNamedPicture(1, "frame.png");  // the pen stays at (0, 0)
    std::cout << "picture frame.png: " << getPictureWidth("frame.png") << " by "
              << getPictureHeight("frame.png") << std::endl;

    window.drawImage("nuvik-badge.png", 60, 20);
    window.drawImage("nuvik-badge.png", 140, 20, 256, 192);

    // Each draw finds the decoded pixels in the cache; draws by name take no image id.
    for (int step = 0; step < 60; step++) {
        window.setColor("white");
        window.fillRect(0, 220, 419, 39);
        window.drawImage("nuvik-badge.png", GRectangle(step * 6, 222, 48, 36));
        pause(16);
    }
    std::cout << "next image id " << openImage("nuvik-badge.png") << std::endl;
    return 0;
}
