// mainwrapper-qt: the console-mode application on Qt: the application
// object, the menus, the About box and the event loop; for both modes, the
// first painting and the end of the process when the display goes away.
#include <dlfcn.h>  // dlsym: libxcb's error check; dlopen: the image plugins ahead
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>
#include <QImageReader>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>  // QNativeInterface::QX11Application

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "consoletextview-qt.h"
#include "consolepriv.h"
#include "consoleviewpriv-qt.h"
#include "fontsahead-qt.h"
#include "mainwrapperpriv-qt.h"
#include "mainwrapperpriv.h"
#include "platformchoice.h"
#include "shell.h"
#include "shellstate-qt.h"
#include "windowicon-qt.h"

using namespace nuvik;

nuvik::shell::QtShellState& nuvik::shell::qtState() {
    static QtShellState& s = *new QtShellState;
    return s;
}

namespace {

using nuvik::shell::qtState;

// Whether a child forked while other threads allocate can allocate safely.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kForkSafeAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kForkSafeAllocator = false;
#else
constexpr bool kForkSafeAllocator = true;
#endif
#else
constexpr bool kForkSafeAllocator = true;
#endif

QString applicationName() {
    return QStringLiteral("Nuvik Project");
}

// One row of a menu: a null title makes a separator; key is the letter used
// with Ctrl, empty for none.
struct menuitem {
    const char* title;
    void (*action)();
    const char* key;
};

void writeDiagnostic(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (qtState().diagnosticsFd < 0) return;
    const QByteArray line = message.toLocal8Bit() + '\n';
    [[maybe_unused]] ssize_t ignored =
        ::write(qtState().diagnosticsFd, line.constData(), line.size());
}

// Qt's messages must not reach the console: they would show as the
// program's errors, and the GUI thread writing into the error pipe it alone
// drains could block for good.
void keepDiagnosticsOutOfConsole() {
    qtState().diagnosticsFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    qInstallMessageHandler(writeDiagnostic);
}

void showAbout() {
    QPointer<QMessageBox>& about = qtState().about;
    if (about == nullptr) {
        about = new QMessageBox(QMessageBox::NoIcon, "About " + applicationName(),
                                applicationName(), QMessageBox::Ok);
        about->setInformativeText(
            QStringLiteral("Info: Nuvik library built on %1").arg(libraryBuildDate()));
        about->setStyleSheet("QLabel { min-width: 260px; }");  // one line for the date
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->setModal(false);
    }
    about->show();
    about->raise();
    about->activateWindow();
}

void hideApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->showMinimized();
    }
}

void quitApplication() {
    terminateApp();
}

// The menu bar lives in the console window, whose shortcuts answer only
// while it is shown; Quit and Hide must work from any window, the graphics
// window included, before the console first appears too.
class ApplicationShortcuts : public QObject {
  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !target->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::ControlModifier) return false;
        if (key->key() == Qt::Key_Q) {
            quitApplication();
            return true;
        }
        if (key->key() == Qt::Key_H) {
            hideApplication();
            return true;
        }
        return false;
    }
};

void editConsole(void (ConsoleTextView::*edit)()) {
    if (ConsoleTextView* view = consoleView()) (view->*edit)();
}

void cutConsole() {
    editConsole(&ConsoleTextView::cutToClipboard);
}
void copyConsole() {
    editConsole(&QPlainTextEdit::copy);
}
void pasteConsole() {
    editConsole(&ConsoleTextView::pasteFromClipboard);
}
void selectAllConsole() {
    editConsole(&QPlainTextEdit::selectAll);
}

QMenu* createMenuWithItems(const QString& title, const menuitem* items, int count,
                           Qt::ShortcutContext shortcutContext) {
    auto* menu = new QMenu(title);
    for (int i = 0; i < count; ++i) {
        const menuitem& row = items[i];
        if (row.title == nullptr) {
            menu->addSeparator();
            continue;
        }
        // The table's titles end in a blank, which a label does not show and
        // assistive technology would read: the label goes without it.
        QAction* item = menu->addAction(QString::fromUtf8(row.title).trimmed());
        QObject::connect(item, &QAction::triggered, item, row.action);
        if (*row.key != '\0') {
            item->setShortcut(
                QKeySequence(QStringLiteral("Ctrl+%1").arg(QChar(row.key[0]).toUpper())));
            item->setShortcutContext(shortcutContext);
        }
    }
    return menu;
}

