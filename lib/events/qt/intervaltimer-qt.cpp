// intervaltimer-qt: the interval timer's Qt back end, one QTimer for the
// running timer, living on the GUI thread and reporting its firings to timerTicked.
#include "geventqueue.h"
#include "guithread.h"
#include "intervaltimer-qt.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <utility>

namespace nuvik {

namespace {

// The timer back end's state: made on first use and never destroyed, since
// a hand-off may still run on the GUI thread while the program thread runs
// the process's exit.
//
// The program thread only says which timer it wants; the GUI thread makes
// the QTimers match in one hand-off, which later changes join while it is
// pending. So a burst of replacements costs one QTimer and one hand-off, not
// a queue of them whose memory never comes back.
struct QtTimersState {
    std::mutex wantedLock;
    TimerId wanted = 0;  ///< the timer that should run, 0 for none; under wantedLock
    double wantedInterval = 0;
    bool syncPending = false;  ///< a hand-off to match them is posted; under wantedLock

    /// The timer running, 0 for none, and its QTimer. GUI thread only.
    TimerId live = 0;
    QTimer* liveTimer = nullptr;
};

QtTimersState& qtState() {
    static QtTimersState& s = *new QtTimersState;
    return s;
}

QTimer* makeTimer(TimerId id, double milliseconds) {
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
    return timer;
}

// GUI thread: makes the running QTimer the one wanted.
void syncNow() {
    QtTimersState& s = qtState();
    TimerId wanted;
    double interval;
    {
        std::lock_guard<std::mutex> lock(s.wantedLock);
        s.syncPending = false;
        wanted = s.wanted;
        interval = s.wantedInterval;
    }
    if (wanted == s.live) return;
    if (s.liveTimer != nullptr) {
        s.liveTimer->stop();
        s.liveTimer->deleteLater();  // may be inside its own timeout signal
        s.liveTimer = nullptr;
    }
    s.live = wanted;
    if (wanted == 0) return;
    s.liveTimer = makeTimer(wanted, interval);
    s.liveTimer->start();
}

// Any thread: after a change of the wanted timer, has the GUI thread match it.
void sync(bool post) {
    if (isGuiThread()) {
        syncNow();
    } else if (post) {
        runOnGuiThread(syncNow);
    }
}

void wantTimer(TimerId id, double milliseconds) {
    QtTimersState& s = qtState();
    bool post;
    {
        std::lock_guard<std::mutex> lock(s.wantedLock);
        s.wanted = id;
        s.wantedInterval = milliseconds;
        post = !std::exchange(s.syncPending, true);
    }
    sync(post);
}

void stopWanting(TimerId id) {
    QtTimersState& s = qtState();
    bool post;
    {
        std::lock_guard<std::mutex> lock(s.wantedLock);
        if (s.wanted != id) return;  // already replaced or removed
        s.wanted = 0;
        post = !std::exchange(s.syncPending, true);
    }
    sync(post);
}

class QtTimerBackend final : public TimerBackend {
  public:
    void installTimer(TimerId id, double milliseconds) override { wantTimer(id, milliseconds); }
    void removeTimer(TimerId id) override { stopWanting(id); }
};

}  // namespace

TimerBackend& qtTimerBackend() {
    static auto& backend = *new QtTimerBackend;  // used until the process ends
    return backend;
}

}  // namespace nuvik
