// stackframes: code addresses of this process turned into functions and
// source lines, by elfutils' libdw.
#pragma once

#include <cstdint>
#include <vector>

#include "crashreport.h"

namespace nuvik::stackframes {

/**
 * The frames of a stack recorded as code addresses, innermost first. The
 * first address is where the fault happened; the others are return
 * addresses, looked up one byte earlier so that the line is the call's.
 * Code inlined at an address gives one frame per inlined function, the
 * innermost first. Reads this process's own files; call it outside any
 * signal handler.
 */
std::vector<crashreport::StackFrame> resolve(const std::vector<std::uintptr_t>& addresses);

/// resolve for a stack noted at both ends: the innermost addresses as
/// above (the first one where the fault happened when `faultFirst`, else a
/// return address too), the outermost all return addresses.
crashreport::StackEnds resolveEnds(const std::vector<std::uintptr_t>& innermost,
                                   std::size_t between,
                                   const std::vector<std::uintptr_t>& outermost,
                                   bool faultFirst = true);

}  // namespace nuvik::stackframes
