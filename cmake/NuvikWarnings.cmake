# Warnings for the project's own targets; with NUVIK_WERROR (the test
# command's builds) they are errors, so the build stays clean.
function(nuvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(NUVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# nuvik_libstdcxx_false_alarm(WARNING SOURCES...): turns WARNING off for these
# files only. GCC 12 at -O3 inlines libstdc++'s std::string deeply enough to
# raise alarms inside it that the calling code cannot cause: -Wrestrict on
# the memcpy of a short assignment or concatenation, -Wmaybe-uninitialized on
# the destruction of a table of records holding strings.
function(nuvik_libstdcxx_false_alarm warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endif()
endfunction()
