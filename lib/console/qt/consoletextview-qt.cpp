// consoletextview-qt: the console's text view and its window on Qt.
#include "consoletextview-qt.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextBlock>

#include <algorithm>
#include <cerrno>

#include "consolelines-qt.h"
#include "consoleview.h"  // kStartOwnLine
#include "consolepriv.h"
#include "termination.h"  // TerminateApp
#include "windowicon-qt.h"

using namespace nuvik;

namespace {

// Bytes read from the raw error pipe at a time.
constexpr int kReadChunk = 64 * 1024;
// Output read per event-loop turn: large enough for throughput, small
// enough that a flood of output never starves timers and input.
constexpr std::size_t kOrderedReadLimit = 256 * 1024;
constexpr int kLargestFontSize = 512;
constexpr int kTabStopCharacters = 8;
// A line the program never read: light enough not to pass for accepted input.
const QColor kDroppedColour(0xa0, 0xa0, 0xa0);

// The stream's format with a style of the terminal's over it.
QTextCharFormat styledFormat(const QTextCharFormat& stream, const nuvik::TerminalStyle& style) {
    if (style == nuvik::TerminalStyle()) return stream;
    QTextCharFormat format = stream;
    if (style.foreground != nuvik::TerminalStyle::kDefaultColour)
        format.setForeground(QColor::fromRgb(nuvik::terminalColour(style.foreground)));
    if (style.background != nuvik::TerminalStyle::kDefaultColour)
        format.setBackground(QColor::fromRgb(nuvik::terminalColour(style.background)));
    if (style.bold) format.setFontWeight(QFont::Bold);
    return format;
}

// The window manager's close button quits, like the Quit item.
class ConsoleWindow : public QMainWindow {
  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        TerminateApp();
    }
};

