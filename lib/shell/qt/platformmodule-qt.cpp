// platformmodule-qt: the entry of the platform module, the shared object that
// holds the desktop back ends, which a program opens on first use.
#include "platformbackends-qt.h"

/// The desktop platform's table, for the program that opened the module.
extern "C" [[gnu::visibility("default")]] const nuvik::PlatformBackends* nuvikPlatformBackends() {
    static const nuvik::PlatformBackends backends = nuvik::desktopPlatformBackends();
    return &backends;
}
