// consolelines-qt: long lines broken into paragraphs for display, and joined
// again when their text is taken.
#include "consolelines-qt.h"

#include <QTextBlockFormat>
#include <QTextDocument>

#include <algorithm>

namespace nuvik::consolelines {

namespace {

// Marks a paragraph that carries on the line before it.
constexpr int kContinuesLineProperty = QTextFormat::UserProperty + 1;

QTextBlockFormat continuingFormat() {
    QTextBlockFormat format;
    format.setProperty(kContinuesLineProperty, true);
    return format;
}

// The length of the line end at text[at]: 2 for CR LF, 1 for another
// character that Qt's insertText turns into a paragraph break, 0 otherwise.
// A line separator stays inside its paragraph, as Qt keeps it.
qsizetype lineEndLength(QStringView text, qsizetype at) {
    switch (text[at].unicode()) {
        case u'\r':
            return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
        case u'\n':
        case QChar::ParagraphSeparator:
        case 0xFDD0:  // Qt's marks of a frame's start and end
        case 0xFDD1:
            return 1;
        default:
            return 0;
    }
}

// Where the next line end at or after `from` begins; text.size() if none.
qsizetype nextLineEnd(QStringView text, qsizetype from) {
    while (from < text.size() && lineEndLength(text, from) == 0)
        ++from;
    return from;
}

// Inserts lines short enough to show as they are, with one call: Qt makes
// their paragraphs itself, each with the format of the one the cursor is in,
// so a line end in a continuing paragraph is made here, as a plain one.
void insertShortLines(QTextCursor& cursor, QStringView lines, const QTextCharFormat& format) {
    if (continuesLine(cursor.block())) {
        const qsizetype end = nextLineEnd(lines, 0);
        if (end < lines.size()) {
            if (end > 0) cursor.insertText(lines.first(end).toString(), format);
            cursor.insertBlock(QTextBlockFormat(), format);
            lines = lines.sliced(end + lineEndLength(lines, end));
        }
    }
    if (!lines.isEmpty()) cursor.insertText(lines.toString(), format);
}

// Inserts one line, without its end, going on in new paragraphs where the
// current one would grow too long.
void insertLongLine(QTextCursor& cursor, QStringView line, const QTextCharFormat& format) {
    qsizetype lineLength = cursor.positionInBlock();
    while (lineLength + line.size() > kLongestShownLine) {
        qsizetype cut = std::max<qsizetype>(0, kLongestShownLine - lineLength);
        if (cut > 0 && line[cut].isLowSurrogate()) --cut;
        if (cut > 0) cursor.insertText(line.first(cut).toString(), format);
        cursor.insertBlock(continuingFormat(), format);
        line = line.sliced(cut);
        lineLength = 0;
    }
    if (!line.isEmpty()) cursor.insertText(line.toString(), format);
}

}  // namespace

bool continuesLine(const QTextBlock& block) {
    return block.isValid() && block.blockFormat().boolProperty(kContinuesLineProperty);
}

bool isDisplayBreakAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    return position == block.position() + block.length() - 1 && continuesLine(block.next());
}

QTextBlock firstOfLine(QTextBlock block) {
    // The scrollback may have dropped the line's first paragraphs.
    while (continuesLine(block) && block.previous().isValid())
        block = block.previous();
    return block;
}

QTextBlock lastOfLine(QTextBlock block) {
    while (continuesLine(block.next()))
        block = block.next();
    return block;
}

void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format) {
    cursor.beginEditBlock();  // one change for the view to lay out, however many lines
    qsizetype lineLength = cursor.positionInBlock();
    qsizetype shortLinesStart = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype end = nextLineEnd(text, at);
        const qsizetype next = end < text.size() ? end + lineEndLength(text, end) : end;
        if (lineLength + (end - at) > kLongestShownLine) {
            insertShortLines(cursor, text.sliced(shortLinesStart, at - shortLinesStart), format);
            insertLongLine(cursor, text.sliced(at, end - at), format);
            if (end < text.size()) cursor.insertBlock(QTextBlockFormat(), format);
            shortLinesStart = next;
        }
        lineLength = 0;
        at = next;
    }
    insertShortLines(cursor, text.sliced(shortLinesStart), format);
    cursor.endEditBlock();
}

void removeSelectedText(QTextCursor& cursor) {
    if (!cursor.hasSelection()) return;
    const bool continued = continuesLine(cursor.document()->findBlock(cursor.selectionStart()));
    cursor.beginEditBlock();  // undone as one with the removal
    cursor.removeSelectedText();
    if (continuesLine(cursor.block()) != continued) {
        QTextBlockFormat format = cursor.blockFormat();
        if (continued) {
            format.setProperty(kContinuesLineProperty, true);
        } else {
            format.clearProperty(kContinuesLineProperty);
        }
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

QString textBetween(const QTextDocument& document, int from, int to) {
    QString text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = block.position();
        const int separator = start + block.length() - 1;
        const int first = std::max(from, start);
        const int last = std::min(to, separator);
        QString piece = block.text().sliced(first - start, last - first);
        text += piece.replace(QChar::LineSeparator, u'\n');
        if (separator < to && !continuesLine(block.next())) text += u'\n';
    }
    return text;
}

}  // namespace nuvik::consolelines
