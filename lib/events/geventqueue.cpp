// geventqueue: the event queue and its wake-up protocol, the waits and polls,
// click detection, mouse and key records, and the interval timer's count-down.
#include "geventqueue.h"

#include "error.h"
#include "eventhooks.h"
#include "gpointer.h"
#include "guithread.h"
#include "programclock.h"
#include "queue.h"
#include "runsettings.h"  // the pause scale
#include "scriptedinput.h"
#include "scriptedsteps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// A semaphore whose count never exceeds 1: signals given while nobody waits
// collapse into one wake-up, so a post between the waiter's test of the
// queue and its wait is never lost.
class OneSignalSemaphore {
  public:
    void signal() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            signalled = true;
        }
        wakeUp.notify_one();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        wakeUp.wait(lock, [this] { return signalled; });
        signalled = false;
    }

  private:
    std::mutex mutex;
    std::condition_variable wakeUp;
    bool signalled = false;
};

// Made at static initialisation, so events can flow before any window
// exists, and never destroyed: the process may end while the program thread
// waits, and destroying a condition variable that has a waiter blocks for ever.
Queue<GEvent>& eventQueue = *new Queue<GEvent>;
std::mutex& eventQueueLock = *new std::mutex;
OneSignalSemaphore& eventQueueSema = *new OneSignalSemaphore;
bool waitingForQueue = false;  // guarded by eventQueueLock

// The graphics window as the shell lets the queue see it: registered at
// start-up, read by the program thread's waits and the GUI thread's input.
GWindow* noWindow() {
    return nullptr;
}
void repaintNothing() {}
std::atomic<GWindow* (*)()> windowHook{noWindow};
std::atomic<void (*)()> repaintWindow{repaintNothing};

GWindow* windowOfEvents() {
    return windowHook.load()();
}

// The interval timer: started and stopped by the program thread, counted
// down on the GUI thread. timerLock keeps a replacement from overlapping a
// tick, so a stopped or replaced timer never posts and never eats the new
// timer's count.
std::mutex& timerLock = *new std::mutex;
nuvik::TimerId intervalTimer = 0;  // the running timer, 0 for none
nuvik::TimerId lastTimerId = 0;
int timerCount = -1;

// At a pause scale of 0 the interval timer runs on the program's clock, on
// which pauses, and waits for its next tick, take their whole length in no
// time: ticks keep their pace against the pauses. They are posted on the
// program thread when it next looks at the queue. Guarded by timerLock.
double clockInterval = 0;
double clockDue = 0;
// A wait that would pile up more ticks than this posts these and drops the
// rest, rather than filling the memory.
constexpr int kMostTicksAtOnce = 100000;

// Waiting on the GUI thread itself (no console): the GUI must keep running,
// so poll the queue while serving its events instead of blocking.
void waitServingGuiEvents(GEvent& e) {
    while (!getNextEvent(e))
        nuvik::sleepMilliseconds(2);
}

bool onProgramClock() {
    return nuvik::runsettings::pauseScale() == 0;
}

// An interval scaled as pauses are; a positive one stays positive, so that
// the back end keeps the timer repeating.
double scaledInterval(double milliseconds) {
    if (!(milliseconds > 0)) return milliseconds;
    return std::max(milliseconds * nuvik::runsettings::pauseScale(), 1e-3);
}

// A scripted run keeps time on the program's clock too, at any pause scale.
bool onClockOrScripted() {
    return onProgramClock() || nuvik::scriptedinput::running();
}

// Whether the script's next step comes before the program clock's next tick
// (at the same time, the tick goes first), and is due by `now`.
bool scriptedStepFirst(double now) {
    const std::optional<double> step = nuvik::scriptedinput::nextStepTime();
    if (!step || *step > now) return false;
    return !(onProgramClock() && intervalTimer != 0 && clockDue <= *step);
}

