// programclock: the time as the program sees it, on which waits that the
// pause scale cuts short still take their whole length.
#pragma once

namespace nuvik::programclock {

/// Milliseconds since the clock's first use: the real time, plus every wait
/// skipped meanwhile. Any thread.
double now();

/// The program skips `milliseconds` of waiting (a pause at scale 0, a wait
/// for the next tick): the clock jumps forward by them. Any thread.
void skip(double milliseconds);

}  // namespace nuvik::programclock
