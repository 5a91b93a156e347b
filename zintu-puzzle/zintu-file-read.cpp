// zintu-file-read: the puzzle file reader.
#include "zintu-file-read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <istream>
#include <limits>
#include <string>

#include "error.h"

#if defined(__GLIBCXX__)
#include <ext/stdio_filebuf.h>
using DescriptorBuffer = __gnu_cxx::stdio_filebuf<char>;
#else
#include <streambuf>
// LLVM's C++ library (the web build) has no stream buffer on a descriptor:
// this one reads it in blocks and closes it.
class DescriptorBuffer : public std::streambuf {
  public:
    DescriptorBuffer(int fd, std::ios::openmode) : fd(fd) {}
    ~DescriptorBuffer() override { close(fd); }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const ssize_t count = read(fd, block, sizeof block);
        if (count <= 0) return traits_type::eof();
        setg(block, block, block + count);
        return traits_type::to_int_type(*gptr());
    }

  private:
    int fd;
    char block[4096];
};
#endif

namespace {

void skipRestOfLine(std::istream& in) {
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// An open puzzle file and its size in bytes when it was opened.
struct PuzzleFile {
    int fd;
    long long bytes;
};

// Opens `filename` for reading, refusing anything but a regular file: opening or
// reading a FIFO or a device can block for ever. The open does not wait for a
// FIFO's writer, and the check is made on the file opened, so nothing can be put
// in its place between the check and the reads.
PuzzleFile openRegularFile(const std::string& filename) {
    int fd = ::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) error("readMaze: Cannot open puzzle file (" + filename + ")");
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error("readMaze: Cannot read puzzle file, which is not a regular file (" + filename + ")");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, static_cast<long long>(info.st_size)};
}

// Boards up to this many cells are read whatever the file holds: rows it does not
// supply hold zero cells. Sixteen megabytes of grid are quickly allocated.
constexpr long long kCellsReadFromAnyFile = 16'000'000;

// A larger board must come from a file that could hold it, a byte a cell at least,
// so that a few bytes never make the grid allocate and zero-fill gigabytes; so is
// one of more cells than the grid can hold. Negative sizes, and a board beyond the
// grid from a file as large as it, are left to resize, which reports them in its
// own words.
void checkCellsFitInFile(int nCols, int nRows, long long fileBytes, const std::string& filename) {
    long long cells = static_cast<long long>(nCols) * nRows;
    if (nCols < 0 || nRows < 0) return;
    if (cells <= kCellsReadFromAnyFile || cells <= fileBytes) return;
    error("readMaze: Cannot read a board of " + std::to_string(nCols) + " columns and " +
          std::to_string(nRows) + " rows from a puzzle file of " + std::to_string(fileBytes) +
          " bytes (" + filename + ")");
}

// Reads one grid row a character at a time, so that a huge line without a line end
// costs no memory beyond the row itself.
void readGridRow(std::istream& in, Grid<char>& grid, int row) {
    int col = 0;
    for (; col < grid.numCols(); col++) {
        int ch = in.get();
        if (ch == std::char_traits<char>::eof() || ch == '\n') return;
        grid[row][col] = static_cast<char>(ch);
    }
    skipRestOfLine(in);
}

}  // namespace

void readMaze(Grid<char>& grid, coord& start, const std::string& filename) {
    // The buffer owns the descriptor and closes it.
    PuzzleFile opened = openRegularFile(filename);
    DescriptorBuffer file(opened.fd, std::ios::in);
    std::istream in(&file);

    int nCols = 0;
    int nRows = 0;
    if (!(in >> nCols >> nRows)) {
        error("readMaze: Cannot read the size and start cell of puzzle file (" + filename + ")");
    }
    // Any size the grid can hold is a board, if it is small or the file could hold
    // its cells: resize reports a negative size, and one whose cells cannot be
    // counted or allocated, naming both numbers.
    checkCellsFitInFile(nCols, nRows, opened.bytes, filename);
    grid.resize(nRows, nCols);
    skipRestOfLine(in);

    if (!(in >> start.row >> start.col)) {
        error("readMaze: Cannot read the size and start cell of puzzle file (" + filename + ")");
    }
    skipRestOfLine(in);

    // Rows after the end of the file keep their zero cells.
    for (int row = 0; row < grid.numRows() && in; row++) {
        readGridRow(in, grid, row);
    }
}
