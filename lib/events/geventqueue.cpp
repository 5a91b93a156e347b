// geventqueue: the event queue and its wake-up protocol, the waits and polls,
// click detection, mouse and key records, and the interval timer's count-down.
#include "geventqueue.h"

#include "error.h"
#include "eventsstate.h"
#include "eventhooks.h"
#include "gpointer.h"
#include "guithread.h"
#include "programclock.h"
#include "queue.h"
#include "runsettings.h"  // the pause scale
#include "scriptedinput.h"
#include "scriptedsteps.h"

#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace nuvik::events {

EventsState& state() {
    static EventsState& s = *new EventsState;
    return s;
}

void resetState() {
    EventsState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.eventQueueLock);
        s.eventQueue = Queue<GEvent>();
        s.queuedPeak = 0;
    }
    {
        std::lock_guard<std::mutex> lock(s.timerLock);
        s.intervalTimer = 0;
        s.timerCount = -1;
        s.clockInterval = 0;
        s.clockDue = 0;
    }
    {
        std::lock_guard<std::mutex> lock(s.heldKeysLock);
        s.heldKeys.clear();
    }
    s.lastMouseEvent = GMouseEvent();
}

}  // namespace nuvik::events

namespace {

using nuvik::events::state;

GWindow* windowOfEvents() {
    GWindow* (*window)() = state().windowHook.load();
    return window != nullptr ? window() : nullptr;
}

void repaintWindow() {
    void (*repaint)() = state().repaintWindow.load();
    if (repaint != nullptr) repaint();
}

// A wait that would pile up more ticks than this posts these and drops the
// rest, rather than filling the memory.
constexpr int kMostTicksAtOnce = 100000;
// A queue that held more events than this gives its storage back once drained.
constexpr int kEventsKeptQueued = 4096;

// Under eventQueueLock: the next event. A queue drained after a flood gives
// its storage back, which it would otherwise keep at its largest for good.
GEvent takeQueuedEvent() {
    nuvik::events::EventsState& s = state();
    GEvent next = s.eventQueue.dequeue();
    if (s.eventQueue.isEmpty() && s.queuedPeak > kEventsKeptQueued) {
        s.eventQueue = Queue<GEvent>();
        s.queuedPeak = 0;
#ifdef __GLIBC__
        malloc_trim(0);  // the freed storage lies in the heap, not at its top
#endif
    }
    return next;
}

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
    return !(onProgramClock() && state().intervalTimer != 0 && state().clockDue <= *step);
}

// Program thread: makes the script's steps and posts the ticks of the program
// clock's timer that are due, in time order.
void postDueTicks() {
    if (!onClockOrScripted()) return;
    std::lock_guard<std::mutex> lock(state().timerLock);
    const double now = nuvik::programclock::now();
    while (scriptedStepFirst(now))
        nuvik::scriptedinput::takeNextStep();
    for (int posted = 0; onProgramClock() && state().intervalTimer != 0 && state().clockDue <= now;
         posted++) {
        if (posted == kMostTicksAtOnce) {
            state().clockDue = now + state().clockInterval;
            return;
        }
        postEvent(GTimerEvent(TIMER_TICKED));
        if (state().timerCount > 0) --state().timerCount;
        // Without an interval a timer fires once, as on the back end.
        if (state().timerCount == 0 || state().clockInterval <= 0) state().intervalTimer = 0;
        state().clockDue += state().clockInterval;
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
        std::lock_guard<std::mutex> lock(state().timerLock);
        std::optional<double> next = nuvik::scriptedinput::nextStepTime();
        if (onProgramClock() && state().intervalTimer != 0 && (!next || state().clockDue < *next))
            next = state().clockDue;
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

// Program thread: one poll of the queue, which posts the ticks due first.
// Only a program polling in a loop lets the real time pass on the program
// clock: between one poll that found nothing and the next.
class Poll {
  public:
    Poll() : onClock(onClockOrScripted()) {
        if (onClock) nuvik::programclock::pollStarts();
        postDueTicks();
    }

    /// Ends the poll with whether it found an event, which it returns.
    bool found(bool any) const {
        if (onClock && !any) nuvik::programclock::pollFoundNothing();
        return any;
    }

  private:
    bool onClock;
};

template <typename T>
bool getNextEventOfClass(T& e, int eventClass) {
    Poll poll;
    std::unique_lock<std::mutex> lock(state().eventQueueLock);
    while (!state().eventQueue.isEmpty()) {
        GEvent next = takeQueuedEvent();
        if (next.getEventClass() == eventClass) {
            e = T(next);
            return poll.found(true);
        }
    }
    lock.unlock();
    return poll.found(false);
}

}  // namespace

// ---- Posting and taking ----

void nuvik::setEventWindowHooks(GWindow* (*window)(), void (*repaint)()) {
    state().windowHook = window;
    state().repaintWindow = repaint;
}

void postEvent(GEvent e) {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(state().eventQueueLock);
        state().eventQueue.enqueue(std::move(e));
        state().queuedPeak = std::max(state().queuedPeak, state().eventQueue.size());
        wake = state().waitingForQueue;
    }
    if (wake) state().eventQueueSema.signal();
}

