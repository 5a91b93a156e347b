// vector fuzz target: operation sequences on Vector and Grid, checked step by step against std
// containers.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foreach.h"
#include "fuzz-support.h"
#include "grid.h"
#include "vector.h"

/// Reads the slot count the collections keep private.
struct CollectionInspector {
    // Vector keeps this field private, so the struct works only as a friend of Vector. It stays
    // outside the unnamed namespace below, because moving it in would make it a different type
    // that the friendship does not cover.
    template <typename T>
    static int capacity(const Vector<T>& v) {
        return v.capacity;
    }
};

namespace {

// Strings longer than the small-string buffer live on the heap, so a slot
// copied or destroyed wrongly shows up under AddressSanitizer.
std::string makeValue(FuzzedDataProvider& in) {
    // The length alone decides the letter, so there are just 41 possible values and two draws of
    // the same length give equal strings: 2 gives "cc", and 28 gives 28 times 'c', since 28 % 26
    // is 2. The searches and sorts in vectorStep count on such duplicates.
    int length = in.ConsumeIntegralInRange(0, 40);
    return std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26));
}

// An index near the valid range, out-of-range values included.
int pickIndex(FuzzedDataProvider& in, std::size_t size) {
    // For 3 elements this yields -2 to 5. The value equal to the size is valid for an insert but
    // not for a remove or a read, so each caller tests its own range.
    return in.ConsumeIntegralInRange(-2, static_cast<int>(size) + 2);
}

