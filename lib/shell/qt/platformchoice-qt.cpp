// platformchoice-qt: Qt's offscreen platform for headless runs without a
// reachable display, and start-up failures of Qt's platform in one line.
#include "platformchoice.h"

#include <dlfcn.h>  // libxcb, loaded only to test the X display
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "runsettings.h"

namespace {

struct xcb_connection_t;

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Connects as Qt's X11 platform would, through libxcb, which that platform
// loads too; the connection is closed at once.
bool xDisplayReachable() {
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return false;
    using Connect = xcb_connection_t* (*)(const char*, int*);
    using HasError = int (*)(xcb_connection_t*);
    using Disconnect = void (*)(xcb_connection_t*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool reachable = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        xcb_connection_t* connection = connect(nullptr, nullptr);
        reachable = hasError(connection) == 0;
        disconnect(connection);  // frees an erroneous connection too
    }
    dlclose(xcb);
    return reachable;
}

// The compositor's socket: WAYLAND_DISPLAY itself when absolute, else in XDG_RUNTIME_DIR.
bool waylandDisplayReachable() {
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!isSet("XDG_RUNTIME_DIR")) return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool reachable =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return reachable;
}

bool displayReachable() {
    return (isSet("WAYLAND_DISPLAY") && waylandDisplayReachable()) ||
           (isSet("DISPLAY") && xDisplayReachable());
}

// While the platform starts, its messages are held back: on failure they
// become one line, on success they are passed on.
std::atomic<bool> starting{true};
std::mutex heldMutex;
QStringList& held = *new QStringList;
QtMessageHandler previousHandler = nullptr;

// Qt's notices about the offscreen platform (no raise, no runtime folder)
// would be a headless run's only noise: only its critical messages are shown.
bool shown(QtMsgType type) {
    return !nuvik::runsettings::headless() || type == QtCriticalMsg || type == QtFatalMsg;
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!shown(type)) return;
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().data());
}

// The first capture of `pattern` in the held messages and `fatal`, or a null string.
QString firstCapture(const QString& pattern, const QString& fatal) {
    const QRegularExpression expression(pattern);
    for (const QString& message : held + QStringList{fatal}) {
        const QRegularExpressionMatch match = expression.match(message);
        if (match.hasMatch()) return match.captured(1);
    }
    return QString();
}

// What went wrong, said for the user rather than for Qt's developers.
QString failureLine(const QString& fatal) {
    const QString display =
        firstCapture(QStringLiteral("could not connect to display (.*)$"), fatal);
    if (!display.isNull()) {
        return display.isEmpty() ? QStringLiteral("Cannot open the display (DISPLAY is not set)")
                                 : QStringLiteral("Cannot open the display ") + display;
    }
    if (!firstCapture(QStringLiteral("(Failed to create wl_display)"), fatal).isNull()) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const QString name =
            QString::fromLocal8Bit(wayland != nullptr && *wayland != '\0' ? wayland : "wayland-0");
        const QString cause =
            !firstCapture(QStringLiteral("(XDG_RUNTIME_DIR is invalid or not set)"), fatal).isNull()
                ? QStringLiteral("XDG_RUNTIME_DIR, the folder of its socket, is not set")
                : QStringLiteral("no compositor answers there");
        return QStringLiteral(
                   "Cannot connect to the Wayland display %1: %2 (run the program in "
                   "a Wayland session, or set QT_QPA_PLATFORM=xcb for an X server)")
            .arg(name, cause);
    }
    const QString missing =
        firstCapture(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""), fatal);
    if (missing == QLatin1String("wayland")) {
        return QStringLiteral("The Wayland platform plugin is not installed (package qt6-wayland)");
    }
    if (!missing.isNull()) {
        return QStringLiteral("The Qt platform plugin \"%1\" is not installed").arg(missing);
    }
    const QString cause = held.isEmpty() ? fatal.section(u'\n', 0, 0) : held.first();
    return QStringLiteral("Cannot start the display's Qt platform: ") + cause;
}

// libwayland-client writes its errors straight to standard error; while the
// platform starts they are held with Qt's, afterwards passed on as before.
void holdWaylandLine(const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    if (starting) {
        std::lock_guard<std::mutex> lock(heldMutex);
        held.append(QString::fromLocal8Bit(line).trimmed());
        return;
    }
    std::fputs(line, stderr);
}

// Only a run that may start on Wayland loads the library to take its log.
void holdWaylandLines() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool mayUseWayland =
        platform != nullptr ? std::strncmp(platform, "wayland", 7) == 0 : isSet("WAYLAND_DISPLAY");
    if (!mayUseWayland) return;
    void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (wayland == nullptr) return;  // then Qt's plugin cannot load either, and says so
    using SetHandler = void (*)(void (*)(const char*, va_list));
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(wayland, "wl_log_set_handler_client"));
    if (setHandler != nullptr) setHandler(holdWaylandLine);
    // Kept loaded: the handler stays set for the plugin, which loads the same library.
}

[[noreturn]] void endWithOneLine(const QString& fatal) {
    std::fflush(stdout);  // what the program printed stays before the line
    const QByteArray line = "Error: " + failureLine(fatal).toLocal8Bit() + "\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, line.constData(), line.size());
    std::_Exit(1);
}

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (starting) {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (type == QtFatalMsg) endWithOneLine(message);
        // The platform's own lines, and the Wayland client library's, which
        // comes without a category of Qt's.
        if (QByteArray(context.category).startsWith("qt.qpa")) {
            held.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
            return;
        }
        if (message.startsWith(QLatin1String("Failed to create wl_display"))) {
            held.append(message);
            return;
        }
    }
    passOn(type, context, message);
}

}  // namespace

namespace nuvik::platformchoice {

bool chooseHeadlessRun() {
    if (!runsettings::headlessAsked()) return false;
    if (isSet("QT_QPA_PLATFORM")) {
        // A platform the user chose stays; it is headless when it is the offscreen one.
        if (std::strcmp(std::getenv("QT_QPA_PLATFORM"), "offscreen") != 0) return false;
    } else if (displayReachable()) {
        return false;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("NUVIK_AUDIO_SINK", "fakesink sync=true", 0);  // plays for its length, silently
    runsettings::setHeadless(true);
    return true;
}

void reportStartFailuresInOneLine() {
    holdWaylandLines();
    previousHandler = qInstallMessageHandler(holdWhileStarting);
}

void platformStarted() {
    QStringList messages;
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        starting = false;
        messages.swap(held);
    }
    for (const QString& message : messages)
        passOn(QtWarningMsg, QMessageLogContext(), message);
}

}  // namespace nuvik::platformchoice