// Program thread: makes the script's steps and posts the ticks of the program
// clock's timer that are due, in time order.
void postDueTicks() {
    if (!onClockOrScripted()) return;
    std::lock_guard<std::mutex> lock(timerLock);
    const double now = nuvik::programclock::now();
    while (scriptedStepFirst(now))
        nuvik::scriptedinput::takeNextStep();
    for (int posted = 0; onProgramClock() && intervalTimer != 0 && clockDue <= now; posted++) {
        if (posted == kMostTicksAtOnce) {
            clockDue = now + clockInterval;
            return;
        }
        postEvent(GTimerEvent(TIMER_TICKED));
        if (timerCount > 0) --timerCount;
        // Without an interval a timer fires once, as on the back end.
        if (timerCount == 0 || clockInterval <= 0) intervalTimer = 0;
        clockDue += clockInterval;
        while (scriptedStepFirst(now))
            nuvik::scriptedinput::takeNextStep();
    }
}

// Program thread, on an empty queue: skips the wait for the program clock's
// next tick or the script's next step, whichever comes first, and makes it
// happen; false when neither is ahead.
bool skipToNextTick() {
    if (!onClockOrScripted()) return false;
    {
        std::lock_guard<std::mutex> lock(timerLock);
        std::optional<double> next = nuvik::scriptedinput::nextStepTime();
        if (onProgramClock() && intervalTimer != 0 && (!next || clockDue < *next)) next = clockDue;
        if (!next) return false;
        nuvik::programclock::skip(*next - nuvik::programclock::now());
    }
    postDueTicks();
    return true;
}

template <typename T>
void waitForEventOfClass(T& e, int eventClass) {
    while (true) {
        GEvent next;
        waitForEvent(next);
        if (next.getEventClass() == eventClass) {
            e = T(next);
            return;
        }
    }
}

// Program thread: a poll of the queue, which posts the ticks due first.
// Only a program polling in a loop lets the real time pass on the program
// clock: between one poll that found nothing and the next.
template <typename Take>
bool poll(Take take) {
    const bool onClock = onClockOrScripted();
    if (onClock) nuvik::programclock::pollStarts();
    postDueTicks();
    bool found;
    {
        std::lock_guard<std::mutex> lock(eventQueueLock);
        found = take();
    }
    if (onClock && !found) nuvik::programclock::pollFoundNothing();
    return found;
}

template <typename T>
bool getNextEventOfClass(T& e, int eventClass) {
    return poll([&] {
        while (!eventQueue.isEmpty()) {
            GEvent next = eventQueue.dequeue();
            if (next.getEventClass() == eventClass) {
                e = T(next);
                return true;
            }
        }
        return false;
    });
}

}  // namespace

// ---- Posting and taking ----

void nuvik::setEventWindowHooks(GWindow* (*window)(), void (*repaint)()) {
    windowHook = window != nullptr ? window : noWindow;
    repaintWindow = repaint != nullptr ? repaint : repaintNothing;
}

void postEvent(GEvent e) {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(eventQueueLock);
        eventQueue.enqueue(std::move(e));
        wake = waitingForQueue;
    }
    if (wake) eventQueueSema.signal();
}

void waitForEvent(GEvent& e) {
    if (windowOfEvents() != nullptr) repaintWindow.load()();
    if (nuvik::isGuiThread()) {
        waitServingGuiEvents(e);
        return;
    }
    postDueTicks();
    std::unique_lock<std::mutex> lock(eventQueueLock);
    while (eventQueue.isEmpty()) {
        lock.unlock();
        const bool ticked = skipToNextTick();
        lock.lock();
        if (ticked) continue;
        waitingForQueue = true;
        lock.unlock();
        eventQueueSema.wait();
        lock.lock();
        waitingForQueue = false;
    }
    e = eventQueue.dequeue();
}

