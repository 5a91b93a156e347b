# Hardening as Debian builds its packages: the C library's checked string and
# memory functions in optimised builds (they need the optimiser; sanitizer and
# fuzzer builds check more themselves), unless the flags already choose.
if(NUVIK_SANITIZE STREQUAL "" AND NOT NUVIK_BUILD_FUZZERS
   AND NOT "${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# Binds a program's symbols at start-up, so that its relocations can all be
# made read-only: for the programs the packages install.
function(nuvik_harden_program target)
  target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
endfunction()
