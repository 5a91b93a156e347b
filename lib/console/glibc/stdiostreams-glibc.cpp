// stdiostreams-glibc: the console's use of glibc's FILE internals and of
// libstdc++'s stdio_sync_filebuf.
#include <stdio_ext.h>  // __fpurge

#include <ext/stdio_sync_filebuf.h>  // a C++ buffer over a C stream

#include "stdiostreams.h"

namespace nuvik::stdiostreams {

namespace {

class ForgettingEndOfInput : public __gnu_cxx::stdio_sync_filebuf<char> {
  public:
    explicit ForgettingEndOfInput(FILE* stream) : stdio_sync_filebuf(stream) {}

  protected:
    int_type underflow() override {
        forgetEndOfInput();
        return stdio_sync_filebuf::underflow();
    }
    int_type uflow() override {
        forgetEndOfInput();
        return stdio_sync_filebuf::uflow();
    }
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        forgetEndOfInput();
        return stdio_sync_filebuf::xsgetn(s, n);
    }

  private:
    void forgetEndOfInput() { std::clearerr(file()); }
};

}  // namespace

std::string_view pendingOutput(FILE* stream) {
    // glibc's own buffer pointers: the bytes written into it, not yet out.
    const char* start = stream->_IO_write_base;
    const char* end = stream->_IO_write_ptr;
    return start != nullptr && end > start
               ? std::string_view(start, static_cast<std::size_t>(end - start))
               : std::string_view();
}

void dropPendingOutput(FILE* stream) {
    __fpurge(stream);
}

std::streambuf* syncedBuffer(FILE* stream) {
    return new __gnu_cxx::stdio_sync_filebuf<char>(stream);
}

std::streambuf* syncedInputBuffer(FILE* stream) {
    return new ForgettingEndOfInput(stream);
}

}  // namespace nuvik::stdiostreams
