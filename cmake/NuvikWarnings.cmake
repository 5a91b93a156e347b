# Warnings for the project's own targets; with NUVIK_WERROR (the test
# command's builds) they are errors, so the build stays clean.
function(nuvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(NUVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
