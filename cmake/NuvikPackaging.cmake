# Debian packages made by CPack (cpack -G DEB in the build folder):
# libnuvik-dev, the library for building programs, and zintu-puzzle, the
# program; and the `docs` target, the reference made by Doxygen. Each
# package's description starts with its one-line synopsis.
set(CPACK_PACKAGE_NAME nuvik)
set(CPACK_PACKAGE_VENDOR "Nuvik")
set(CPACK_PACKAGE_CONTACT "${NUVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${NUVIK_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${NUVIK_DEBIAN_SOURCE})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library puzzle)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libnuvik-dev)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
  "Nuvik support library for desktop programs (development files)\n\
Static libraries, headers, CMake and pkg-config files of Nuvik:\n\
collections, string utilities, a graphics window with shapes, text, colours\n\
and images, mouse events and timers, a console window for the standard\n\
streams, and named sounds. A program on it supplies int Main() alone.\n\
.\n\
Sounds play through PulseAudio or PipeWire where a desktop runs one, and\n\
through ALSA (gstreamer1.0-alsa) on a machine without a sound server.")
# Recommended: the build tools, Qt's Wayland platform plugin, without which a
# program cannot start in a session with no X server, GStreamer's ALSA
# output, without which a machine with no sound server plays silently, and
# ImageMagick, whose compare nuvik-grade-drawing grades pictures with, and the
# fonts that headless runs draw text with.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS
  "cmake, g++, qt6-wayland, gstreamer1.0-alsa, imagemagick, fonts-dejavu-core, fonts-liberation")
# What a program built on the library compiles and links against, the Qt
# plugins that read WebP and TIFF images, and the GStreamer plugins its sounds
# play through; the platform module's shared libraries (Qt's, GStreamer's)
# come from dpkg-shlibdeps.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS
  "qt6-base-dev, qt6-image-formats-plugins, libgstreamer1.0-dev, libdw-dev, pkg-config, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PUZZLE_PACKAGE_NAME zintu-puzzle)
set(CPACK_DEBIAN_PUZZLE_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PUZZLE_DESCRIPTION
  "Zintu puzzle solver, an animated path search\n\
Draws a grid of letters, then animates a depth-first search for the walk\n\
that spells the Roman numerals from one to forty, and replays the walk it\n\
found. The command zintu-solve runs the same search without a window.")
# Shared libraries (Qt's with its X11 platform plugin, GStreamer's) come from
# dpkg-shlibdeps; the board's Courier is best matched by Liberation Mono; Qt's
# Wayland plugin lets it start where only a Wayland compositor runs.
set(CPACK_DEBIAN_PUZZLE_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PUZZLE_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland")

include(CPack)

# The reference is part of the build when Doxygen is present, remade when a
# header or the front page changes, and installed into the development
# package's documentation folder.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  # The Doxyfile names its folders from the source root; only the output moves.
  file(WRITE ${PROJECT_BINARY_DIR}/Doxyfile.build
    "@INCLUDE = ${PROJECT_SOURCE_DIR}/docs/Doxyfile\nOUTPUT_DIRECTORY = ${PROJECT_BINARY_DIR}/docs\n")
  set(NUVIK_DOCS_INDEX ${PROJECT_BINARY_DIR}/docs/html/index.html)
  file(GLOB NUVIK_DOCS_IMAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*)
  add_custom_command(OUTPUT ${NUVIK_DOCS_INDEX}
    COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/Doxyfile.build
    DEPENDS $<TARGET_PROPERTY:nuvik-headers,HEADER_SET> ${PROJECT_SOURCE_DIR}/README.md
            ${PROJECT_SOURCE_DIR}/docs/Doxyfile ${PROJECT_SOURCE_DIR}/docs/banner-filter.pl
            ${NUVIK_DOCS_IMAGES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Reference in ${PROJECT_BINARY_DIR}/docs/html/index.html"
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${NUVIK_DOCS_INDEX})
  install(DIRECTORY ${PROJECT_BINARY_DIR}/docs/html/
    DESTINATION ${NUVIK_INSTALL_LIBRARY_DOCDIR}/html COMPONENT library)
  # Its registration with doc-base names the files by their place in the
  # package, so it is installed only into the package's prefix.
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"${NUVIK_PACKAGE_PREFIX}\")
      file(INSTALL ${PROJECT_SOURCE_DIR}/packaging/libnuvik-dev.doc-base
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc-base\"
        RENAME libnuvik-dev.nuvik-reference)
    endif()" COMPONENT library)
endif()
