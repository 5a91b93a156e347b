// consoletextview-inspector: reads the console view's private state in the tests.
#pragma once

#include <QTextCharFormat>

#include "consoletextview-qt.h"

namespace nuvik {

/// Befriended by ConsoleTextView; only the tests define it.
struct ConsoleTextViewInspector {
    /// Number of characters at the start that cannot be edited.
    static int commitedLength(const ConsoleTextView& view) { return view._commitedLen; }

    /// The format of a line sent while the program was not reading: not sent.
    static const QTextCharFormat& droppedFormat(const ConsoleTextView& view) {
        return view._droppedAttr;
    }
};

}  // namespace nuvik
