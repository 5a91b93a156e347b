// platformchoice-qt: start-up failures of Qt's platform in one line.
#include "platformchoice.h"
#include "shellstate-qt.h"

#include <dlfcn.h>  // libwayland-client, loaded only to name a failure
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

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// While the platform starts, its messages are qtState().held back: on failure they
// become one line, on success they are passed on.
using nuvik::shell::qtState;

// Qt's notices about the offscreen platform (no raise, no runtime folder)
// would be a headless run's only noise: only its critical messages are shown.
bool shown(QtMsgType type) {
    return !nuvik::runsettings::headless() || type == QtCriticalMsg || type == QtFatalMsg;
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!shown(type)) return;
    if (qtState().previousHandler != nullptr) {
        qtState().previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().data());
}

// The first capture of `pattern` in the qtState().held messages and `fatal`, or a null string.
QString firstCapture(const QString& pattern, const QString& fatal) {
    const QRegularExpression expression(pattern);
    for (const QString& message : qtState().held + QStringList{fatal}) {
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
    const QString cause =
        qtState().held.isEmpty() ? fatal.section(u'\n', 0, 0) : qtState().held.first();
    return QStringLiteral("Cannot start the display's Qt platform: ") + cause;
}

// libwayland-client writes its errors straight to standard error; while the
// platform starts they are qtState().held with Qt's, afterwards passed on as before.
void holdWaylandLine(const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    if (qtState().starting) {
        std::lock_guard<std::mutex> lock(qtState().heldMutex);
        qtState().held.append(QString::fromLocal8Bit(line).trimmed());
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
    if (qtState().starting) {
        std::lock_guard<std::mutex> lock(qtState().heldMutex);
        if (type == QtFatalMsg) endWithOneLine(message);
        // The platform's own lines, and the Wayland client library's, which
        // comes without a category of Qt's.
        if (QByteArray(context.category).startsWith("qt.qpa")) {
            qtState().held.append(QString::fromLatin1(context.category) + QStringLiteral(": ") +
                                  message);
            return;
        }
        if (message.startsWith(QLatin1String("Failed to create wl_display"))) {
            qtState().held.append(message);
            return;
        }
    }
    passOn(type, context, message);
}

}  // namespace

namespace nuvik::platformchoice {

void reportStartFailuresInOneLine() {
    holdWaylandLines();
    qtState().previousHandler = qInstallMessageHandler(holdWhileStarting);
}

void platformStarted() {
    QStringList messages;
    {
        std::lock_guard<std::mutex> lock(qtState().heldMutex);
        qtState().starting = false;
        messages.swap(qtState().held);
    }
    for (const QString& message : messages)
        passOn(QtWarningMsg, QMessageLogContext(), message);
}

}  // namespace nuvik::platformchoice
