// e2e-program: draws a known scene in the graphics window on a program thread
// beside the Qt event loop, then obeys commands read from standard input, so
// the end-to-end test can check what reaches the real screen and when.
//   hidden   draw a yellow square without repainting, answer "drawn"
//   repaint  repaint, answer "repainted"
//   exit     exitGraphics()
#include <QApplication>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "gwindow.h"

namespace {

void greenOverlay(GWindow& view) {
    view.setColor("green");
    view.fillRect(280, 200, 29, 29);
}

void answer(const char* text) {
    std::cout << text << std::endl;
}

void drawScene(GWindow& window) {
    window.setColor("blue");
    window.fillRect(20, 20, 99, 59);
    window.setColor("red");
    window.fillOval(150, 20, 80, 60);
    window.setColor("black");
    window.drawRect(10, 100, 300, 40);
    window.setFont("Courier-Bold-24");
    window.drawString("Nuvik", 20, 130);
    window.setColor("magenta");
    Vector<GPoint> triangle;
    triangle.add(GPoint(200, 160));
    triangle.add(GPoint(260, 230));
    triangle.add(GPoint(140, 230));
    window.fillPolygon(triangle);
    window.setColor("cyan");
    window.fillArc(30, 150, 80, 80, 0, 90);  // the upper right quarter
    window.setColor("orange");
    Vector<GPoint> farOut;  // its tip at (300, 160), its other corners 50,000 pixels away
    farOut.add(GPoint(300, 160));
    farOut.add(GPoint(50300, 50160));
    farOut.add(GPoint(300, 50160));
    window.fillPolygon(farOut);
}

void runProgram() {
    GWindow window(320, 240);
    window.setWindowTitle("Nuvik Graphics E2E");
    drawScene(window);
    window.setPainter(greenOverlay);
    window.repaint();
    answer("shown");
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "hidden") {
            window.setColor("yellow");
            window.fillRect(20, 20, 99, 59);
            answer("drawn");
        } else if (command == "repaint") {
            repaint();
            answer("repainted");
        } else if (command == "exit") {
            exitGraphics();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::thread program(runProgram);
    program.detach();  // exitGraphics ends the process
    app.exec();
    std::_Exit(0);
}