// The sizes are compared first, and a mismatch aborts. The loop can therefore index the model with
// positions taken from v without running past its end.
void checkSame(const Vector<std::string>& v, const std::vector<std::string>& model) {
    FUZZ_CHECK(v.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(v.isEmpty() == model.empty());
    FUZZ_CHECK(CollectionInspector::capacity(v) >= v.size());
    for (int i = 0; i < v.size(); i++)
        FUZZ_CHECK(v.get(i) == model[static_cast<std::size_t>(i)]);
}

// The text a collection of the model's elements prints, each as an element is written.
template <typename Range>
std::string textOfModel(const Range& model) {
    // Serves the vector's strings as well as a single grid row of characters. No elements give
    // "{}", and the separator goes in front of every element but the first.
    std::ostringstream out;
    out << '{';
    bool first = true;
    for (const auto& element : model) {
        if (!first) out << ", ";
        first = false;
        nuvik::collections::writeElement(out, element);
    }
    out << '}';
    return out.str();
}

// Reads v in each way a caller can: forward iterators, reverse iterators, offsets from the end,
// its text and the FOR_EACH macro. It changes nothing, so it may run at any point between steps.
void checkWalks(const Vector<std::string>& v, const std::vector<std::string>& model) {
    std::vector<std::string> walked;
    for (auto it = v.begin(); !(it == v.end()); ++it)
        walked.push_back(*it);
    FUZZ_CHECK(walked == model);
    // Backwards, and by random access from the end.
    std::vector<std::string> backwards(std::make_reverse_iterator(v.end()),
                                       std::make_reverse_iterator(v.begin()));
    // The elements were collected last to first, so reading that copy from its own back must
    // restore the order of the model.
    FUZZ_CHECK(std::equal(backwards.rbegin(), backwards.rend(), model.begin(), model.end()));
    // The offsets are negative: with 3 elements, i = 0 reads end()[-3], the first element, and i =
    // 2 reads end()[-1], the last.
    for (int i = 0; i < v.size(); i++)
        FUZZ_CHECK(v.end()[i - v.size()] == model[static_cast<std::size_t>(i)]);
    FUZZ_CHECK(v.toString() == textOfModel(model));
    std::vector<std::string> looped;
    FOR_EACH(std::string s, v) {
        looped.push_back(s);
    }
    FUZZ_CHECK(looped == model);
}

// Applies one randomly chosen operation to v and the same one to the model. Each case must leave
// both with equal contents, because the caller runs checkSame right after. Values are drawn into a
// local before use so that both sides receive the same string.
void vectorStep(FuzzedDataProvider& in, Vector<std::string>& v, std::vector<std::string>& model) {
    bool inRange;
    int index;
    switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0:
        case 1: {
            std::string value = makeValue(in);
            if (in.ConsumeBool())
                v.add(value);
            else
                v.push_back(value);
            model.push_back(value);
            break;
        }
        case 2: {
            index = pickIndex(in, model.size());
            std::string value = makeValue(in);
            // An index equal to the size is accepted here and appends, unlike in the remove, read
            // and set cases.
            if (index >= 0 && index <= static_cast<int>(model.size())) {
                v.insert(index, value);
                model.insert(model.begin() + index, value);
            } else {
                FUZZ_EXPECT_ERROR(v.insert(index, value), "insert: index out of range");
            }
            break;
        }
        case 3:
            index = pickIndex(in, model.size());
            inRange = index >= 0 && index < static_cast<int>(model.size());
            if (inRange) {
                v.remove(index);
                model.erase(model.begin() + index);
            } else {
                FUZZ_EXPECT_ERROR(v.remove(index), "remove: index out of range");
            }
            break;
        case 4:
            index = pickIndex(in, model.size());
            inRange = index >= 0 && index < static_cast<int>(model.size());
            if (inRange) {
                std::string value = makeValue(in);
                v[index] = value;
                model[static_cast<std::size_t>(index)] = value;
            } else {
                // Both forms of access must reject the index, each with its own message, so a
                // change to either text in the library has to be repeated here.
                FUZZ_EXPECT_ERROR(v[index], "Selection index out of range");
                FUZZ_EXPECT_ERROR(v.get(index), "get: index out of range");
            }
            break;
        case 5:
            v.clear();
            model.clear();
            // Clearing must bring the slot count back to 100, however far the vector had grown,
            // and not merely empty it.
            FUZZ_CHECK(CollectionInspector::capacity(v) == 100);
            break;
        case 6: {
            // A copy is independent of its source in both directions.
            Vector<std::string> copy(v);
            // A copy gets 100 slots beyond the elements it takes over: copying 3 elements must
            // give a capacity of 103.
            FUZZ_CHECK(CollectionInspector::capacity(copy) == v.size() + 100);
            copy.add("only in the copy");
            checkSame(v, model);
            if (!v.isEmpty()) v[0] = makeValue(in);
            // The new value is taken back from v, because a second call to makeValue would consume
            // more input and could yield a different string.
            if (!model.empty()) model[0] = v[0];
            break;
        }
        case 7: {
            Vector<std::string> other;
            // The target already holds an element, so the assignment has to discard old contents
            // and not just fill an empty vector.
            other.add("replaced");
            other = v;
            checkSame(other, model);
            Vector<std::string>& alias = v;
            v = alias;  // self-assignment keeps everything
            break;
        }
        case 8:
            checkWalks(v, model);
            break;
        case 9: {
            // Zero is a valid count and gives an empty vector. Only -1 takes the error branch.
            int n = in.ConsumeIntegralInRange(-1, 12);
            std::string value = makeValue(in);
            if (n < 0) {
                FUZZ_EXPECT_ERROR((Vector<std::string>(n, value)),
                                  "Vector: Attempt to create a vector of negative size (" +
                                      std::to_string(n) + ")");
            } else {
                v = Vector<std::string>(n, value);
                model.assign(static_cast<std::size_t>(n), value);
            }
            break;
        }
        case 10:
            index = pickIndex(in, model.size());
            if (index >= 0 && index < static_cast<int>(model.size())) {
                std::string value = makeValue(in);
                v.set(index, value);
                model[static_cast<std::size_t>(index)] = value;
            } else {
                FUZZ_EXPECT_ERROR(v.set(index, "x"), "set: index out of range");
            }
            break;
        case 11: {
            std::string value = makeValue(in);
            auto found = std::find(model.begin(), model.end(), value);
            int expected = found == model.end() ? -1 : static_cast<int>(found - model.begin());
            FUZZ_CHECK(v.indexOf(value) == expected);
            FUZZ_CHECK(v.contains(value) == (expected >= 0));
            // A missing value must leave std::find at end(), so both differences equal the size,
            // whereas indexOf reports -1 for the same case.
            FUZZ_CHECK((std::find(v.begin(), v.end(), value) - v.begin()) ==
                       (found - model.begin()));
            break;
        }
        case 12:
            // Lengths repeat, so equal elements are common and the order among them matters.
            if (in.ConsumeBool())
                v.sort();
            else
                std::sort(v.begin(), v.end());
            std::sort(model.begin(), model.end());
            break;
        case 13: {
            // A range of the vector reversed or rotated through its iterators.
            int first = in.ConsumeIntegralInRange(0, static_cast<int>(model.size()));
            // Drawing the end from first upwards keeps the range in order. It may be empty, which
            // std::reverse accepts.
            int last = in.ConsumeIntegralInRange(first, static_cast<int>(model.size()));
            if (in.ConsumeBool()) {
                std::reverse(v.begin() + first, v.begin() + last);
                std::reverse(model.begin() + first, model.begin() + last);
            } else if (first < last) {
                // Moves the first element of the range to its end: a, b, c, d with first 1 and
                // last 4 becomes a, c, d, b. The range must not be empty, or first + 1 would lie
                // beyond last.
                std::rotate(v.begin() + first, v.begin() + first + 1, v.begin() + last);
                std::rotate(model.begin() + first, model.begin() + first + 1, model.begin() + last);
            }
            break;
        }
        case 14: {
            // Equal to a copy, unequal once the copy differs in one place or in length.
            Vector<std::string> copy(v);
            FUZZ_CHECK(copy == v && !(copy != v));
            if (!copy.isEmpty() && in.ConsumeBool()) {
                int at = in.ConsumeIntegralInRange(0, copy.size() - 1);
                // The added character makes the string longer, so it differs from the original
                // whatever the element held.
                std::string changed = copy[at] + "!";
                copy.set(at, changed);
            } else {
                copy.add("");
            }
            FUZZ_CHECK(copy != v && !(copy == v));
            break;
        }
        case 15: {
            // Built from a list, and appended to through a back_inserter.
            std::string a = makeValue(in);
            std::string b = makeValue(in);
            Vector<std::string> listed = {a, b};
            // The source is a separate vector, so growing v during the copy cannot disturb the
            // iterators being read.
            std::copy(listed.begin(), listed.end(), std::back_inserter(v));
            model.push_back(a);
            model.push_back(b);
            break;
        }
    }
}

