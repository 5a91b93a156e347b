// projectfonts-qt: the fonts a headless run draws text with.
#pragma once

namespace nuvik::gbackend {

/**
 * Before any thread starts and before Qt reads the font configuration: text
 * is drawn only with the fonts of the Debian packages the library installs
 * (DejaVu and Liberation), through the font configuration installed with the
 * library (or the build tree's), so that a picture is the same on every
 * machine. Leaves the machine's configuration when neither file exists.
 */
void useProjectFontsOnly();

}  // namespace nuvik::gbackend