void waitForEvent(GMouseEvent& e) {
    waitForEventOfClass(e, MOUSE_EVENT);
}
void waitForEvent(GKeyEvent& e) {
    waitForEventOfClass(e, KEY_EVENT);
}
void waitForEvent(GActionEvent& e) {
    waitForEventOfClass(e, ACTION_EVENT);
}
void waitForEvent(GWindowEvent& e) {
    waitForEventOfClass(e, WINDOW_EVENT);
}

bool getNextEvent(GEvent& e) {
    return poll([&] {
        if (eventQueue.isEmpty()) return false;
        e = eventQueue.dequeue();
        return true;
    });
}

bool getNextEvent(GMouseEvent& e) {
    return getNextEventOfClass(e, MOUSE_EVENT);
}
bool getNextEvent(GKeyEvent& e) {
    return getNextEventOfClass(e, KEY_EVENT);
}
bool getNextEvent(GActionEvent& e) {
    return getNextEventOfClass(e, ACTION_EVENT);
}
bool getNextEvent(GWindowEvent& e) {
    return getNextEventOfClass(e, WINDOW_EVENT);
}

void waitForClick(GMouseEvent& e) {
    // Clicks come only from the graphics window: without one the wait would never end.
    if (windowOfEvents() == nullptr) {
        error("waitForClick: there is no graphics window to click; create a GWindow first");
    }
    // No input arrives without a display once the script (if any) has no
    // event left: the click comes at once, after what is already queued, as
    // a user's click at the top left would.
    bool clickPosted = false;
    while (true) {
        if (nuvik::runsettings::headless() && !clickPosted &&
            !nuvik::scriptedinput::eventsAhead()) {
            postEvent(GMouseEvent(MOUSE_CLICKED, windowOfEvents(), 0, 0));
            clickPosted = true;
        }
        GEvent next;
        waitForEvent(next);
        if (next.getEventClass() != MOUSE_EVENT) continue;
        e = GMouseEvent(next);
        if (e.getEventType() == MOUSE_CLICKED) return;
    }
}

void waitForClick() {
    GMouseEvent click;
    waitForClick(click);
}

// ---- Interval timer ----

void startIntervalTimer(double milliseconds, int count) {
    nuvik::TimerId replaced;
    nuvik::TimerId started;
    {
        std::lock_guard<std::mutex> lock(timerLock);
        replaced = std::exchange(intervalTimer, 0);
        started = ++lastTimerId;
        intervalTimer = started;
        timerCount = count;
        clockInterval = milliseconds > 0 ? milliseconds : 0;
        clockDue = nuvik::programclock::now() + clockInterval;
    }
    if (onProgramClock()) return;
    if (replaced != 0) nuvik::removePlatformTimer(replaced);
    nuvik::installPlatformTimer(started, scaledInterval(milliseconds));
}

void startIntervalTimer(double milliseconds) {
    startIntervalTimer(milliseconds, -1);
}

void stopIntervalTimer() {
    nuvik::TimerId stopped;
    {
        std::lock_guard<std::mutex> lock(timerLock);
        stopped = std::exchange(intervalTimer, 0);
    }
    if (stopped != 0 && !onProgramClock()) nuvik::removePlatformTimer(stopped);
}

// ---- Key codes ----

