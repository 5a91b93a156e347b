// webstack: the program's functions on the calling thread's stack, as the
// browser names them, for the reports of errors in the web build, where a
// WebAssembly program cannot walk its own stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nuvik::webstack {

/**
 * Notes the program's functions on the calling thread's stack, innermost
 * first, up to and including Main, the library's and the runtime's left out:
 * at most `capacity` of them into `into`, each as a number that
 * functionNamed turns back into its name. Returns how many it noted.
 */
std::size_t noteFunctions(void** into, std::size_t capacity);

/// The function a number from noteFunctions stands for; empty for any other number.
std::string functionNamed(std::uintptr_t number);

}  // namespace nuvik::webstack
