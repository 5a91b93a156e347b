// linkedplatform-qt: the desktop platform linked into the program, for the
// tests, benchmarks and programs that always open a window.
#include "platformbackends-qt.h"

nuvik::PlatformBackends nuvik::platformBackends() {
    return desktopPlatformBackends();
}
