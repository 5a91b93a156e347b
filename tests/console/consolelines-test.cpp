// consolelines-test: long lines broken into paragraphs for display and their
// text taken out whole, checked on seeded random text and a few fixed cases.
#include "consolelines-qt.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include <ostream>
#include <random>
#include <vector>

#include "guitest.h"

// Failures show the text, not its characters' bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using guitest::onGuiThread;
using nuvik::consolelines::continuesLine;
using nuvik::consolelines::kLongestShownLine;
using nuvik::consolelines::textBetween;

QString randomToken(std::mt19937& random) {
    switch (random() % 13) {
        case 0:
            return "\n";
        case 1:
            return "\r\n";
        case 2:
            return "\r";
        case 3:
            return QString(QChar::ParagraphSeparator);
        case 4:
            return QString(QChar::LineSeparator);
        case 5:
            return QString::fromUtf16(u"\U0001F600");
        case 6:
            return QString(u'\u00E9');
        case 7:  // a run long enough to be broken, sometimes many times over
            return QString(static_cast<qsizetype>(random() % 30000), u'x');
        case 8:  // broken too, where a cut may fall inside a surrogate pair
            return QString::fromUtf16(u"\U0001F600").repeated(random() % 10000);
        default:
            return QString(QChar(static_cast<char16_t>(u'a' + random() % 26))) + u' ';
    }
}

// What taking inserted text out again gives: every kind of line end a line feed.
QString withLineFeeds(QString text) {
    return text.replace("\r\n", "\n")
        .replace(u'\r', u'\n')
        .replace(QChar::ParagraphSeparator, u'\n')
        .replace(QChar::LineSeparator, u'\n');
}

void insertAtEnd(QTextDocument& document, const QString& text) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    nuvik::consolelines::insertText(cursor, text, QTextCharFormat());
}

// For each document position, how many characters of the taken-out text
// come before it: a line end gives one, a break for display none.
std::vector<int> takenOffsets(const QTextDocument& document) {
    std::vector<int> offsets;
    int taken = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.length(); ++i)
            offsets.push_back(taken++);
        if (continuesLine(block.next())) --taken;
    }
    return offsets;
}

// Inserted at the end in random pieces, the text comes out as it went in,
// whole or in any part, and no paragraph outgrows the longest shown line
// or begins inside a surrogate pair.
TEST(ConsoleLines, RandomTextComesOutAsItWentIn) {
    onGuiThread([] {
        std::mt19937 random(20261225);
        for (int round = 0; round < 40; ++round) {
            QTextDocument document;
            QString taken;
            for (int piece = 0, pieces = 1 + random() % 6; piece < pieces; ++piece) {
                QString text;
                for (int i = 0, tokens = random() % 12; i < tokens; ++i)
                    text += randomToken(random);
                insertAtEnd(document, text);
                taken += withLineFeeds(text);
            }
            const int length = document.characterCount() - 1;
            ASSERT_EQ(textBetween(document, 0, length), taken) << "round " << round;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                ASSERT_LE(block.length() - 1, kLongestShownLine);
                if (continuesLine(block)) {
                    ASSERT_FALSE(block.text().front().isLowSurrogate());
                }
            }
            const std::vector<int> offsets = takenOffsets(document);
            for (int i = 0; i < 20; ++i) {
                int from = static_cast<int>(random() % (length + 1));
                int to = static_cast<int>(random() % (length + 1));
                if (from > to) std::swap(from, to);
                ASSERT_EQ(textBetween(document, from, to),
                          taken.mid(offsets[from], offsets[to] - offsets[from]))
                    << "round " << round << ", " << from << " to " << to;
            }
        }
    });
}

TEST(ConsoleLines, LineIsBrokenWhereItsParagraphIsFull) {
    onGuiThread([] {
        QTextDocument document;
        insertAtEnd(document, "prompt: ");
        insertAtEnd(document, QString(2 * kLongestShownLine, u'x'));
        ASSERT_EQ(document.blockCount(), 3);
        EXPECT_EQ(document.firstBlock().length() - 1, kLongestShownLine);
        EXPECT_TRUE(continuesLine(document.firstBlock().next()));
        EXPECT_EQ(document.lastBlock().length() - 1, 8);  // what did not fit before
        EXPECT_FALSE(continuesLine(document.firstBlock()));
    });
}

// A line end typed or written in a continuing paragraph starts a line: the
// paragraphs after it do not carry on the broken one.
TEST(ConsoleLines, LineEndInAContinuingParagraphStartsAFreshLine) {
    onGuiThread([] {
        QTextDocument document;
        insertAtEnd(document, QString(kLongestShownLine + 5, u'x'));
        insertAtEnd(document, "\nnext\nlast");
        ASSERT_EQ(document.blockCount(), 4);
        EXPECT_FALSE(continuesLine(document.lastBlock()));
        EXPECT_FALSE(continuesLine(document.lastBlock().previous()));
        EXPECT_EQ(textBetween(document, 0, document.characterCount() - 1),
                  QString(kLongestShownLine + 5, u'x') + "\nnext\nlast");
    });
}

// Pasted in the middle of a line, the text before the cursor counts toward
// the first paragraph, and the rest of the line follows the pasted text.
TEST(ConsoleLines, PasteInsideALineKeepsItsEnd) {
    onGuiThread([] {
        QTextDocument document;
        insertAtEnd(document, "head|tail");
        QTextCursor cursor(&document);
        cursor.setPosition(5);
        nuvik::consolelines::insertText(cursor, QString(kLongestShownLine, u'p'),
                                        QTextCharFormat());
        EXPECT_EQ(cursor.position(), 5 + kLongestShownLine + 1);  // one display break
        EXPECT_EQ(document.firstBlock().length() - 1, kLongestShownLine);
        EXPECT_EQ(textBetween(document, 0, document.characterCount() - 1),
                  "head|" + QString(kLongestShownLine, u'p') + "tail");
    });
}

}  // namespace