// Bytes written into the pipe behind fd that its reader has not taken yet.
int bytesInPipe(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

QTextCharFormat colouredFormat(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

bool isTextInput(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t');
}

// Alt and Ctrl make a key a command, whatever text the platform gives it
// (Alt+N gives "n"): it is never typed. AltGr is neither on X11 or Wayland.
bool isCommandKey(const QKeyEvent* event) {
    return (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// The view's own commands among the keys held with Ctrl.
bool isEditCommand(const QKeyEvent* event) {
    for (QKeySequence::StandardKey command :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Copy, QKeySequence::SelectAll}) {
        if (event->matches(command)) return true;
    }
    return false;
}

bool isForwardDelete(const QKeyEvent* event) {
    return event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
           event->matches(QKeySequence::DeleteEndOfLine);
}

}  // namespace

ConsoleTextView* ConsoleTextView::createConsoleInWindow(QMenuBar* menuBar) {
    auto* window = new ConsoleWindow;  // lives until the process ends
    window->setWindowTitle("Console Window");
    nuvik::setProgramIcon(*window);
    if (menuBar != nullptr) window->setMenuBar(menuBar);
    auto* view = new ConsoleTextView(window);
    // Assistive technology names the text by what it holds.
    view->setAccessibleName(QStringLiteral("Console"));
    view->setAccessibleDescription(
        QStringLiteral("The program's output and errors, and the line typed for it"));
    window->setCentralWidget(view);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int menuHeight = menuBar != nullptr ? menuBar->sizeHint().height() : 0;
    window->setGeometry(screen.x() + (screen.width() - kConsoleWidth) / 2, screen.y() + kWindowTop,
                        kConsoleWidth, kConsoleHeight + menuHeight);
    return view;
}

ConsoleTextView::ConsoleTextView(QWidget* parent)
    : QPlainTextEdit(parent), _quit([] { TerminateApp(); }) {
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUndoRedoEnabled(true);

    // Black on white whatever the desktop's colour scheme, so the three
    // stream colours always read.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);

    setConsoleFont(consoleFont(0));
}

ConsoleTextView::~ConsoleTextView() {
    stopWatchingPipes();
}

QFont ConsoleTextView::consoleFont(int pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (pointSize > 0) font.setPixelSize(std::min(pointSize, kLargestFontSize));
    return font;
}

void ConsoleTextView::setConsoleFont(const QFont& font) {
    setFont(font);
    // The formats carry only colours: all text follows the view's font.
    _inAttr = colouredFormat(Qt::blue);
    _outAttr = colouredFormat(Qt::black);
    _errAttr = colouredFormat(Qt::red);
    _droppedAttr = colouredFormat(kDroppedColour);
    useInputFormat();
    setTabStopDistance(kTabStopCharacters * QFontMetricsF(font).horizontalAdvance(u' '));
}

void ConsoleTextView::setConsoleProps(int pointSize, int pixelWidth, int pixelHeight) {
    setConsoleFont(consoleFont(pointSize));
    const auto* frame = qobject_cast<QMainWindow*>(window());
    const QWidget* menus = frame != nullptr ? frame->menuWidget() : nullptr;
    const int menuHeight = menus != nullptr ? menus->sizeHint().height() : 0;
    // resize keeps the top-left corner, so the top edge stays where it was.
    window()->resize(std::clamp(pixelWidth, 1, QWIDGETSIZE_MAX),
                     std::clamp(pixelHeight, 1, QWIDGETSIZE_MAX - menuHeight) + menuHeight);
}

void ConsoleTextView::setInput(int input, int output, int error, int errorRecords) {
    _in = input;
    setNonBlocking(_in);
    _inWritable = new QSocketNotifier(_in, QSocketNotifier::Write, this);
    _inWritable->setEnabled(false);
    connect(_inWritable, &QSocketNotifier::activated, this, [this] { flushPendingInput(); });
    watch(_err, error);
    connect(_err.notifier, &QSocketNotifier::activated, this, &ConsoleTextView::gotDataOnErr);
    watch(_out, output);
    connect(_out.notifier, &QSocketNotifier::activated, this, &ConsoleTextView::gotOrderedData);
    if (errorRecords >= 0) {
        watch(_records, errorRecords);
        connect(_records.notifier, &QSocketNotifier::activated, this,
                &ConsoleTextView::gotOrderedData);
    }
    _ordered.emplace(output, errorRecords);
}

void ConsoleTextView::watch(PipeReader& reader, int fd) {
    reader.fd = fd;
    setNonBlocking(fd);
    reader.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
}

void ConsoleTextView::stopWatchingPipes() {
    for (QSocketNotifier** notifier :
         {&_out.notifier, &_err.notifier, &_records.notifier, &_inWritable}) {
        delete *notifier;
        *notifier = nullptr;
    }
    _in = _out.fd = _err.fd = _records.fd = -1;
    _ordered.reset();
}

void ConsoleTextView::gotOrderedData() {
    readOrdered(kOrderedReadLimit);
    showPieces();
}

// Output and error records arrive in the order the program wrote them.
bool ConsoleTextView::readOrdered(std::size_t limit) {
    if (!_ordered) return false;
    const bool more = _ordered->readAvailable(
        [this](nuvik::ConsoleStream stream, std::string_view bytes) {
            if (stream == nuvik::ConsoleStream::output) {
                addPiece(_out, bytes.data(), bytes.size(), _outAttr);
            } else {
                addPiece(_records, bytes.data(), bytes.size(), _errAttr);
            }
        },
        limit);
    stopReadingEndedPipes();
    return more;
}

// Once every writer of a pipe is gone, nothing more will come from it.
void ConsoleTextView::stopReadingEndedPipes() {
    const std::pair<PipeReader*, bool> pipes[] = {{&_out, _ordered->outputEnded()},
                                                  {&_records, _ordered->recordsEnded()}};
    for (auto [reader, ended] : pipes) {
        if (!ended || reader->notifier == nullptr || !reader->notifier->isEnabled()) continue;
        std::u16string text;
        reader->decoder.finish(text);
        addDecoded(*reader, text, reader == &_out ? _outAttr : _errAttr);
        reader->notifier->setEnabled(false);
    }
}

// Output and error records already in their pipes were written before this
// error text: the C library writes its own last words (a failed check of the
// heap) straight to the error descriptor.
void ConsoleTextView::gotDataOnErr() {
    showOrderedInPipes();
    readPipe(_err, _errAttr);
    showPieces();
}

// Bounded, in case some other thread of the program goes on writing.
void ConsoleTextView::showOrderedInPipes() {
    constexpr int kMostReads = 16;
    for (int i = 0; i < kMostReads && readOrdered(kOrderedReadLimit); ++i) {
    }
}

bool ConsoleTextView::readPipe(PipeReader& reader, const QTextCharFormat& format) {
    static char buffer[kReadChunk];
    ssize_t count = ::read(reader.fd, buffer, sizeof buffer);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    if (count > 0) {
        addPiece(reader, buffer, static_cast<std::size_t>(count), format);
    } else {
        std::u16string text;
        reader.decoder.finish(text);  // every writer is gone: nothing more will come
        addDecoded(reader, text, format);
        reader.notifier->setEnabled(false);
    }
    return count > 0;
}

void ConsoleTextView::addPiece(PipeReader& reader, const char* bytes, std::size_t count,
                               const QTextCharFormat& format) {
    std::u16string text;
    reader.decoder.decode(bytes, count, text);
    addDecoded(reader, text, format);
}

void ConsoleTextView::addDecoded(PipeReader& reader, std::u16string& text,
                                 const QTextCharFormat& format) {
    if (text.empty()) return;
    std::vector<nuvik::TerminalPiece> read;
    reader.terminal.parse(text, read);
    for (nuvik::TerminalPiece& piece : read) {
        const QStringView shown(piece.text.data(), static_cast<qsizetype>(piece.text.size()));
        if (piece.step == nuvik::TerminalStep::text && !_pieces.empty() &&
            _pieces.back().step == nuvik::TerminalStep::text && _pieces.back().format == &format &&
            _pieces.back().style == piece.style) {
            _pieces.back().text.append(shown);
        } else {
            _pieces.push_back({shown.toString(), &format, piece.step, piece.style});
        }
    }
}

// What a flood brings beyond the lines the view keeps would only be inserted
// to be dropped: it is left out. One line more than kept stays, as the first
// may join the open line before it, and the rest is laid out as it would be.
void ConsoleTextView::skipPiecesPastScrollback() {
    qsizetype lineEnds = 0;
    for (auto piece = _pieces.rbegin(); piece != _pieces.rend(); ++piece) {
        const QString& text = piece->text;
        for (qsizetype at = text.lastIndexOf(u'\n'); at >= 0;
             at = at > 0 ? text.lastIndexOf(u'\n', at - 1) : -1) {
            if (++lineEnds < kScrollbackLines + 2) continue;
            piece->text.remove(0, at + 1);
            _pieces.erase(_pieces.begin(), piece.base() - 1);
            return;
        }
    }
}

void ConsoleTextView::showPieces() {
    if (_pieces.empty()) return;
    skipPiecesPastScrollback();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();  // one change for the view to lay out
    for (const Piece& piece : _pieces) {
        switch (piece.step) {
            case nuvik::TerminalStep::text:
                insertOutput(cursor, piece.text, styledFormat(*piece.format, piece.style));
                break;
            case nuvik::TerminalStep::carriageReturn:
                returnToLineStart();
                break;
            case nuvik::TerminalStep::backspace:
                stepBack();
                break;
        }
    }
    cursor.endEditBlock();
    _pieces.clear();
    cursor.movePosition(QTextCursor::End);  // typing goes on at the end
    showAfterInsert(cursor);
}

// Text goes where a carriage return or a backspace left the place for it,
// over what stands there up to the line's end; from a line end (or a
// report's mark) on it goes at the end again.
void ConsoleTextView::insertOutput(QTextCursor& cursor, QStringView text,
                                   const QTextCharFormat& format) {
    if (_overwriteAt >= 0) {
        qsizetype lineEnd = 0;
        while (lineEnd < text.size() && text[lineEnd] != u'\n' &&
               text[lineEnd] != QLatin1Char(nuvik::consoleview::kStartOwnLine)) {
            ++lineEnd;
        }
        overwriteLine(cursor, text.first(lineEnd), format);
        text = text.sliced(lineEnd);
        if (text.isEmpty()) return;
        _overwriteAt = -1;
    }
    cursor.movePosition(QTextCursor::End);
    insertMarked(cursor, text, format);
}

void ConsoleTextView::overwriteLine(QTextCursor& cursor, QStringView part,
                                    const QTextCharFormat& format) {
    const QTextBlock last = nuvik::consolelines::lastOfLine(document()->findBlock(_overwriteAt));
    const int lineEnd = last.position() + last.length() - 1;
    cursor.setPosition(_overwriteAt);
    cursor.setPosition(static_cast<int>(std::min<qsizetype>(lineEnd, _overwriteAt + part.size())),
                       QTextCursor::KeepAnchor);
    nuvik::consolelines::removeSelectedText(cursor);
    nuvik::consolelines::insertText(cursor, part, format);
    _overwriteAt = cursor.position() < textLength() ? cursor.position() : -1;
}

int ConsoleTextView::lastLineStart() const {
    return nuvik::consolelines::firstOfLine(document()->lastBlock()).position();
}

void ConsoleTextView::returnToLineStart() {
    const int start = lastLineStart();
    _overwriteAt = start < textLength() ? start : -1;
}

// One character back, as a terminal's cursor moves: a break made for display
// is no character, and a surrogate pair is one.
void ConsoleTextView::stepBack() {
    const int lineStart = lastLineStart();
    int at = _overwriteAt >= 0 ? _overwriteAt : textLength();
    if (at <= lineStart) return;
    --at;
    if (at > lineStart && nuvik::consolelines::isDisplayBreakAt(*document(), at)) --at;
    if (at > lineStart && document()->characterAt(at).isLowSurrogate()) --at;
    _overwriteAt = at;
}

void ConsoleTextView::showRemainingOutput(const QByteArray& unflushedOutput) {
    showOrderedInPipes();
    // The stream's buffer was filled after that, and before the C library's
    // last words in the error pipe.
    addPiece(_out, unflushedOutput.constData(), static_cast<std::size_t>(unflushedOutput.size()),
             _outAttr);
    constexpr int kMostReads = 64;
    for (int i = 0; i < kMostReads && _err.notifier != nullptr && readPipe(_err, _errAttr); ++i) {
    }
    showPieces();
}

void ConsoleTextView::insertMarked(QTextCursor& cursor, QStringView text,
                                   const QTextCharFormat& format) {
    const QChar mark = QLatin1Char(nuvik::consoleview::kStartOwnLine);
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, start)) {
        if (at > start) {
            nuvik::consolelines::insertText(cursor, all.sliced(start, at - start), format);
        }
        if (!cursor.block().text().isEmpty()) {
            nuvik::consolelines::insertText(cursor, u"\n", format);
        }
        start = at + 1;
    }
    if (start < text.size()) nuvik::consolelines::insertText(cursor, all.sliced(start), format);
}

