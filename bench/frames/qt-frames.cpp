// qt-frames: the bare Qt side of the frames benchmark, painting the same scenes
// straight onto a QWidget: `qt-frames first|small|full RESULT_FILE`.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>

#include "frames-scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

// The event loop drives a scene as a chain: a paint draws the current frame, then nextFrame() asks
// for the following one until the total is reached.
class SceneWidget : public QWidget {
  public:
    SceneWidget(std::string sceneName, std::string resultFile)
        : scene(std::move(sceneName)), result(std::move(resultFile)) {
        // Qt no longer clears the background before a paint, so each scene has to cover its area
        // with white itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(frames::kWindowLeft, frames::kWindowTop, frames::kWidth, frames::kHeight);
        setFixedSize(frames::kWidth, frames::kHeight);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        if (scene == "first") {
            painter.fillRect(rect(), Qt::white);
            painter.fillRect(frames::kFirstLeft, frames::kFirstTop, frames::kFirstSide + 1,
                             frames::kFirstSide + 1, QColor(QRgb(frames::kFirstRgb)));
        } else if (scene == "small") {
            paintSquare(painter, event->rect());
        } else {
            paintCircles(painter);
        }
        // Ending the painter first puts this frame's drawing before the clock readings in
        // nextFrame().
        painter.end();
        if (scene != "first") nextFrame();
    }

  private:
    // The first paint draws the whole window; each later one the square's old and new place.
    void paintSquare(QPainter& painter, const QRect& area) {
        // The area is one rectangle around both squares, which grows where the path wraps: from
        // frame 69 to 70 the left edge jumps from 483 to 6, so it is 497 pixels wide.
        painter.fillRect(area, Qt::white);
        frames::Spot at = frames::squareAt(frame);
        painter.fillRect(at.x, at.y, frames::kSquareSide, frames::kSquareSide, Qt::blue);
    }

    void paintCircles(QPainter& painter) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(0x22, 0x22, 0xAA));
        painter.setBrush(QColor(0x22, 0x22, 0xAA));
        for (int c = 0; c < frames::kCircles; c++) {
            frames::Spot at = frames::circleAt(frame, c);
            // The one-pixel pen adds to the 15-pixel shape, so the circle spans kCircleSide
            // pixels.
            painter.drawEllipse(at.x, at.y, frames::kCircleSide - 1, frames::kCircleSide - 1);
        }
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, frames::kHeight - 10, QString::fromLatin1(frames::kTextLine));
    }

    // Asks for the next frame once this one is painted, as the Nuvik program does.
    void nextFrame() {
        int total = scene == "small" ? frames::kSmallFrames : frames::kFullFrames;
        if (frame == 0) start = Clock::now();  // frame 0 brings the window up
        // Frame 0 is untimed, so frames 1 to total are exactly the count written to the result.
        if (frame == total) {
            std::chrono::duration<double> seconds = Clock::now() - start;
            std::ofstream(result) << total << " " << seconds.count() << "\n";
            // Quitting through the event loop lets this paint event return first.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        frame++;
        if (scene == "small") {
            frames::Spot old = frames::squareAt(frame - 1);
            frames::Spot next = frames::squareAt(frame);
            update(QRect(old.x, old.y, frames::kSquareSide, frames::kSquareSide) |
                   QRect(next.x, next.y, frames::kSquareSide, frames::kSquareSide));
        } else {
            // A direct repaint() here would paint again inside the running paintEvent; the timer
            // lets this one return first.
            QTimer::singleShot(0, this, [this] { repaint(); });
        }
    }

    std::string scene;
    std::string result;
    int frame = 0;
    Clock::time_point start;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without arguments the scene is "first", which asks for no further frame and writes no
    // result.
    SceneWidget widget(argc > 1 ? argv[1] : "first", argc > 2 ? argv[2] : "/dev/null");
    widget.show();
    return app.exec();
}
