// consolelines-qt: the console's lines as shown: a long line is broken into
// several paragraphs for display only, and joined again wherever its text is
// taken out (the line sent to the program, a copy to the clipboard).
#pragma once

#include <QStringView>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

namespace nuvik::consolelines {

/// The longest paragraph the console shows. Qt lays out a whole paragraph at
/// every change to it, in time that grows with the square of its length, so a
/// line that never ends (progress dots, binary junk, a huge paste) goes on in
/// a new paragraph past this length.
inline constexpr qsizetype kLongestShownLine = 2048;

/// True when the paragraph carries on the line of the one before it: the
/// break between them is there for display only.
bool continuesLine(const QTextBlock& block);

/// True when the character at position is a break made for display only.
bool isDisplayBreakAt(const QTextDocument& document, int position);

/// The first and the last paragraph of the line that block shows part of.
QTextBlock firstOfLine(QTextBlock block);
QTextBlock lastOfLine(QTextBlock block);

/**
 * Inserts text at the cursor in format, leaving the cursor after it. Each
 * line end (LF, CR LF, CR, the paragraph separator) begins a paragraph of a
 * line of its own; wherever a paragraph would grow past kLongestShownLine,
 * the line goes on in a continuing paragraph, never between the two halves
 * of a surrogate pair.
 */
void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);

/// Removes the cursor's selection. The paragraph left where it began carries
/// on the line before as the one it began in did (Qt would give it the format
/// of the last paragraph removed when the selection begins a paragraph).
void removeSelectedText(QTextCursor& cursor);

/// The text from position `from` to `to` in the document, with a line feed
/// at each line end and line separator, and nothing at the breaks made for display.
QString textBetween(const QTextDocument& document, int from, int to);

}  // namespace nuvik::consolelines
