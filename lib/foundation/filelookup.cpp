// filelookup: getFSSpec, the file lookup behind images, pictures and sounds.
#include "filelookup.h"

#include <sys/stat.h>

#include <cerrno>

short getFSSpec(std::string folder, std::string name, std::string* path) {
    std::string full = folder + "/" + name;
    struct stat info {};
    if (::stat(full.c_str(), &info) != 0) return static_cast<short>(errno != 0 ? errno : ENOENT);
    if (path != nullptr) *path = full;
    return 0;
}
