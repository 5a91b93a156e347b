# Install rules: the library, its public headers under include/nuvik, the
# Nuvik::main entry library, the console-stubs objects, a CMake package
# (find_package(Nuvik)) and pkg-config files; the puzzle program with its
# puzzle file and desktop entry, and zintu-solve.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(NUVIK_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/nuvik)
set(NUVIK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Nuvik)
# The puzzle program finds its puzzle file in the folder that holds it, so
# both live in a folder of their own, linked from bin.
set(ZINTU_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/zintu-puzzle)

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
# Requires line would hand every consumer Qt's and GLib's compile flags too.
execute_process(
  COMMAND ${PKG_CONFIG_EXECUTABLE} --libs Qt6Widgets Qt6Gui Qt6DBus Qt6Core gstreamer-1.0 libdw
  OUTPUT_VARIABLE NUVIK_PC_DEPENDENCY_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE pc_result)
if(NOT pc_result EQUAL 0)
  message(FATAL_ERROR "pkg-config cannot list the libraries of Qt 6, GStreamer and libdw")
endif()
foreach(pc nuvik nuvik-main)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${NUVIK_PKGCONFIG_DIR} COMPONENT library)
endforeach()

# The puzzle program, beside its puzzle file, and its menu entry; the
# headless solver, which is given its file, in bin.
if(TARGET zintu-puzzle)
  install(TARGETS zintu-puzzle RUNTIME DESTINATION ${ZINTU_INSTALL_DIR} COMPONENT puzzle)
  install(TARGETS zintu-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT puzzle)
  if(EXISTS ${PROJECT_SOURCE_DIR}/zintu-puzzle/zintu-puzzle.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/zintu-puzzle/zintu-puzzle.txt
      DESTINATION ${ZINTU_INSTALL_DIR} COMPONENT puzzle)
  endif()
  file(RELATIVE_PATH ZINTU_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${ZINTU_INSTALL_DIR}/zintu-puzzle)
  file(CREATE_LINK ${ZINTU_LINK_TARGET} ${PROJECT_BINARY_DIR}/zintu-puzzle-link SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/zintu-puzzle-link DESTINATION ${CMAKE_INSTALL_BINDIR}
    RENAME zintu-puzzle COMPONENT puzzle)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/zintu-puzzle.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT puzzle)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/zintu-puzzle.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT puzzle)
endif()
