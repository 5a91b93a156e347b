// programclock: the time as the program sees it, on which waits that the
// pause scale cuts short still take their whole length.
#pragma once

namespace nuvik::programclock {

/// Milliseconds on the program's clock since its first use: every wait
/// skipped meanwhile, and the real time between a poll of the event queue
/// that found nothing and the next poll when no wait was skipped between
/// them. The program's own work takes no time on it, so runs replay. Any
/// thread.
double now();

/// The program skips `milliseconds` of waiting (a pause at scale 0, a wait
/// for the next tick): the clock jumps forward by them. Any thread.
void skip(double milliseconds);

/// A poll of the event queue begins: after an empty poll with no skipped
/// wait since, the real time since that poll passes on the clock.
void pollStarts();
/// The poll found no event: the real time until the next poll will count.
void pollFoundNothing();

}  // namespace nuvik::programclock