int convertKeyCode(int code) {
    struct KeyMapping {
        int virtualKeyCode;
        int keyCode;
    };
    static constexpr KeyMapping kSpecialKeys[] = {
        {53, ESCAPE_KEY},      {51, BACKSPACE_KEY},    {48, TAB_KEY},       {36, RETURN_KEY},
        {71, CLEAR_KEY},       {76, ENTER_KEY},        {126, UP_ARROW_KEY}, {125, DOWN_ARROW_KEY},
        {123, LEFT_ARROW_KEY}, {124, RIGHT_ARROW_KEY}, {114, HELP_KEY},     {115, HOME_KEY},
        {116, PAGE_UP_KEY},    {121, PAGE_DOWN_KEY},   {117, DELETE_KEY},   {119, END_KEY},
        {122, F1_KEY},         {120, F2_KEY},          {99, F3_KEY},        {118, F4_KEY},
        {96, F5_KEY},          {97, F6_KEY},           {98, F7_KEY},        {100, F8_KEY},
        {101, F9_KEY},         {109, F10_KEY},         {103, F11_KEY},      {111, F12_KEY},
        {105, F13_KEY},        {107, F14_KEY},         {113, F15_KEY},
    };
    // The identifier's bytes are 'k', 's', the virtual key code and 0.
    constexpr int kSpecialKeyBase = 0x6B730000;
    for (const KeyMapping& mapping : kSpecialKeys) {
        if (code == kSpecialKeyBase + 256 * mapping.virtualKeyCode) return mapping.keyCode;
    }
    return 0;
}

void nuvik::scriptedinput::advanceToNextScriptedStep() {
    {
        std::lock_guard<std::mutex> lock(timerLock);
        if (const std::optional<double> next = nextStepTime())
            programclock::skip(*next - programclock::now());
    }
    postDueTicks();
}

namespace nuvik {

// ---- Mouse and key input (GUI thread) ----

GMouseEvent lastMouseEvent;

// The one writer of a record's modifiers: those of programs' own records stay 0.
struct InputStamp {
    static GEvent withModifiers(GEvent e, int modifiers) {
        e.modifiers = modifiers;
        return e;
    }
};

bool isClick(GMouseEvent& e) {
    if (!lastMouseEvent) return false;
    return lastMouseEvent.getEventType() == MOUSE_PRESSED && e.getEventType() == MOUSE_RELEASED &&
           std::fabs(e.getX() - lastMouseEvent.getX()) < 2 &&
           std::fabs(e.getY() - lastMouseEvent.getY()) < 2 &&
           e.getEventTime() - lastMouseEvent.getEventTime() < 500;
}

void MouseEventHandler(MouseKind kind, double x, double y, int modifiers) {
    GWindow* window = windowOfEvents();
    GMouseEvent record;
    switch (kind) {
        case MouseKind::DOWN:
            record = GMouseEvent(MOUSE_PRESSED, window, x, y);
            break;
        case MouseKind::UP:
            record = GMouseEvent(MOUSE_RELEASED, window, x, y);
            break;
        case MouseKind::MOVED:
            record = GMouseEvent(MOUSE_MOVED, window, x, y);
            break;
        case MouseKind::DRAGGED:
            record = GMouseEvent(MOUSE_DRAGGED, window, x, y);
            break;
    }
    if (!record) return;
    pointerSeenAt(x, y);
    postEvent(InputStamp::withModifiers(record, modifiers));
    if (isClick(record)) {
        postEvent(InputStamp::withModifiers(GMouseEvent(MOUSE_CLICKED, window, x, y), modifiers));
    }
    lastMouseEvent = record;
}

void KeyEventHandler(bool pressed, int key, bool typesCharacter, int modifiers) {
    GWindow* window = windowOfEvents();
    postEvent(InputStamp::withModifiers(
        GKeyEvent(pressed ? KEY_PRESSED : KEY_RELEASED, window, key), modifiers));
    if (pressed && typesCharacter) {
        postEvent(InputStamp::withModifiers(GKeyEvent(KEY_TYPED, window, key), modifiers));
    }
}

// ---- Interval timer (GUI thread) ----

void TimerTicked(TimerId id) {
    bool removeIt;
    {
        std::lock_guard<std::mutex> lock(timerLock);
        if (id != intervalTimer) {
            removeIt = true;  // stopped or replaced meanwhile: it must not post
        } else {
            postEvent(GTimerEvent(TIMER_TICKED));
            if (timerCount > 0) --timerCount;
            removeIt = timerCount == 0;
            if (removeIt) intervalTimer = 0;
        }
    }
    if (removeIt) removePlatformTimer(id);
}

}  // namespace nuvik
