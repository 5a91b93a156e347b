// intervaltimer-qt: the interval timer's Qt back end, one QTimer per started
// timer, each living on the GUI thread and reporting its firings to timerTicked.
#include "geventqueue.h"
#include "guithread.h"

#include <QTimer>

#include <climits>
#include <cmath>
#include <unordered_map>

namespace nuvik {

namespace {

// The timer back end's state: made on first use and never destroyed, since
// queued installs and removals may still run on the GUI thread while the
// program thread runs the process's exit.
struct QtTimersState {
    /// The timers not yet removed, by id. GUI thread only.
    std::unordered_map<TimerId, QTimer*> liveTimers;
};

QtTimersState& qtState() {
    static QtTimersState& s = *new QtTimersState;
    return s;
}

std::unordered_map<TimerId, QTimer*>& liveTimers() {
    return qtState().liveTimers;
}

void installNow(TimerId id, double milliseconds) {
    auto* timer = new QTimer;
    timer->setTimerType(Qt::PreciseTimer);
    if (milliseconds > 0) {
        // Qt counts whole milliseconds; a positive interval never becomes 0,
        // which would fire on every pass of the event loop.
        const double rounded = std::min(std::round(milliseconds), double{INT_MAX});
        timer->setInterval(std::max(1, static_cast<int>(rounded)));
    } else {
        // A timer without an interval fires once and does not repeat.
        timer->setInterval(0);
        timer->setSingleShot(true);
    }
    QObject::connect(timer, &QTimer::timeout, timer, [id] { timerTicked(id); });
    liveTimers()[id] = timer;
    timer->start();
}

void removeNow(TimerId id) {
    auto found = liveTimers().find(id);
    if (found == liveTimers().end()) return;
    QTimer* timer = found->second;
    liveTimers().erase(found);
    timer->stop();
    timer->deleteLater();  // may be inside its own timeout signal
}

}  // namespace

void installPlatformTimer(TimerId id, double milliseconds) {
    if (isGuiThread()) {
        installNow(id, milliseconds);
    } else {
        runOnGuiThread([id, milliseconds] { installNow(id, milliseconds); });
    }
}

void removePlatformTimer(TimerId id) {
    if (isGuiThread()) {
        removeNow(id);
    } else {
        runOnGuiThread([id] { removeNow(id); });
    }
}

}  // namespace nuvik