void ConsoleTextView::endOpenLine(const QTextCharFormat& format) {
    if (!document()->lastBlock().text().isEmpty()) appendString(QStringLiteral("\n"), format);
}

void ConsoleTextView::appendString(const QString& text, const QTextCharFormat& format) {
    _overwriteAt = -1;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    nuvik::consolelines::insertText(cursor, text, format);
    showAfterInsert(cursor);
}

void ConsoleTextView::showAfterInsert(const QTextCursor& cursor) {
    setTextCursor(cursor);
    ensureCursorVisible();
    commit();
    bringToFront(false);
}

void ConsoleTextView::commit() {
    _commitedLen = textLength();
    dropOldestLines();
    // Undo may only take back what the user typed since.
    document()->clearUndoRedoStacks();
}

// Called with everything committed, so only shown text goes. The line now
// being written comes on top of the lines kept.
void ConsoleTextView::dropOldestLines() {
    const int excess = document()->blockCount() - 1 - kScrollbackLines;
    if (excess <= 0) return;
    const int removed = document()->findBlockByNumber(excess).position();
    // Qt frees the text of removed lines only while undo is off; nothing in
    // the undo history is lost, since committing clears it anyway.
    document()->setUndoRedoEnabled(false);
    QTextCursor oldest(document());
    oldest.setPosition(removed, QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
    document()->setUndoRedoEnabled(true);
    _commitedLen -= removed;
    if (_overwriteAt >= 0) _overwriteAt -= removed;  // in the last line, which stays
}

int ConsoleTextView::textLength() const {
    return document()->characterCount() - 1;  // without the document's final separator
}

void ConsoleTextView::studentProgramCompleted() {
    _studentProgramCompleted = true;
    bringToFront(true);
}

void ConsoleTextView::bringToFront(bool focus) {
    QWidget* frame = window();
    if (focus && frame->isMinimized()) frame->showNormal();
    if (!frame->isVisible()) frame->show();
    frame->raise();
    if (focus) {
        frame->activateWindow();
        setFocus();
    }
}

void ConsoleTextView::setQuitHandler(std::function<void()> quit) {
    _quit = std::move(quit);
}

void ConsoleTextView::moveCursorToEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

void ConsoleTextView::redirectEditToEnd() {
    if (textCursor().selectionStart() < _commitedLen) moveCursorToEnd();
    useInputFormat();
}

void ConsoleTextView::useInputFormat() {
    // With a selection, setCurrentCharFormat would recolour the selected text.
    if (!textCursor().hasSelection()) setCurrentCharFormat(_inAttr);
}

bool ConsoleTextView::deleteBackward(QTextCursor::MoveOperation extent) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        if (cursor.selectionStart() < _commitedLen) return false;
    } else {
        const int end = cursor.position();
        if (end <= _commitedLen) return false;
        cursor.movePosition(extent, QTextCursor::KeepAnchor);
        // A break made for display is no character: the one before it goes too.
        if (nuvik::consolelines::isDisplayBreakAt(*document(), cursor.position())) {
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        }
        if (cursor.position() < _commitedLen) {
            cursor.setPosition(_commitedLen);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
    }
    nuvik::consolelines::removeSelectedText(cursor);
    setTextCursor(cursor);
    return true;
}

