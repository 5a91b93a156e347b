// startuppriv: what the main wrapper tells the shell beside its result.
#pragma once

namespace nuvik {

/// True when Main ended by an ErrorException, which mainWrapper printed: its
/// result 1 alone cannot tell that from Main returning 1.
bool mainEndedByError();

/// Installs what mainWrapper runs just before Main, as part of it: the shell
/// makes there what the program asked for before main.
void setBeforeMainHook(void (*hook)());

}  // namespace nuvik
