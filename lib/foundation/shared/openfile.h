// openfile: opening the files a program names (images, sounds, settings)
// without waiting on one that is not a file.
#pragma once

#include <sys/stat.h>

#include <string>

namespace nuvik {

/// Opens `path` for reading without blocking, so that a FIFO does not wait
/// for a writer for ever, and fills `*info` with what it is (test it with
/// S_ISREG before reading). The descriptor, close-on-exec, or -1 when the
/// path cannot be opened or examined (errno says why). Reads of a regular
/// file are unaffected by the non-blocking mode.
int openWithoutWaiting(const std::string& path, struct stat* info);

}  // namespace nuvik