// Delete just before a break made for display, which is no character,
// takes the character after it too.
bool ConsoleTextView::deleteForwardOverDisplayBreak() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() || cursor.position() < _commitedLen ||
        !nuvik::consolelines::isDisplayBreakAt(*document(), cursor.position())) {
        return false;
    }
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
    nuvik::consolelines::removeSelectedText(cursor);
    setTextCursor(cursor);
    return true;
}

bool ConsoleTextView::deleteInputLine() {
    QTextCursor cursor = textCursor();
    if (cursor.selectionStart() < _commitedLen) return false;
    // The whole line, however many paragraphs it is shown in.
    const QTextBlock last = nuvik::consolelines::lastOfLine(cursor.block());
    const int end = last.position() + last.length() - 1;
    const int start = nuvik::consolelines::firstOfLine(cursor.block()).position();
    cursor.setPosition(std::max(start, _commitedLen));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (!cursor.hasSelection()) return false;
    nuvik::consolelines::removeSelectedText(cursor);
    setTextCursor(cursor);
    return true;
}

void ConsoleTextView::keyPressEvent(QKeyEvent* event) {
    useInputFormat();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        returnPressed();
    } else if (key == Qt::Key_D && event->modifiers() == Qt::ControlModifier &&
               textLength() == _commitedLen) {
        endOfInput();
    } else if (event->matches(QKeySequence::Cut)) {
        cutToClipboard();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!deleteBackward(QTextCursor::PreviousWord)) QApplication::beep();
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        if (!deleteInputLine()) QApplication::beep();
    } else if (key == Qt::Key_Backspace) {
        if (!deleteBackward(QTextCursor::PreviousCharacter)) QApplication::beep();
    } else if (event->matches(QKeySequence::Delete) && deleteForwardOverDisplayBreak()) {
        return;
    } else if (key == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        openFirstMenu();
    } else if (isTextInput(event) && isCommandKey(event) && !isEditCommand(event)) {
        event->ignore();  // for the window's shortcuts, if any
    } else if (isTextInput(event) || isForwardDelete(event)) {
        redirectEditToEnd();
        // A selection goes first, so that the lines it spans join as shown.
        if (textCursor().hasSelection()) {
            QTextCursor cursor = textCursor();
            nuvik::consolelines::removeSelectedText(cursor);
            setTextCursor(cursor);
            useInputFormat();
            if (!isTextInput(event)) return;
        }
        QPlainTextEdit::keyPressEvent(event);
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
}