// Range-for walks the cells row by row, and the text shows them row by row.
void checkGridWalk(const Grid<char>& g, const std::vector<std::vector<char>>& model) {
    std::vector<char> cells;
    std::string text = "{";
    for (const auto& row : model) {
        cells.insert(cells.end(), row.begin(), row.end());
        // The opening brace already counts as one character, so a size above 1 means that a row
        // has been written. Two rows without columns give "{{}, {}}".
        text += (text.size() > 1 ? ", " : "") + textOfModel(row);
    }
    text += "}";
    FUZZ_CHECK(std::equal(g.begin(), g.end(), cells.begin(), cells.end()));
    FUZZ_CHECK(g.toString() == text);
}

void gridStep(FuzzedDataProvider& in, Grid<char>& g, std::vector<std::vector<char>>& model) {
    int rows = static_cast<int>(model.size());
    // A model without rows cannot tell its width, as after a resize to 0 by 5, so the grid itself
    // is asked.
    int cols = rows == 0 ? g.numCols() : static_cast<int>(model[0].size());
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            int newRows = in.ConsumeIntegralInRange(-1, 12);
            int newCols = in.ConsumeIntegralInRange(-1, 12);
            if (newRows < 0 || newCols < 0) {
                FUZZ_EXPECT_ERROR(g.resize(newRows, newCols),
                                  "Attempt to resize grid to invalid size (" +
                                      std::to_string(newRows) + ", " + std::to_string(newCols) +
                                      ")");
            } else {
                g.resize(newRows, newCols);
                // The model starts over with zero characters, so a resize must not carry any old
                // cell over.
                model.assign(static_cast<std::size_t>(newRows),
                             std::vector<char>(static_cast<std::size_t>(newCols), '\0'));
            }
            break;
        }
        case 1: {
            int row = in.ConsumeIntegralInRange(-1, rows);
            // Reaches one step outside the grid on either side, so the first invalid row and
            // column are tried as well as the valid ones.
            int col = in.ConsumeIntegralInRange(-1, cols);
            char value = in.ConsumeIntegral<char>();
            bool inside = row >= 0 && row < rows && col >= 0 && col < cols;
            FUZZ_CHECK(g.inBounds(row, col) == inside);
            if (inside) {
                g[row][col] = value;
                model[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = value;
            } else {
                FUZZ_EXPECT_ERROR(g[row][col], "Grid index values out of range");
                FUZZ_EXPECT_ERROR(g.get(row, col), "get: Grid indices out of bounds");
            }
            break;
        }
        case 2: {
            Grid<char> copy;
            copy = g;
            Grid<char>& alias = g;
            g = alias;
            FUZZ_CHECK(copy.numRows() == g.numRows() && copy.numCols() == g.numCols());
            // If the copy shared its cells with g, this write would show up as a mismatch in a
            // later checkGridWalk.
            if (copy.numRows() > 0 && copy.numCols() > 0) copy[0][0] = 'X';
            break;
        }
        case 3:
            for (int r = 0; r < rows; r++)
                for (int c = 0; c < cols; c++)
                    FUZZ_CHECK(g.get(r, c) ==
                               model[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            checkGridWalk(g, model);
            break;
        case 4: {
            int row = in.ConsumeIntegralInRange(-1, rows);
            int col = in.ConsumeIntegralInRange(-1, cols);
            char value = in.ConsumeIntegral<char>();
            if (row >= 0 && row < rows && col >= 0 && col < cols) {
                g.set(row, col, value);
                model[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = value;
            } else {
                FUZZ_EXPECT_ERROR(g.set(row, col, value), "set: Grid indices out of bounds");
            }
            break;
        }
        case 5: {
            char value = in.ConsumeIntegral<char>();
            g.fill(value);
            for (auto& row : model)
                std::fill(row.begin(), row.end(), value);
            break;
        }
        case 6: {
            int newRows = in.ConsumeIntegralInRange(0, 12);
            int newCols = in.ConsumeIntegralInRange(0, 12);
            char value = in.ConsumeIntegral<char>();
            g = Grid<char>(newRows, newCols, value);
            model.assign(static_cast<std::size_t>(newRows),
                         std::vector<char>(static_cast<std::size_t>(newCols), value));
            break;
        }
        case 7: {
            // Equal to a copy until one cell of the copy changes.
            Grid<char> copy(g);
            FUZZ_CHECK(copy == g);
            if (rows > 0 && cols > 0) {
                // The sum is computed as an int and then narrowed, so the cell changes even when
                // it held the largest char.
                copy.set(rows - 1, cols - 1, static_cast<char>(copy.get(rows - 1, cols - 1) + 1));
                FUZZ_CHECK(copy != g);
            }
            break;
        }
    }
    // Only the row count is compared after every step. The cells are compared when case 3 comes up
    // and once more at the end of the input.
    FUZZ_CHECK(g.numRows() == static_cast<int>(model.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Has to come before the first step: the steps provoke errors on purpose, and these must
    // arrive as exceptions for FUZZ_EXPECT_ERROR to compare their messages.
    fuzz::catchErrors();
    FuzzedDataProvider in(data, size);
    Vector<std::string> v;
    std::vector<std::string> model;
    Grid<char> g;
    std::vector<std::vector<char>> gridModel;
    // Bounded so that one input stays fast and the step checks stay quadratic at worst.
    for (int step = 0; step < 2000 && in.remaining_bytes() > 0; step++) {
        if (in.ConsumeBool()) {
            vectorStep(in, v, model);
            checkSame(v, model);
        } else {
            gridStep(in, g, gridModel);
        }
    }
    // The input may never have picked the walking cases, so the final state of both collections is
    // walked here in any event.
    checkWalks(v, model);
    checkGridWalk(g, gridModel);
    return 0;
}
