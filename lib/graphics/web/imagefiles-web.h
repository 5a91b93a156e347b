// imagefiles-web: image files the program saves in the browser, encoded by
// stb_image_write, kept in the page's file system and offered as downloads.
#pragma once

#include <string>

#include "gbackend.h"

namespace nuvik {

/**
 * Any thread: writes `image` to `path` in the format its suffix names (PNG
 * when it has none; BMP, TGA and JPEG too), replacing the file whole, and
 * offers it on the page as a download under its name. Empty on success, else
 * the reason.
 */
std::string writeWebImageFile(const GImageData& image, const std::string& path);

}  // namespace nuvik