// F10 opens the menu bar's first menu, as in other desktop programs.
void ConsoleTextView::openFirstMenu() {
    const auto* frame = qobject_cast<QMainWindow*>(window());
    auto* menus = frame != nullptr ? qobject_cast<QMenuBar*>(frame->menuWidget()) : nullptr;
    if (menus == nullptr) return;
    for (QAction* action : menus->actions()) {
        if (action->menu() != nullptr && action->isVisible() && action->isEnabled()) {
            menus->setActiveAction(action);
            return;
        }
    }
}

void ConsoleTextView::returnPressed() {
    // The whole input line is sent, wherever in it the cursor stands; output
    // goes on after it.
    _overwriteAt = -1;
    moveCursorToEnd();
    QTextCursor cursor = textCursor();
    nuvik::consolelines::insertText(cursor, u"\n", _inAttr);
    setTextCursor(cursor);
    ensureCursorVisible();
    if (_studentProgramCompleted) {
        _quit();
        return;
    }
    sendLine();
}

// A line sent while no read waits, and no earlier input is still on its
// way, was typed before the program asked for it: it is not sent, and shows
// in grey so that it does not look taken.
bool ConsoleTextView::programTakesInput() const {
    return nuvik::programIsReading() || !_pendingInput.isEmpty() ||
           (_in >= 0 && bytesInPipe(_in) > 0);
}

