// platformloading: the platform's back ends loaded on first use. Each
// module's seam may hold an on-demand back end that loads them all, once,
// when it is first asked for what only the platform can do; the shell sets
// how they are loaded.
#pragma once

namespace nuvik {

/// Sets what loads the platform's back ends into every module's seam; the
/// shell sets it once, before any thread starts.
void setPlatformLoader(void (*load)());

/// True once the platform's back ends are in every seam.
bool platformLoaded();

/// Loads the platform's back ends into every seam, on the first call from
/// any thread; later calls wait for that one and return. The loader ends the
/// process, saying why, when it cannot load them.
void loadPlatform();

}  // namespace nuvik
