#!/usr/bin/env python3
"""make-puzzle: writes Zintu puzzle files, seeded so that every file can be made again.

Kinds:
  walk   a walk that spells the target text, hidden among decoys on a ROWS x COLS board;
         --unsolvable removes every "L", so that no walk can reach the end of the text
  row    one row holding the target text (or its first --cut characters), start in
         column 0; --reversed puts the text backwards with the start in the last column
  field  rings around the centre that spell the text without its "L": unsolvable, and
         the search explores a great many (cell, position) pairs before it gives up

The file goes to standard output, or to --output.
"""

import argparse
import random
import sys

TARGET = " " + " ".join(
    ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"]
    + ["X" + r for r in ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"]]
    + ["XX"] + ["XX" + r for r in ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"]]
    + ["XXX"] + ["XXX" + r for r in ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"]]
    + ["XL"]) + " "
assert len(TARGET) == 183

# North, east, south, west: the order in which the solver tries neighbours.
STEPS = [(-1, 0), (0, 1), (1, 0), (0, -1)]


def hidden_walk(rng, rows, cols):
    """Places TARGET along a random walk; returns (cells dict, start). A walk prefers
    fresh cells and may cross itself only where the characters agree."""
    if rows * cols == 0:
        sys.exit("make-puzzle: the board needs at least one cell")
    for _attempt in range(3000):
        start = (rng.randrange(rows), rng.randrange(cols))
        cells = {start: TARGET[0]}
        path = [start]
        choices = [None]
        budget = 3000
        while len(path) < len(TARGET) and budget > 0:
            budget -= 1
            i = len(path)
            if choices[-1] is None:
                r, c = path[-1]
                fresh, reused = [], []
                for dr, dc in STEPS:
                    nxt = (r + dr, c + dc)
                    if not (0 <= nxt[0] < rows and 0 <= nxt[1] < cols):
                        continue
                    if nxt not in cells:
                        fresh.append(nxt)
                    elif cells[nxt] == TARGET[i]:
                        reused.append(nxt)
                rng.shuffle(fresh)
                rng.shuffle(reused)
                choices[-1] = fresh + reused
            if not choices[-1]:
                # Dead end: step back and undo the cell if this walk placed it.
                choices.pop()
                gone = path.pop()
                if gone not in path:
                    del cells[gone]
                if not path:
                    break
                continue
            nxt = choices[-1].pop(0)
            cells[nxt] = TARGET[i]
            path.append(nxt)
            choices.append(None)
        if len(path) == len(TARGET):
            return cells, start
    sys.exit("make-puzzle: no walk fits on a board of this size; try another seed")


def decoy_for(rng, pos, target_at):
    """A character for a cell off the walk: often the one the search wants next from a
    walk neighbour, so that the search steps in and has to back out."""
    r, c = pos
    wanted = []
    for dr, dc in STEPS:
        nb = (r + dr, c + dc)
        for i in target_at.get(nb, []):
            if i + 1 < len(TARGET):
                wanted.append(TARGET[i + 1])
    if wanted and rng.random() < 0.75:
        return rng.choice(wanted)
    return rng.choice(" IIIVXXL.")


def make_walk(rng, rows, cols, unsolvable):
    cells, start = hidden_walk(rng, rows, cols)
    # The text positions a walk cell could serve, judged by its character alone.
    target_at = {}
    for pos, ch in cells.items():
        target_at[pos] = [i for i, t in enumerate(TARGET) if t == ch]
    board = [[cells.get((r, c)) for c in range(cols)] for r in range(rows)]
    for r in range(rows):
        for c in range(cols):
            if board[r][c] is None:
                board[r][c] = decoy_for(rng, (r, c), target_at)
    if unsolvable:
        board = [["X" if ch == "L" else ch for ch in line] for line in board]
    return ["".join(line) for line in board], start


def make_row(text_length, reversed_row):
    line = TARGET[:text_length].ljust(len(TARGET), ".")
    if reversed_row:
        return [line[::-1]], (0, len(TARGET) - 1)
    return [line], (0, 0)


def make_field(rows, cols):
    """Rings around the centre spell the target text outward, its "L" left out, so the
    search can step out and back on every ring and gives up only after a great many
    (cell, position) pairs."""
    text = TARGET[:TARGET.index("L")]
    start_row, start_col = rows // 2, cols // 2
    lines = ["".join(text[(abs(r - start_row) + abs(c - start_col)) % len(text)]
                     for c in range(cols)) for r in range(rows)]
    return lines, (start_row, start_col)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["walk", "row", "field"])
    parser.add_argument("--rows", type=int, default=16)
    parser.add_argument("--cols", type=int, default=16)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--unsolvable", action="store_true")
    parser.add_argument("--reversed", action="store_true")
    parser.add_argument("--cut", type=int, default=len(TARGET))
    parser.add_argument("--output")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    if args.kind == "walk":
        lines, start = make_walk(rng, args.rows, args.cols, args.unsolvable)
    elif args.kind == "row":
        lines, start = make_row(args.cut, args.reversed)
    else:
        lines, start = make_field(args.rows, args.cols)

    recipe = "%s --seed %d" % (args.kind, args.seed)
    if args.kind != "row":
        recipe += " --rows %d --cols %d" % (args.rows, args.cols)
    for flag in ["unsolvable", "reversed"]:
        if getattr(args, flag):
            recipe += " --" + flag
    if args.cut != len(TARGET):
        recipe += " --cut %d" % args.cut
    text = "%d %d   columns, rows (make-puzzle.py %s)\n" % (len(lines[0]), len(lines), recipe)
    text += "%d %d   start row, column\n" % start
    text += "".join(line + "\n" for line in lines)
    if args.output:
        with open(args.output, "w", newline="\n") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
