// console: the console window's settings, which a program may change.
#pragma once

#include <string>

/**
 * Sets the console window's content area to width by height pixels, each
 * rounded to the nearest integer (halves upward), keeping its top edge.
 * The font size is re-applied with it.
 */
void setConsoleSize(double width, double height);

/**
 * Sets the console font's size from a font description such as
 * "Monaco-12": the integer after the first hyphen, which must follow at
 * least one other character. Without one the size stays as it was. The
 * family is always the desktop's fixed-pitch font. Font and window size are
 * re-applied either way.
 */
void setConsoleFont(const std::string& font);
