// platformloader: the desktop back ends in the platform module, a shared
// object opened on first use. Until then every seam holds its module's
// on-demand back end, so a program that never opens a window, a console, a
// timer or a sound never loads Qt or GStreamer.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "consoleview.h"
#include "graphicsseam.h"
#include "guithread.h"
#include "platformbackends.h"
#include "platformloading.h"
#include "shellstate.h"
#include "soundseam.h"
#include "timerbackend.h"

namespace nuvik {

namespace {

constexpr const char* kModuleName = "libnuvik-platform.so";

// The module's places: the one NUVIK_PLATFORM_MODULE names, the build
// tree's, then the installed one.
std::string moduleFile() {
    const char* const places[] = {std::getenv("NUVIK_PLATFORM_MODULE"), NUVIK_BUILD_PLATFORM_MODULE,
                                  NUVIK_INSTALLED_PLATFORM_MODULE};
    for (const char* place : places) {
        struct stat file {};
        if (place != nullptr && *place != '\0' && stat(place, &file) == 0) return place;
    }
    return NUVIK_INSTALLED_PLATFORM_MODULE;
}

// The module the program's run path leads to (its link gave it the folder of
// the library it was built with, installed anywhere), unless one is named.
void* moduleOnRunPath() {
    const char* named = std::getenv("NUVIK_PLATFORM_MODULE");
    if (named != nullptr && *named != '\0') return nullptr;
    return dlopen(kModuleName, RTLD_NOW | RTLD_GLOBAL);
}

[[noreturn]] void cannotLoad(const std::string& problem) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "Error: the window system's part of the library cannot be loaded (%s); "
                 "reinstall the library, or set NUVIK_PLATFORM_MODULE to the file "
                 "libnuvik-platform.so\n",
                 problem.c_str());
    std::_Exit(1);
}

// Opens the module and puts its back ends in every seam, then does what the
// shell asked of the platform before it was loaded.
void loadModule() {
    const std::string file = moduleFile();
    void* module = moduleOnRunPath();
    if (module == nullptr) module = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (module == nullptr) cannotLoad(dlerror());
    using Entry = const PlatformBackends* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "nuvikPlatformBackends"));
    if (entry == nullptr) cannotLoad(file + " has no nuvikPlatformBackends");
    const PlatformBackends& backends = *entry();
    installBackends(backends);
    shell::ShellState& s = shell::state();
    if (s.projectFontsOnly) backends.shell->useProjectFontsOnly();
    if (s.startFailuresInOneLine) backends.shell->reportStartFailuresInOneLine();
    if (s.windowInputWanted) backends.shell->connectWindowInput();
}

// The shell's steps: those that need the platform load it; the three the
// shell asks for at start-up wait for it.
class OnDemandShellPlatform final : public ShellPlatform {
  public:
    void useProjectFontsOnly() override {
        shell::state().projectFontsOnly = true;
        if (platformLoaded()) shellPlatform().useProjectFontsOnly();
    }
    void reportStartFailuresInOneLine() override {
        shell::state().startFailuresInOneLine = true;
        if (platformLoaded()) shellPlatform().reportStartFailuresInOneLine();
    }
    void prepareGuiWithoutConsole() override { loaded().prepareGuiWithoutConsole(); }
    void runConsoleApplication(int argc, char** argv, void (*startProgram)()) override {
        loaded().runConsoleApplication(argc, argv, startProgram);
    }
    void loadImageWritersAhead() override { loaded().loadImageWritersAhead(); }
    void connectWindowInput() override {
        shell::state().windowInputWanted = true;
        if (platformLoaded()) shellPlatform().connectWindowInput();
    }

  private:
    static ShellPlatform& loaded() {
        loadPlatform();
        return shellPlatform();
    }
};

}  // namespace

PlatformBackends platformBackends() {
    static auto& backend = *new OnDemandShellPlatform;  // used until the process ends
    setPlatformLoader(loadModule);
    return {&onDemandGuiThreadBackend(), &onDemandGraphicsBackend(), &onDemandConsoleViewBackend(),
            &onDemandSoundBackend(),     &onDemandTimerBackend(),    &backend};
}

}  // namespace nuvik
