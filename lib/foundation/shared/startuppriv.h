// startuppriv: what the main wrapper tells the shell beside its result.
#pragma once

#include <atomic>

namespace nuvik {

/// Set when Main ended by an ErrorException, which mainWrapper printed: its
/// result 1 alone cannot tell that from Main returning 1.
extern std::atomic<bool> gMainEndedByError;

}  // namespace nuvik
