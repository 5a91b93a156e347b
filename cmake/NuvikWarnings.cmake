# Warnings for the project's own targets; they are errors, so the build stays clean.
function(nuvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
endfunction()
