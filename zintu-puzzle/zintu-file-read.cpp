// zintu-file-read: the puzzle file reader.
#include "zintu-file-read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>
#include <istream>
#include <limits>

#include "error.h"

namespace {

void skipRestOfLine(std::istream& in) {
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// Opens `filename` for reading, refusing anything but a regular file: opening or
// reading a FIFO or a device can block for ever. The open does not wait for a
// FIFO's writer, and the check is made on the file opened, so nothing can be put
// in its place between the check and the reads.
int openRegularFile(const std::string& filename) {
    int fd = ::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) error("readMaze: Cannot open puzzle file (" + filename + ")");
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error("readMaze: Cannot read puzzle file, which is not a regular file (" + filename + ")");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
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
    __gnu_cxx::stdio_filebuf<char> file(openRegularFile(filename), std::ios::in);
    std::istream in(&file);

    int nCols = 0;
    int nRows = 0;
    if (!(in >> nCols >> nRows)) {
        error("readMaze: Cannot read the size and start cell of puzzle file (" + filename + ")");
    }
    // Any size the grid can hold is a board: resize reports a negative size, and
    // one whose cells cannot be counted or allocated, naming both numbers.
    grid.resize(nRows, nCols);
    skipRestOfLine(in);

    if (!(in >> start.row >> start.col)) {
        error("readMaze: Cannot read the size and start cell of puzzle file (" + filename + ")");
    }
    skipRestOfLine(in);

    for (int row = 0; row < grid.numRows(); row++) {
        readGridRow(in, grid, row);
    }
}
