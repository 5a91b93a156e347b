// stdiostreams: what the console needs of the C library's streams and the
// C++ runtime's stream buffers beyond the standards: a stream's buffered
// bytes, and C++ buffers that read and write a C stream directly. One
// back end per C library (glibc/stdiostreams-glibc.cpp).
#pragma once

#include <cstdio>
#include <streambuf>
#include <string_view>

namespace nuvik::stdiostreams {

/// The bytes written into `stream`'s buffer and not yet out. The caller
/// holds the stream's lock; the view lasts until the next write or flush.
std::string_view pendingOutput(FILE* stream);

/// Drops what `stream` holds in its buffer, unwritten. The caller holds its lock.
void dropPendingOutput(FILE* stream);

/// A C++ stream buffer that writes and reads `stream` itself, with no
/// buffer of its own, so C and C++ writes keep their order. Never freed.
std::streambuf* syncedBuffer(FILE* stream);

/// As syncedBuffer, for input that ends more than once (a console's Ctrl+D):
/// each read first forgets an end of file met before, which the C library
/// would otherwise keep until clearerr.
std::streambuf* syncedInputBuffer(FILE* stream);

}  // namespace nuvik::stdiostreams
