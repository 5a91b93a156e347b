// consoletextview-qt: the console's text view, which shows the program's
// output and error streams and sends the lines the user types.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QTextCharFormat>

#include <functional>
#include <optional>
#include <vector>

#include "consolehandoff.h"
#include "terminaltext.h"
#include "utf8decoder.h"

class QMenuBar;
class QSocketNotifier;

namespace nuvik {

/**
 * A plain-text view over the program's pipes: output text in black, error
 * text in red (from the error records in their places among the output, and
 * from the raw error pipe), typed text in blue. Text that has been shown or sent is committed and
 * cannot be edited; edits aimed at it go to the end. Return or Enter sends
 * the text typed since the last commit, when the program is reading; a line
 * sent while it is not is shown greyed and dropped. Ctrl+D on an empty line
 * ends the waiting read with end of file. A key with Alt or Ctrl held is
 * never typed; F10 opens the first menu of the window's menu bar. A line
 * longer than the longest shown line is shown in several, but sent and
 * copied whole. Only the last kScrollbackLines shown lines are kept.
 *
 * The output and error streams read as on a terminal: a carriage return sends
 * the next text to the start of the last line, over what is there (a progress
 * bar keeps one line), a backspace one character back; the common colour and
 * bold sequences show as styles over the stream's own colour, and the other
 * escape sequences are left out. Copying gives the text as shown. Lives on the
 * GUI thread.
 */
class ConsoleTextView : public QPlainTextEdit {
  public:
    /// Content size of a new console window, and its distance below the screen's top.
    static constexpr int kConsoleWidth = 750;
    static constexpr int kConsoleHeight = 300;
    static constexpr int kWindowTop = 100;
    /// Lines kept in the view; the oldest go first, as in a terminal.
    static constexpr int kScrollbackLines = 10000;

    /// Makes the console window (titled "Console Window", hidden) with the
    /// given menu bar, which it takes over, and returns its text view.
    static ConsoleTextView* createConsoleInWindow(QMenuBar* menuBar);

    explicit ConsoleTextView(QWidget* parent = nullptr);
    ~ConsoleTextView() override;

    /// Sets the font and rebuilds the three text formats with it.
    void setConsoleFont(const QFont& font);

    /// The fixed-pitch font at pointSize pixels; 0 or less gives its default size.
    static QFont consoleFont(int pointSize);

    /// Applies the console settings: font, then content size, top edge kept.
    void setConsoleProps(int pointSize, int pixelWidth, int pixelHeight);

    /// Reads output text, raw error text and error records from the read
    /// ends (errorRecords may be -1: no records); writes typed lines to input.
    void setInput(int input, int output, int error, int errorRecords = -1);

    /// Stops reading the pipes and writing to the input pipe.
    void stopWatchingPipes();

    /// Appends text at the end, commits everything, brings the window forward.
    void appendString(const QString& text, const QTextCharFormat& format);

    /// Ends the last line when it holds text (part of a line, a prompt), so
    /// that what is appended next starts a line of its own.
    void endOpenLine(const QTextCharFormat& format);

    /// Shows all the output text and error records still waiting in their
    /// pipes, then unflushedOutput, the bytes the program's standard output
    /// had buffered, then the error text waiting in the raw error pipe: after
    /// a crash, so that nothing the program wrote is lost, in the order it
    /// was written.
    void showRemainingOutput(const QByteArray& unflushedOutput);

    /// Everything now in the view becomes committed.
    void commit();

    /// The program has finished: Return now quits; the window comes forward with focus.
    void studentProgramCompleted();

    /// Shows the window in front; with focus, it also takes the keyboard.
    void bringToFront(bool focus);

    /// Edit menu actions; cutting committed text only copies it.
    void cutToClipboard();
    void pasteFromClipboard();

    /// What Return does once the program has finished (TerminateApp by default).
    void setQuitHandler(std::function<void()> quit);

    /// The formats of standard output and standard error.
    const QTextCharFormat& outputFormat() const { return _outAttr; }
    const QTextCharFormat& errorFormat() const { return _errAttr; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Reads the view's state in the tests; defined there alone.
    friend struct ConsoleTextViewInspector;

    struct PipeReader {
        int fd = -1;
        QSocketNotifier* notifier = nullptr;
        nuvik::Utf8Decoder decoder;
        nuvik::TerminalParser terminal;
    };

    // Text read from the pipes and not yet shown, in the order to show it, in
    // its stream's format and its style, or a move of where text goes.
    struct Piece {
        QString text;
        const QTextCharFormat* format;
        nuvik::TerminalStep step = nuvik::TerminalStep::text;
        nuvik::TerminalStyle style;
    };

    void watch(PipeReader& reader, int fd);
    bool readPipe(PipeReader& reader, const QTextCharFormat& format);
    void addPiece(PipeReader& reader, const char* bytes, std::size_t count,
                  const QTextCharFormat& format);
    void addDecoded(PipeReader& reader, std::u16string& text, const QTextCharFormat& format);
    void showPieces();
    void skipPiecesPastScrollback();
    // Inserts text at the cursor, each start-own-line mark as a line end
    // where the last line is open and as nothing where it is not.
    void insertMarked(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);
    void insertOutput(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);
    void overwriteLine(QTextCursor& cursor, QStringView part, const QTextCharFormat& format);
    void returnToLineStart();
    void stepBack();
    int lastLineStart() const;
    void showAfterInsert(const QTextCursor& cursor);
    bool readOrdered(std::size_t limit);
    void gotOrderedData();
    void gotDataOnErr();
    void showOrderedInPipes();
    void stopReadingEndedPipes();

    int textLength() const;
    void moveCursorToEnd();
    void redirectEditToEnd();
    void useInputFormat();
    bool deleteBackward(QTextCursor::MoveOperation extent);
    bool deleteForwardOverDisplayBreak();
    bool deleteInputLine();
    void openFirstMenu();
    void returnPressed();
    void sendLine();
    bool programTakesInput() const;
    void endOfInput();
    void dropOldestLines();
    void writeInput(const QByteArray& bytes);
    void flushPendingInput();

    QTextCharFormat _inAttr;
    QTextCharFormat _outAttr;
    QTextCharFormat _errAttr;
    QTextCharFormat _droppedAttr;
    int _in = -1;
    QSocketNotifier* _inWritable = nullptr;
    QByteArray _pendingInput;  // typed bytes the full input pipe could not yet take
    PipeReader _out;
    PipeReader _err;
    PipeReader _records;
    std::optional<nuvik::OrderedStreamReader> _ordered;
    std::vector<Piece> _pieces;
    int _commitedLen = 0;
    // Where the next output goes, over the text there, after a carriage return
    // or a backspace; -1 for the end of the text.
    int _overwriteAt = -1;
    bool _studentProgramCompleted = false;
    std::function<void()> _quit;
};

}  // namespace nuvik
