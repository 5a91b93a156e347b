// shownwidget: the graphics window's widget as the GUI tests wait for it.
#pragma once

#include <QWidget>

#include "guitest.h"
#include "gwindow-qt.h"

/// The shown graphics window's widget, once the GUI thread has shown it
/// (null when it is not shown within the wait).
inline QWidget* shownGraphicsWidget() {
    QWidget* widget = nullptr;
    guitest::waitUntil([&] {
        widget = nuvik::graphicsWidget();
        return widget != nullptr && widget->isVisible();
    });
    return widget;
}
