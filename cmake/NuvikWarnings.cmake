# Warnings for the project's own targets; with NUVIK_WERROR (the test
# command's builds) they are errors, so the build stays clean.
function(nuvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  # GCC 12 at -O2 and above raises -Wrestrict inside libstdc++'s std::string
  # wherever a literal is joined to a string ("a" + s): an alarm about the
  # library's inlined memcpy that no calling code can cause or mend.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(NUVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# nuvik_libstdcxx_false_alarm(WARNING SOURCES...): turns WARNING off for these
# files only. GCC 12 at -O3 inlines libstdc++'s std::string deeply enough to
# raise alarms inside it that the calling code cannot cause, such as
# -Wmaybe-uninitialized on the destruction of a table of records holding strings.
function(nuvik_libstdcxx_false_alarm warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endif()
endfunction()
