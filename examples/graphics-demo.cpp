// graphics-demo: every kind of shape, text in several fonts, an image and a
// painter overlay in the graphics window.
#include <iostream>

#include "gwindow.h"

namespace {

constexpr double kWidth = 600;
constexpr double kHeight = 420;

// Leaves the window's colour black and its font changed, so callers set their colour again before
// the next shape.
void label(GWindow& window, const std::string& text, double x, double y) {
    window.setColor("black");
    window.setFont("Default-12");
    window.drawString(text, x, y);
}

// Six shapes, each 70 by 50, stand in columns 90 apart, from x = 20 to x = 470.
void drawShapes(GWindow& window) {
    window.setColor("#2222aa");
    window.drawRect(20, 20, 70, 50);
    window.fillRect(110, 20, 70, 50);
    window.setColor("red");
    window.drawOval(200, 20, 70, 50);
    window.fillOval(290, 20, 70, 50);
    window.setColor("dark gray");
    window.drawArc(380, 20, 70, 50, 45, 270);
    window.setColor("orange");
    window.fillArc(470, 20, 70, 50, 30, 300);
    // The names follow the shapes from left to right; label i goes at 20 + 90 * i, so "fillArc"
    // with i = 5 lands at 470, under its shape.
    const char* names[] = {"drawRect", "fillRect", "drawOval", "fillOval", "drawArc", "fillArc"};
    for (int i = 0; i < 6; i++)
        label(window, names[i], 20 + 90 * i, 88);
}

void drawLinesAndPolygons(GWindow& window) {
    window.setColor("green");
    GPoint centre(70, 160);
    // Steps of 30 degrees give twelve spokes of length 45 around (70, 160), reaching from 115 to
    // 205 in y like the other figures in this row.
    for (int angle = 0; angle < 360; angle += 30)
        window.drawPolarLine(centre, 45, angle);
    label(window, "drawPolarLine", 25, 222);

    // The points are listed in drawing order, not around the rim: each edge skips a neighbouring
    // tip, so the edges cross and form a five-pointed star. They are relative to the offset given
    // when drawing.
    Vector<GPoint> star;
    for (GPoint pt :
         {GPoint(50, 0), GPoint(79, 90), GPoint(2, 34), GPoint(98, 34), GPoint(21, 90)}) {
        star.add(pt);
    }
    window.setColor("magenta");
    window.fillPolygon(star, 150, 115);
    label(window, "fillPolygon", 165, 222);
    window.setColor("blue");
    window.drawPolygon(star, GPoint(280, 115));
    label(window, "drawPolygon", 295, 222);

    window.setColor("gray");
    window.drawLine(410, 115, 560, 205);
    window.drawLine(410, 205, 560, 115);
    label(window, "drawLine", 450, 222);
}

void drawTexts(GWindow& window) {
    struct Sample {
        const char* font;
        const char* colour;
    };
    double y = 262;
    for (Sample s : {Sample{"Courier-Bold-24", "black"}, Sample{"Serif-Italic-20", "#2222aa"},
                     Sample{"SansSerif-BoldItalic-18", "red"}, Sample{"Arial-16", "dark_gray"}}) {
        window.setFont(s.font);
        window.setColor(s.colour);
        window.drawString(s.font, 20, y);
        // The height is asked for while this sample's font is still set, so each line moves down
        // by its own size: a height of 28 would take y from 262 to 294.
        y += window.getFontHeight() + 4;
    }
}

void drawImages(GWindow& window) {
    window.drawImage("nuvik-badge.png", 380, 245);
    // The rectangle ends at x = 588 and y = 341, inside the window and above the label.
    window.drawImage("nuvik-badge.png", GRectangle(460, 245, 128, 96));
    GRectangle bounds = window.getImageBounds("nuvik-badge.png");
    label(window,
          "drawImage " + std::to_string(int(bounds.getWidth())) + "x" +
              std::to_string(int(bounds.getHeight())) + ", scaled",
          380, 362);
}

// Redrawn over the window at every flush, never kept in the buffer.
void overlay(GWindow& view) {
    // The band starts at y = 396, below the image label at 362. Colour and font are set anew on
    // each call, so nothing depends on what was set before.
    view.setColor("yellow");
    view.fillRect(0, kHeight - 24, kWidth - 1, 23);
    view.setColor("black");
    view.setFont("Default-12");
    view.drawString("painter overlay: drawn on the screen after each flush", 8, kHeight - 8);
}

}  // namespace

int Main() {
    GWindow window(kWidth, kHeight);
    window.setWindowTitle("Nuvik graphics demo");
    drawShapes(window);
    drawLinesAndPolygons(window);
    drawTexts(window);
    drawImages(window);
    window.setPainter(overlay);
    // Comes after setPainter so that a flush happens with the overlay in place.
    window.repaint();
    std::cout << "Graphics demo drawn." << std::endl;
    return 0;
}