void waitForEvent(GEvent& e) {
    if (windowOfEvents() != nullptr) repaintWindow();
    if (nuvik::isGuiThread()) {
        waitServingGuiEvents(e);
        return;
    }
    postDueTicks();
    std::unique_lock<std::mutex> lock(state().eventQueueLock);
    while (state().eventQueue.isEmpty()) {
        lock.unlock();
        const bool ticked = skipToNextTick();
        lock.lock();
        // The lock was let go: an event posted meanwhile found no waiter to
        // wake, so the queue is looked at again before the wait.
        if (ticked || !state().eventQueue.isEmpty()) continue;
        state().waitingForQueue = true;
        lock.unlock();
        state().eventQueueSema.wait();
        lock.lock();
        state().waitingForQueue = false;
    }
    e = takeQueuedEvent();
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
    Poll poll;
    std::unique_lock<std::mutex> lock(state().eventQueueLock);
    if (state().eventQueue.isEmpty()) {
        lock.unlock();
        return poll.found(false);
    }
    e = takeQueuedEvent();
    return poll.found(true);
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
        std::lock_guard<std::mutex> lock(state().timerLock);
        replaced = std::exchange(state().intervalTimer, 0);
        started = ++state().lastTimerId;
        state().intervalTimer = started;
        state().timerCount = count;
        state().clockInterval = milliseconds > 0 ? milliseconds : 0;
        state().clockDue = nuvik::programclock::now() + state().clockInterval;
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
        std::lock_guard<std::mutex> lock(state().timerLock);
        stopped = std::exchange(state().intervalTimer, 0);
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

void nuvik::scriptedinput::takeDueSteps() {
    if (running() && !nuvik::isGuiThread()) postDueTicks();
}

void nuvik::scriptedinput::advanceToNextScriptedStep() {
    {
        std::lock_guard<std::mutex> lock(state().timerLock);
        if (const std::optional<double> next = nextStepTime())
            programclock::skip(*next - programclock::now());
    }
    postDueTicks();
}

namespace nuvik {

// ---- Mouse and key input (GUI thread) ----

// The one writer of a record's modifiers: those of programs' own records stay 0.
struct InputStamp {
    static GEvent withModifiers(GEvent e, int modifiers) {
        e.modifiers = modifiers;
        return e;
    }
};

bool isClick(GMouseEvent& e) {
    if (!state().lastMouseEvent) return false;
    return state().lastMouseEvent.getEventType() == MOUSE_PRESSED &&
           e.getEventType() == MOUSE_RELEASED &&
           std::fabs(e.getX() - state().lastMouseEvent.getX()) < 2 &&
           std::fabs(e.getY() - state().lastMouseEvent.getY()) < 2 &&
           e.getEventTime() - state().lastMouseEvent.getEventTime() < 500;
}

void mouseEventHandler(MouseKind kind, double x, double y, int modifiers) {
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
    state().lastMouseEvent = record;
}

void keyEventHandler(bool pressed, int key, bool typesCharacter, int modifiers) {
    GWindow* window = windowOfEvents();
    postEvent(InputStamp::withModifiers(
        GKeyEvent(pressed ? KEY_PRESSED : KEY_RELEASED, window, key), modifiers));
    if (pressed && typesCharacter) {
        postEvent(InputStamp::withModifiers(GKeyEvent(KEY_TYPED, window, key), modifiers));
    }
}

// ---- Interval timer (GUI thread) ----

void timerTicked(TimerId id) {
    bool removeIt;
    {
        std::lock_guard<std::mutex> lock(state().timerLock);
        if (id != state().intervalTimer) {
            removeIt = true;  // stopped or replaced meanwhile: it must not post
        } else {
            postEvent(GTimerEvent(TIMER_TICKED));
            if (state().timerCount > 0) --state().timerCount;
            removeIt = state().timerCount == 0;
            if (removeIt) state().intervalTimer = 0;
        }
    }
    if (removeIt) removePlatformTimer(id);
}

}  // namespace nuvik
