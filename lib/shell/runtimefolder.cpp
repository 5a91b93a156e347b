// runtimefolder: XDG_RUNTIME_DIR for a run whose session has none.
#include "runtimefolder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "shellstate.h"

namespace nuvik::runtimefolder {

namespace {

// Inside the folder made, the empty folders D-Bus makes, deepest first.
constexpr const char* kMadeInside[] = {"/dbus-1/services", "/dbus-1", ""};
static_assert(std::size(kMadeInside) == shell::RuntimeFolderState::kFolders);

// Made as the folder is, before the signal handlers that remove it are installed.
shell::RuntimeFolderState& folderState() {
    return shell::state().runtimeFolder;
}

void removeAtExit() {
    std::error_code ignored;
    std::filesystem::remove_all(folderState().madeFolders[std::size(kMadeInside) - 1], ignored);
}

}  // namespace

void provideWhenUnset() {
    shell::RuntimeFolderState& s = folderState();
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if (session != nullptr && *session != '\0') return;
    // A Wayland client finds its compositor's socket in that folder: the
    // start-up failure then says that the session's folder is missing.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((wayland != nullptr && *wayland != '\0') ||
        (platform != nullptr && std::strstr(platform, "wayland") != nullptr)) {
        return;
    }
    const char* temporary = std::getenv("TMPDIR");
    if (temporary == nullptr || *temporary != '/') temporary = "/tmp";
    std::string folder = std::string(temporary) + "/nuvik-runtime-XXXXXX";
    if (folder.size() + 32 >= PATH_MAX) return;
    if (mkdtemp(folder.data()) == nullptr) return;  // made 0700; without one Qt only warns
    for (std::size_t i = 0; i < std::size(kMadeInside); ++i)
        std::strcpy(s.madeFolders[i], (folder + kMadeInside[i]).c_str());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    std::atexit(removeAtExit);
}

void removeNow() {
    for (const char* made : folderState().madeFolders) {
        if (made[0] != '\0') rmdir(made);
    }
}

}  // namespace nuvik::runtimefolder
