// forkedchild: whether this process is a child forked from the program. fork
// copies only the thread that calls it, so a child has no GUI thread and none
// of the shell's helpers: it runs without windows, and ends as a plain
// program does.
#pragma once

namespace nuvik {

// Has every child forked from now on know itself as one (inForkedChild), with
// the signals that end a run (SIGTERM, SIGINT, SIGHUP) back at their default
// action and unblocked, as in a plain program. Call once, at start-up.
void watchForForkedChildren();

// True in a child forked (without exec) from the program's process.
bool inForkedChild();

}  // namespace nuvik
