// windowaccess-qt: what assistive technology reads of the graphics window: its
// name, and the strings drawn on it that are still visible, as its text.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <string>

#include "gbackend-qt.h"
#include "windowstate-qt.h"

namespace nuvik {

namespace {

/// GUI thread only: the text of the last flush.
QString& shownText() {
    static QString& text = *new QString;  // read by the interfaces until the process ends
    return text;
}

/// The window as a window of text: its name is its title, or the program's
/// name while it has none; its text is what the flushes showed.
class WindowAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString title = widget()->windowTitle().trimmed();
            if (!title.isEmpty()) return title;
            return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        }
        if (kind == QAccessible::Description) return shownText();
        return QAccessibleWidget::text(kind);
    }

    // Read-only text without a caret or a selection.
    QString text(int startOffset, int endOffset) const override {
        return shownText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }
};

QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    QWidget* window = qtWindowState().widget;
    if (window == nullptr || object != window) return nullptr;
    return new WindowAccessible(window);  // Qt's accessibility cache owns it
}

}  // namespace

namespace gbackend {

void makeWindowAccessible() {
    QAccessible::installFactory(windowInterface);
}

void showWindowText(const std::string& text) {
    const QString old = shownText();
    shownText() = QString::fromStdString(text);
    QWidget* window = qtWindowState().widget;
    if (window == nullptr || !QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent update(window, 0, old, shownText());
    QAccessible::updateAccessibility(&update);
    QAccessibleEvent described(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

}  // namespace gbackend

}  // namespace nuvik