void ConsoleTextView::sendLine() {
    if (programTakesInput()) {
        writeInput(
            nuvik::consolelines::textBetween(*document(), _commitedLen, textLength()).toUtf8());
    } else {
        QTextCursor line(document());
        line.setPosition(_commitedLen);
        line.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        line.setCharFormat(_droppedAttr);
    }
    commit();
}

// Ctrl+D on an empty line, as in a terminal: the waiting read ends with end
// of file. Queued behind input already sent, so it comes after that input.
void ConsoleTextView::endOfInput() {
    if (_studentProgramCompleted || !programTakesInput()) return;
    writeInput(QByteArray(1, kEndOfInputByte));
}

void ConsoleTextView::writeInput(const QByteArray& bytes) {
    if (_in < 0) return;
    _pendingInput += bytes;
    flushPendingInput();
}

// The input pipe holds only so much that the program has not read; the GUI
// thread never blocks on it, the rest waits for room.
void ConsoleTextView::flushPendingInput() {
    while (!_pendingInput.isEmpty()) {
        ssize_t written = ::write(_in, _pendingInput.constData(), _pendingInput.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) break;
        if (written < 0) {
            _pendingInput.clear();  // the program's end is gone
            break;
        }
        _pendingInput.remove(0, written);
    }
    if (_inWritable != nullptr) _inWritable->setEnabled(!_pendingInput.isEmpty());
}

void ConsoleTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) {
        redirectEditToEnd();
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void ConsoleTextView::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return;
    redirectEditToEnd();
    QTextCursor cursor = textCursor();
    nuvik::consolelines::insertText(cursor, source->text(), _inAttr);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Lines broken for display are copied whole, as the program wrote them or
// the user typed them. Plain text only: the console's colours stay in it.
QMimeData* ConsoleTextView::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    mime->setText(nuvik::consolelines::textBetween(*document(), cursor.selectionStart(),
                                                   cursor.selectionEnd()));
    return mime;
}

void ConsoleTextView::dropEvent(QDropEvent* event) {
    // Dropped text is copied in, never moved: a move would delete its source.
    if (!event->mimeData()->hasText()) return;
    QTextCursor target = cursorForPosition(event->position().toPoint());
    if (target.position() >= _commitedLen) {
        setTextCursor(target);
    } else {
        moveCursorToEnd();
    }
    insertFromMimeData(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ConsoleTextView::mouseMoveEvent(QMouseEvent* event) {
    // A drag that starts here may carry committed text away only as a copy:
    // while the base class starts it the view is read-only, so a drop that
    // moves the text elsewhere cannot delete it here.
    if (!(event->buttons() & Qt::LeftButton) || textCursor().selectionStart() >= _commitedLen) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    const Qt::TextInteractionFlags flags = textInteractionFlags();
    setTextInteractionFlags(flags & ~Qt::TextEditable);
    QPlainTextEdit::mouseMoveEvent(event);
    setTextInteractionFlags(flags);
}

void ConsoleTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool selected = textCursor().hasSelection();
    menu.addAction("Cut", this, &ConsoleTextView::cutToClipboard)->setEnabled(selected);
    menu.addAction("Copy", this, &QPlainTextEdit::copy)->setEnabled(selected);
    menu.addAction("Paste", this, &ConsoleTextView::pasteFromClipboard)->setEnabled(canPaste());
    menu.addSeparator();
    menu.addAction("Select All", this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

void ConsoleTextView::cutToClipboard() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return;
    copy();
    if (cursor.selectionStart() >= _commitedLen) {
        nuvik::consolelines::removeSelectedText(cursor);
        setTextCursor(cursor);
    }
}

void ConsoleTextView::pasteFromClipboard() {
    paste();  // arrives in insertFromMimeData, which keeps committed text intact
}
