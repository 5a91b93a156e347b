// web-save: a picture saved in the page, which offers it for download, and a
// suffix the page cannot write, which is reported.
#include <iostream>

#include "error.h"
#include "gwindow.h"

int Main() {
    GWindow window(40, 30);
    window.setColor("red");
    window.fillRect(10, 5, 20, 20);
    window.saveWindowImage("square.png");
    window.saveWindowImage("square.bmp");
    try {
        window.saveWindowImage("square.tiff");
    } catch (const ErrorException& ex) {
        std::cout << ex.getMessage() << std::endl;
    }
    std::cout << "saved" << std::endl;
    return 0;
}
