# Install rules: the library, its public headers under include/nuvik, the
# Nuvik::main entry library, the console-stubs objects, a CMake package
# (find_package(Nuvik)) and pkg-config files, the graders; the puzzle program and
# zintu-solve with their puzzle file, manual pages, menu entry, AppStream
# metainfo and icons; each package's copyright and changelog.

include(GNUInstallDirs)
# Debian's multiarch library folder for every prefix, not only for /usr, where
# GNUInstallDirs chooses it: the Debian packages are made from the same build,
# whose prefix is not theirs. Applied after GNUInstallDirs, which may set its
# plain "lib" again when the prefix changes; another folder chosen by hand stays.
if(CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version AND NOT CMAKE_CROSSCOMPILING)
  set(debian_system ON)
endif()
option(NUVIK_DEBIAN_LAYOUT "Install libraries into lib/<multiarch> for every prefix" ${debian_system})
if(NUVIK_DEBIAN_LAYOUT AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set_property(CACHE CMAKE_INSTALL_LIBDIR PROPERTY VALUE lib/${CMAKE_LIBRARY_ARCHITECTURE})
  set(CMAKE_INSTALL_FULL_LIBDIR ${CMAKE_INSTALL_PREFIX}/lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
include(CMakePackageConfigHelpers)

set(NUVIK_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/nuvik)
set(NUVIK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Nuvik)
# The Debian games layout: the programs in games, the puzzle in share/games.
set(ZINTU_INSTALL_GAMESDIR games CACHE PATH "The puzzle programs, under the prefix")
set(ZINTU_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/zintu-puzzle CACHE PATH
  "The puzzle program's puzzle, under the prefix")
# Each package's documentation folder, named as its package.
set(NUVIK_INSTALL_LIBRARY_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libnuvik-dev)
set(ZINTU_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zintu-puzzle)
# The prefix of the Debian packages, which the manual pages name.
set(NUVIK_PACKAGE_PREFIX /usr)
# Who answers for the packages: the Maintainer field and the changelog's
# signature. A packager sets it; the default's domain is reserved as invalid.
set(NUVIK_PACKAGE_MAINTAINER "The Nuvik developers <developers@nuvik.invalid>" CACHE STRING
  "Maintainer of the Debian packages, as Name <address>")

# The font configuration of headless runs: the fonts of fonts-dejavu-core and
# fonts-liberation only, so a headless picture is the same on every machine.
install(FILES ${NUVIK_FONTS_CONF} DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvik COMPONENT library)

# Programs built against an installed copy include "gwindow.h" or
# <nuvik/gwindow.h>. include/nuvik is searched for quoted names only
# (-iquote), so that it never hides a system header: <error.h> stays glibc's.
# The headers, the collections' template bodies among them, are the
# HEADERS file set of nuvik-headers.
target_include_directories(nuvik INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_options(nuvik INTERFACE
  $<INSTALL_INTERFACE:-iquote$<INSTALL_PREFIX>/${NUVIK_INSTALL_INCLUDEDIR}>)
target_compile_features(nuvik INTERFACE cxx_std_20)
install(TARGETS nuvik-headers
  FILE_SET HEADERS DESTINATION ${NUVIK_INSTALL_INCLUDEDIR} COMPONENT library)

# Nuvik::console-stubs: the objects of the empty console settings, linked
# into a program in place of the library's.
set_target_properties(console-stubs PROPERTIES EXPORT_NAME console-stubs)
set(NUVIK_INSTALLED_TARGETS nuvik console-stubs)
if(TARGET nuvik-main)
  set_target_properties(nuvik-main PROPERTIES EXPORT_NAME main)
  list(APPEND NUVIK_INSTALLED_TARGETS nuvik-main)
endif()
install(TARGETS ${NUVIK_INSTALLED_TARGETS} EXPORT NuvikTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/nuvik COMPONENT library)
# The platform module, which a program opens from its installed place on
# first use (lib/shell/platformloader.cpp).
install(TARGETS nuvik-platform LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/nuvik COMPONENT library)
# A program built against the installed package finds the module by its run
# path, wherever the package was installed; in the build tree, by the place
# the loader was built with. A sanitizer build links the platform in.
if(NOT NUVIK_SANITIZE)
  target_link_options(nuvik INTERFACE
    "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/nuvik>")
endif()
target_compile_definitions(nuvik-platform-loader PRIVATE
  NUVIK_INSTALLED_PLATFORM_MODULE="${CMAKE_INSTALL_FULL_LIBDIR}/nuvik/$<TARGET_FILE_NAME:nuvik-platform>")
install(EXPORT NuvikTargets NAMESPACE Nuvik::
  DESTINATION ${NUVIK_INSTALL_CMAKEDIR} COMPONENT library)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/NuvikConfig.cmake.in
  ${PROJECT_BINARY_DIR}/NuvikConfig.cmake
  INSTALL_DESTINATION ${NUVIK_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NuvikConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NuvikConfig.cmake ${PROJECT_BINARY_DIR}/NuvikConfigVersion.cmake
  DESTINATION ${NUVIK_INSTALL_CMAKEDIR} COMPONENT library)

# pkg-config files find the prefix from their own place, so an installed tree
# may be moved (or installed with --prefix) and still work.
set(NUVIK_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH NUVIK_PC_TO_PREFIX /${NUVIK_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" NUVIK_PC_TO_PREFIX "${NUVIK_PC_TO_PREFIX}")
# The archive's own dependencies go on its Libs line as plain -l flags: a
# Requires line would hand every consumer libdw's compile flags too. Qt and
# GStreamer are the platform module's, which the program opens; the program
# exports the library's units the module uses (--export-dynamic). A
# sanitizer build's archive holds the back ends itself (lib/CMakeLists.txt).
set(pc_dependencies libdw)
if(NUVIK_SANITIZE)
  set(pc_dependencies Qt6Widgets Qt6Gui Qt6DBus Qt6Core gstreamer-1.0 libdw)
endif()
execute_process(
  COMMAND ${PKG_CONFIG_EXECUTABLE} --libs ${pc_dependencies}
  OUTPUT_VARIABLE NUVIK_PC_DEPENDENCY_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE pc_result)
if(NOT pc_result EQUAL 0)
  message(FATAL_ERROR "pkg-config cannot list the libraries ${pc_dependencies}")
endif()
if(NOT NUVIK_SANITIZE)
  # The run path names the module's folder, which the program opens it from.
  string(APPEND NUVIK_PC_DEPENDENCY_LIBS " -Wl,--export-dynamic -Wl,-rpath,\${libdir}/nuvik")
  if(CMAKE_DL_LIBS)
    string(APPEND NUVIK_PC_DEPENDENCY_LIBS " -l${CMAKE_DL_LIBS}")
  endif()
endif()
foreach(pc nuvik nuvik-main)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${NUVIK_PKGCONFIG_DIR} COMPONENT library)
endforeach()

# The puzzle programs in the games folder; the puzzle program looks for its
# puzzle in the data folder, found from its own, when its own holds none.
if(TARGET zintu-puzzle)
  file(RELATIVE_PATH ZINTU_DATA_FROM_PROGRAM /${ZINTU_INSTALL_GAMESDIR} /${ZINTU_INSTALL_DATADIR})
  target_compile_definitions(zintu-puzzle PRIVATE
    ZINTU_PUZZLE_DATA_FROM_PROGRAM="${ZINTU_DATA_FROM_PROGRAM}")
  nuvik_harden_program(zintu-puzzle)
  nuvik_harden_program(zintu-solve)
  install(TARGETS zintu-puzzle zintu-solve RUNTIME DESTINATION ${ZINTU_INSTALL_GAMESDIR} COMPONENT puzzle)
  install(FILES ${PROJECT_SOURCE_DIR}/zintu-puzzle/zintu-puzzle.txt
    DESTINATION ${ZINTU_INSTALL_DATADIR} COMPONENT puzzle)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/zintu-puzzle.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT puzzle)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.nuvik.ZintuPuzzle.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT puzzle)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/zintu-puzzle.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT puzzle)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/zintu-puzzle-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME zintu-puzzle.png COMPONENT puzzle)
  endforeach()
