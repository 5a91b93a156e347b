// fontsahead-qt: the font configuration read ahead on a helper thread.
#include "fontsahead-qt.h"

#include "foundationstate.h"

#include <dlfcn.h>  // dlsym: fontconfig's FcInit

#include <atomic>
#include <thread>

namespace nuvik {

void readFontConfigurationAhead() {
    if (foundation::state().fontsReadAhead.exchange(true)) return;
    // fontconfig comes with Qt's GUI library; looked up for this one call
    // rather than linked into every program.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init == nullptr) return;
    // Detached: the process may end before it is done, which loses nothing.
    std::thread([init] { init(); }).detach();
}

}  // namespace nuvik
