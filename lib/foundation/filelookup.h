// filelookup: finding a named file in one of the media folders.
#pragma once

#include <initializer_list>
#include <string>

/**
 * Resolves folder + "/" + name. When it names an existing file or folder,
 * stores that path in `*path` (when `path` is not null) and returns 0;
 * otherwise returns the nonzero errno value (such as ENOENT).
 */
short getFSSpec(std::string folder, std::string name, std::string* path);

/**
 * The folders a lookup searched, as absolute paths for a message:
 * "/home/me/game and /home/me/game/images" for the folders "." and "images"
 * of the working directory /home/me/game.
 */
std::string folderList(std::initializer_list<std::string> folders);
