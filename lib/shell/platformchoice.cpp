// platformchoice: whether a run is headless: asked for, and no display
// reachable. Decided before the platform is loaded, so that a headless run
// that never opens a window loads none.
#include "platformchoice.h"

#include <dlfcn.h>  // libxcb, loaded only to test the X display
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runsettings.h"

namespace {

struct xcb_connection_t;

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Connects as Qt's X11 platform would, through libxcb, which that platform
// loads too; the connection is closed at once.
bool xDisplayReachable() {
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return false;
    using Connect = xcb_connection_t* (*)(const char*, int*);
    using HasError = int (*)(xcb_connection_t*);
    using Disconnect = void (*)(xcb_connection_t*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool reachable = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        xcb_connection_t* connection = connect(nullptr, nullptr);
        reachable = hasError(connection) == 0;
        disconnect(connection);  // frees an erroneous connection too
    }
    dlclose(xcb);
    return reachable;
}

// The compositor's socket: WAYLAND_DISPLAY itself when absolute, else in XDG_RUNTIME_DIR.
bool waylandDisplayReachable() {
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!isSet("XDG_RUNTIME_DIR")) return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool reachable =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return reachable;
}

bool displayReachable() {
    return (isSet("WAYLAND_DISPLAY") && waylandDisplayReachable()) ||
           (isSet("DISPLAY") && xDisplayReachable());
}

}  // namespace

namespace nuvik::platformchoice {

bool chooseHeadlessRun() {
    if (!runsettings::headlessAsked()) return false;
    if (isSet("QT_QPA_PLATFORM")) {
        // A platform the user chose stays; it is headless when it is the offscreen one.
        if (std::strcmp(std::getenv("QT_QPA_PLATFORM"), "offscreen") != 0) return false;
    } else if (displayReachable()) {
        return false;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("NUVIK_AUDIO_SINK", "fakesink sync=true", 0);  // plays for its length, silently
    runsettings::setHeadless(true);
    return true;
}

}  // namespace nuvik::platformchoice
