// windowicon-qt: the program's window icon, from its installed icon files or drawn by the library.
#include "windowicon-qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace nuvik {

namespace {

// Hands out its pixmaps as they are. Qt's own engine keeps every pixmap it hands out
// in the process-wide pixmap cache, whose timer would then be stopped by the thread
// that ends the process, with a warning on its standard error.
class FixedIconEngine : public QIconEngine {
  public:
    void addPixmap(const QPixmap& pixmap, QIcon::Mode, QIcon::State) override {
        pixmaps.append(pixmap);
    }

    // The smallest pixmap that covers `size` (they are added smallest first), else the
    // largest, scaled to fit.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (pixmaps.isEmpty()) return QPixmap();
        auto covering = std::find_if(pixmaps.begin(), pixmaps.end(), [&](const QPixmap& each) {
            return each.width() >= size.width() && each.height() >= size.height();
        });
        const QPixmap& best = covering != pixmaps.end() ? *covering : pixmaps.last();
        if (best.size() == size) return best;
        return best.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const QPixmap& each : pixmaps)
            sizes.append(each.size());
        return sizes;
    }

    QString key() const override { return QStringLiteral("nuvik-fixed"); }
    QIconEngine* clone() const override { return new FixedIconEngine(*this); }

  private:
    QList<QPixmap> pixmaps;
};

// A window on a blue tile, at the sizes window managers ask for, so that a program
// without an icon of its own is still told apart from one that has none at all.
void addDrawnIcon(QIcon& icon) {
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x4a, 0x90, 0xd9));
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
        const QRectF window(size * 0.2, size * 0.25, size * 0.6, size * 0.55);
        painter.setBrush(Qt::white);
        painter.drawRect(window);
        painter.setBrush(QColor(0x20, 0x20, 0x20));
        painter.drawRect(QRectF(window.topLeft(), QSizeF(window.width(), size * 0.12)));
        painter.end();
        icon.addPixmap(pixmap);
    }
}

// The hicolor theme's PNG files named as the program, read straight from the data
// folders: the share folder beside the program's own (a prefix install, a Debian
// package's games folder), then the desktop's (XDG_DATA_DIRS). Qt's theme lookup would
// find them only where a desktop names a theme and the theme's index is installed.
// Read as images: a pixmap loaded from a file would go into the pixmap cache too.
bool addThemeFiles(QIcon& icon, const QString& program) {
    QStringList dataFolders{QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share")};
    dataFolders += QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    bool found = false;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file =
            QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(program);
        for (const QString& folder : dataFolders) {
            // A missing file is not handed to Qt's image loading, whose error path alone
            // loads every image plugin.
            if (!QFileInfo::exists(folder + file)) continue;
            QImage image(folder + file);
            if (image.isNull()) continue;
            icon.addPixmap(QPixmap::fromImage(image));
            found = true;
            break;
        }
    }
    return found;
}

QIcon programIcon() {
    QIcon icon(new FixedIconEngine);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program.isEmpty() || !addThemeFiles(icon, program)) addDrawnIcon(icon);
    return icon;
}

}  // namespace

void setProgramIcon(QWidget& window) {
    // Made on the GUI thread and never destroyed: the process may end on another thread.
    static const QIcon& icon = *new QIcon(programIcon());
    window.setWindowIcon(icon);
}

}  // namespace nuvik