// Without any display Qt would abort with a message about plugins; say what
// is missing, how to run without the console instead, and how to run
// without any display.
void requireDisplay() {
    const bool chosenPlatform = std::getenv("QT_QPA_PLATFORM") != nullptr;
    if (chosenPlatform || std::getenv("DISPLAY") != nullptr ||
        std::getenv("WAYLAND_DISPLAY") != nullptr) {
        return;
    }
    std::fputs(
        "Error: no display for the console window (DISPLAY is not set); "
        "set NOCONSOLE=1 to run in this terminal, or NUVIK_HEADLESS=1 to run without a display "
        "(graders, CI)\n",
        stderr);
    std::exit(1);
}

// True when Qt's connection to the X server has failed: the server is gone.
bool displayConnectionBroken() {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return false;
    // libxcb is loaded with Qt's X11 platform plugin; looked up for this one
    // check rather than linked into every program.
    using HasError = int (*)(xcb_connection_t*);
    const auto hasError =
        reinterpret_cast<HasError>(dlsym(RTLD_DEFAULT, "xcb_connection_has_error"));
    return hasError != nullptr && hasError(connection) != 0;
}

// Qt warns that the X connection broke just before it calls exit(1).
void endAfterDisplayWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (qtState().previousMessageHandler != nullptr)
        qtState().previousMessageHandler(type, context, message);
    if (displayConnectionBroken()) endProcessNow(1);
}

// The menu bar's first icon, a PNG file, makes Qt load every image format
// plugin to ask each whether it reads PNG; asking about a few bytes of PNG
// loads them the same way.
void loadImagePlugins() {
    QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    QBuffer bytes(&pngSignature);
    QImageReader(&bytes, "png").canRead();
}

// Loads the image plugins' files while Qt starts, so that the plugins later
// load from the process's own copies (see loadImagePlugins). The folder is
// looked up here: the thread touches nothing of Qt's.
std::thread loadImagePluginFilesAhead() {
    namespace fs = std::filesystem;
    fs::path folder = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/imageformats";
    return std::thread([folder] {
        std::error_code failure;
        for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end;
             entry.increment(failure)) {
            if (entry->path().extension() == ".so") dlopen(entry->path().c_str(), RTLD_LAZY);
        }
    });
}

// Reads the font database and loads the console's font, as the console's
// first layout would.
void loadConsoleFont() {
    QFontMetricsF(ConsoleTextView::consoleFont(0)).horizontalAdvance(u' ');
}

// The menu bar asks the session bus whether the desktop shows menus itself,
// and the accessibility bridge whether a screen reader listens: the first to
// ask waits for the connection. Qt keeps it.
void connectSessionBus() {
    QDBusConnection::sessionBus().interface();
}

// True where the accessibility bridge asks for the session bus as the first
// widget is made: on the platforms that have the bridge, unless the address of
// its own bus is given.
bool bridgeAsksForSessionBus() {
    const QString platform = QGuiApplication::platformName();
    const char* bridgeBus = std::getenv("AT_SPI_BUS_ADDRESS");
    const bool bridged =
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return bridged && (bridgeBus == nullptr || *bridgeBus == '\0');
}

// Connecting the bus takes milliseconds, and without a bus address D-Bus first
// forks to start a bus (about 6 ms, which the accessibility bridge would spend
// on the GUI thread as the first widgets are made): where something will ask
// for the bus (the bridge, or a menu bar given a bus address), the connection
// comes on a helper thread meanwhile, joined before the program goes on. A
// child forked while other threads allocate can hang in an allocator that is
// not fork-safe (AddressSanitizer's; the C library's is): in such a build,
// without an address, nothing asks ahead, and the bridge forks with the GUI
// thread alone at work.
std::optional<std::thread> connectSessionBusAhead(bool menuBarAsks) {
    const bool addressed = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
    if (!(menuBarAsks && addressed) && !bridgeAsksForSessionBus()) return std::nullopt;
    if (!addressed && !kForkSafeAllocator) return std::nullopt;
    return std::thread(connectSessionBus);
}

// The menu bar's plugins take milliseconds, and so do the console's fonts:
// the plugins come on a helper thread meanwhile (their files from
// `pluginFiles`, started before the application object), done before the menu
// bar is made, so the program still starts after all of it.
void loadWhatTheWindowsNeed(std::thread& pluginFiles) {
    std::thread imagePlugins([&pluginFiles] {
        pluginFiles.join();
        loadImagePlugins();
    });
    loadConsoleFont();
    imagePlugins.join();
}

