// filelookup: getFSSpec, the file lookup behind images, pictures and sounds.
#include "filelookup.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

short getFSSpec(std::string folder, std::string name, std::string* path) {
    std::string full = folder + "/" + name;
    struct stat info {};
    // Zero means found, so a failure that left errno at 0 still returns ENOENT.
    if (::stat(full.c_str(), &info) != 0) return static_cast<short>(errno != 0 ? errno : ENOENT);
    if (path != nullptr) *path = full;
    return 0;
}

std::string folderList(std::initializer_list<std::string> folders) {
    std::error_code failed;
    // The error_code overload reports a deleted or unreadable working folder without throwing, so
    // building a message cannot itself fail that way.
    std::string workingFolder = std::filesystem::current_path(failed).string();
    if (failed) workingFolder = "the working folder";
    std::string text;
    size_t index = 0;
    for (const std::string& folder : folders) {
        // The last separator is "and": three folders read "a, b and c", two "a and b", one stands
        // alone.
        if (index > 0) text += index + 1 == folders.size() ? " and " : ", ";
        text += folder == "." ? workingFolder : workingFolder + "/" + folder;
        index++;
    }
    return text;
}
