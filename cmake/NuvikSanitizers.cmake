# Sanitizer builds: NUVIK_SANITIZE=address (with undefined) or thread.
# Fuzzer builds instrument everything for libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer.
if(NUVIK_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(NUVIK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(NUVIK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT NUVIK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "NUVIK_SANITIZE must be empty, address or thread")
endif()