// Paints window once into an image (see warmUpPainting).
void paintOnce(QWidget* window) {
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&image);
}

// A menu bar asks the session bus whether the desktop shows menus itself.
// Without a bus address the desktop has no bus to show menus through: the
// menu bar then stays in its window without asking.
QMenuBar* makeMenuBar() {
    const bool inWindow = QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar);
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    auto* menuBar = new QMenuBar;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, inWindow);
    return menuBar;
}

}  // namespace

void nuvik::endWhenTheDisplayBreaks() {
    qtState().previousMessageHandler = qInstallMessageHandler(endAfterDisplayWarning);
}

void nuvik::warmUpPainting() {
    std::optional<std::thread> sessionBus = connectSessionBusAhead(false);
    // The style and the font come first, while the bus connects: the label's
    // text asks for the accessibility bridge, which waits for the bus.
    QApplication::style();
    QFontMetricsF(QApplication::font()).horizontalAdvance(QStringLiteral("Nuvik"));
    QLabel sample(QStringLiteral("Nuvik"));
    // The icon is made now, with what its files need of Qt's image loading,
    // rather than when the program's first window is shown.
    setProgramIcon(sample);
    sample.adjustSize();
    paintOnce(&sample);
    if (sessionBus) sessionBus->join();
}

// The day the compiler built this unit, rather than the day CMake configured
// the build tree, which an incremental build may be long past. A reproducible
// build sets SOURCE_DATE_EPOCH, which the compiler takes for that day
// (so the build's warning about __DATE__ is off for this file).
const char* nuvik::libraryBuildDate() {
    return __DATE__;
}

void nuvik::installApplicationShortcuts() {
    qApp->installEventFilter(new ApplicationShortcuts);  // lives until the process ends
}

QMenuBar* nuvik::createMenus() {
    auto* menuBar = makeMenuBar();

    static const menuitem applicationItems[] = {
        {"About ", showAbout, ""}, {nullptr, nullptr, ""},          {"Hide ", hideApplication, "h"},
        {nullptr, nullptr, ""},    {"Quit ", quitApplication, "q"},
    };
    // A menu needs a title to be reached in a window's menu bar; the
    // application's name stands where the desktop would show it.
    QMenu* applicationMenu =
        createMenuWithItems(applicationName(), applicationItems, 5, Qt::ApplicationShortcut);
    QAction* about = applicationMenu->actions().first();
    about->setText(QString::fromUtf8(applicationItems[0].title) + applicationName());
    menuBar->addMenu(applicationMenu);

    static const menuitem editItems[] = {
        {"Cut ", cutConsole, "x"},
        {"Copy", copyConsole, "c"},
        {"Paste", pasteConsole, "v"},
        {"Select All", selectAllConsole, "a"},
    };
    menuBar->addMenu(createMenuWithItems("Edit", editItems, 4, Qt::WindowShortcut));
    return menuBar;
}

void nuvik::customApplicationMain(int argc, char** argv, void (*startProgram)()) {
    requireDisplay();
    nuvik::readFontConfigurationAhead();
    std::thread pluginFiles = loadImagePluginFilesAhead();
    qtState().applicationArgc = argc;
    auto* application =
        new QApplication(qtState().applicationArgc, argv);  // lives until the process ends
    nuvik::platformchoice::platformStarted();
    application->setApplicationName(applicationName());
    // The graphics window may close; only quitting ends the application.
    application->setQuitOnLastWindowClosed(false);

    std::optional<std::thread> sessionBus = connectSessionBusAhead(true);
    loadWhatTheWindowsNeed(pluginFiles);
    QMenuBar* menus = createMenus();
    installApplicationShortcuts();
    chdirToAppDirectory();
    ConsoleTextView* console = ConsoleTextView::createConsoleInWindow(menus);
    setConsoleView(console);
    installConsoleCrashReports();
    // Paint once now, so that Qt's painting state exists before the program
    // starts: made later, a program's own exit() would destroy it while the
    // GUI thread still paints.
    paintOnce(console->window());
    keepDiagnosticsOutOfConsole();
    endWhenTheDisplayBreaks();
    connectConsoleToStdio();
    applyConsoleFontFile();
    if (sessionBus) sessionBus->join();

    // Once the loop runs, as the end of launching is announced.
    QTimer::singleShot(0, application, startProgram);
    QApplication::exec();

    // Something ended the loop without quitting: finish as quitting does.
    applicationWillTerminate();
    std::_Exit(0);
}
