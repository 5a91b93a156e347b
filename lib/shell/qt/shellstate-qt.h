// shellstate-qt: the Qt shell's process-wide state in one place: the start's
// held messages, Qt's diagnostics, the About box and the application's
// command line.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace nuvik::shell {

/// Made on first use and never destroyed, as every module's state is: Qt may
/// report a message on any thread until the process ends.
struct QtShellState {
    // The platform's start (platformchoice-qt.cpp): its messages are held
    // back while it starts; on failure they become one line, on success they
    // are passed on.
    std::atomic<bool> starting{true};
    std::mutex heldMutex;
    QStringList held;  ///< under heldMutex
    QtMessageHandler previousHandler = nullptr;

    // The application (mainwrapper-qt.cpp).
    /// The terminal the program was started from, for Qt's own diagnostics.
    int diagnosticsFd = -1;
    QtMessageHandler previousMessageHandler = nullptr;
    /// The About box while it is open. GUI thread only.
    QPointer<QMessageBox> about;
    /// The argument count the application object keeps a reference to.
    int applicationArgc = 0;
};

/// The Qt shell's state.
QtShellState& qtState();

}  // namespace nuvik::shell