endif()

# Files made for installing: the manual pages and the changelog, compressed
# as Debian keeps them (gzip -n: the same bytes on every build).
find_program(NUVIK_GZIP gzip REQUIRED)
set(ZINTU_PUZZLE_FILE ${NUVIK_PACKAGE_PREFIX}/${ZINTU_INSTALL_DATADIR}/zintu-puzzle.txt)
set(NUVIK_DEBIAN_SOURCE nuvik)
set(NUVIK_INSTALL_MADE)
function(nuvik_gzipped_file template name)
  configure_file(${template} ${PROJECT_BINARY_DIR}/packaging/${name} @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${name}.gz
    COMMAND ${NUVIK_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/packaging/${name}
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${name}
    COMMENT "Compressing ${name}" VERBATIM)
  set(NUVIK_INSTALL_MADE ${NUVIK_INSTALL_MADE} ${PROJECT_BINARY_DIR}/packaging/${name}.gz PARENT_SCOPE)
endfunction()
nuvik_gzipped_file(${PROJECT_SOURCE_DIR}/packaging/man/zintu-puzzle.6.in zintu-puzzle.6)
nuvik_gzipped_file(${PROJECT_SOURCE_DIR}/packaging/man/zintu-solve.6.in zintu-solve.6)
nuvik_gzipped_file(${PROJECT_SOURCE_DIR}/debian/changelog changelog)
foreach(grader nuvik-grade-drawing nuvik-grade-output)
  nuvik_gzipped_file(${PROJECT_SOURCE_DIR}/packaging/man/${grader}.1.in ${grader}.1)
endforeach()
add_custom_target(nuvik-install-files ALL DEPENDS ${NUVIK_INSTALL_MADE})

if(TARGET zintu-puzzle)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/zintu-puzzle.6.gz ${PROJECT_BINARY_DIR}/packaging/zintu-solve.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT puzzle)
endif()
# The graders for instructors, in bin/ with their manual pages; the part they
# share in share/nuvik/, where they look for it from their own folder.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/grading/nuvik-grade-drawing
  ${PROJECT_SOURCE_DIR}/tools/grading/nuvik-grade-output
  DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library)
install(FILES ${PROJECT_SOURCE_DIR}/tools/grading/grading-common.sh
  DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvik COMPONENT library)
install(FILES ${PROJECT_BINARY_DIR}/packaging/nuvik-grade-drawing.1.gz
  ${PROJECT_BINARY_DIR}/packaging/nuvik-grade-output.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT library)
# The licence, with the notices of what is compiled in, and the changelog:
# Debian's machine-readable copyright file serves as both packages' licence text.
foreach(package library puzzle)
  set(docdir ${NUVIK_INSTALL_LIBRARY_DOCDIR})
  if(package STREQUAL puzzle)
    set(docdir ${ZINTU_INSTALL_DOCDIR})
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${docdir} COMPONENT ${package})
endforeach()
