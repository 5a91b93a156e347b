// saved-drawing: a flag drawn in the window and saved as flag.png, as an
// assignment that is graded by its picture asks; scripts/grade-drawing.sh
// grades it without a display.
#include "gwindow.h"

#include <cstdio>

int Main() {
    GWindow gw(300, 200);
    gw.setWindowTitle("Saved drawing");
    const char* stripes[] = {"#0055a4", "white", "#ef4135"};
    for (int i = 0; i < 3; i++) {
        gw.setColor(stripes[i]);
        gw.fillRect(i * 100, 0, 99, 199);
    }
    gw.setColor("black");
    gw.drawRect(0, 0, 299, 199);
    gw.saveWindowImage("flag.png");
    std::printf("Saved flag.png; its pixel at (10, 10) is #%06X.\n", gw.getPixel(10, 10));
    return 0;
}
