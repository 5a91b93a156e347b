// gbackend-qt: the Qt graphics back end's operations, behind the GraphicsBackend
// interface (graphicsbackend-qt.cpp), which says what each does and on which thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gbackend.h"

namespace nuvik::gbackend {

// The window (gwindow-widget-qt.cpp).
GCanvas* createBuffer(int width, int height);
void eraseNewBuffer();
void showWindow(int width, int height);
bool windowShown();
void setWindowTitle(const std::string& title);
bool copyToWindow(const std::vector<GPixelBox>& boxes, bool overlayFollows);
void catchUpBuffer(bool erasing = false);
GCanvas* beginOverlay();
void showWindowBoxes(const std::vector<GPixelBox>& boxes);
GScreenMetrics screenMetrics();

// What assistive technology reads (windowaccess-qt.cpp).
void makeWindowAccessible();
void showWindowText(const std::string& text);

// Fonts (fonts-qt.cpp).
std::string resolveFontFamily(const std::string& family);
std::string systemFontFamily();

// Image decoding (images-qt.cpp).
GDecodeStatus decodeImage(const std::string& path, std::shared_ptr<const GImageData>* image,
                          std::string* problem);

// Reading the buffer back and writing it to files (pixels-qt.cpp).
int bufferPixel(int x, int y);
std::shared_ptr<const GImageData> copyBuffer();
std::shared_ptr<const GImageData> imageOfPixels(int width, int height, const uint32_t* argb);
std::string writeImageFile(const GImageData& image, const std::string& path);

}  // namespace nuvik::gbackend
