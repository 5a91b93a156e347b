# grading-common: what nuvik-grade-drawing and nuvik-grade-output share,
# sourced by both: the run of a program headless in a folder of its own, with
# a time limit and a cap on what is kept of its output, and the reason a run
# did not end cleanly. Installed beside them in share/nuvik/.

# How much of each output stream is kept.
GRADE_CAP=$((1024 * 1024))

# Prints a line of a program's output for a verdict: quoted, cut when long.
grade_quote() {
    local line=$1
    ((${#line} > 200)) && line="${line:0:200}..."
    printf '"%s"' "$line"
}

# The last line the stream kept in FILE ended with (its unfinished line too),
# or nothing; without NUL bytes, which bash would warn of as it takes the
# line. Past the cap, the stream's end is in FILE.cut.
grade_last_line() {
    local kept=$1
    [[ -s "$1.cut" ]] && kept="$1.cut"
    [[ -s "$kept" ]] || return 0
    tail -n 1 "$kept" | tr -d '\0'
}

# Makes the folder the program runs in, $GRADE_WORK: private to this run,
# beside the program, with the program's own folder's files in it: its data
# files copied, so that what a run writes into one (a table of scores, a log)
# changes neither the original nor another run's copy; its folders (images/,
# Sounds/) and programs linked. Removed at exit unless kept.
grade_prepare() {
    local program=$1 entry
    GRADE_FOLDER=$(dirname "$program")
    GRADE_WORK=$(mktemp -d "$program.grading.XXXXXX") || {
        echo "NOT GRADED: cannot make a folder beside $program"
        exit 2
    }
    trap 'rm -rf "$GRADE_WORK"' EXIT
    for entry in "$GRADE_FOLDER"/* "$GRADE_FOLDER"/.[!.]*; do
        [[ -e "$entry" && "$entry" != "$program.grading"* ]] || continue
        if [[ -f "$entry" && ! -x "$entry" ]]; then
            cp -p -- "$entry" "$GRADE_WORK/"
        else
            ln -s "$entry" "$GRADE_WORK/${entry##*/}"
        fi
    done
    mkfifo "$GRADE_WORK/.out.fifo" "$GRADE_WORK/.err.fifo"
}

# Keeps at most GRADE_CAP bytes of its input in FILE and reads the rest away,
# so that the program is neither stopped nor slowed by the cap; FILE.cut
# marks that bytes were left out, and holds the input's last 4 KB.
grade_capped() {
    head -c $((GRADE_CAP + 1)) >"$1"
    if (($(stat -c %s "$1") > GRADE_CAP)); then
        truncate -s "$GRADE_CAP" "$1"
        : >"$1.cut"
        tail -c 4096 >"$1.cut"
    fi
}

# grade_run PROGRAM INPUT LIMIT [VAR=VALUE...]: runs PROGRAM headless in
# $GRADE_WORK with INPUT as its standard input and the settings given, for at
# most LIMIT seconds. Leaves its output in $GRADE_WORK/.out and .err and its
# status in $GRADE_STATUS.
grade_run() {
    local program=$1 input=$2 limit=$3
    shift 3
    local out="$GRADE_WORK/.out" err="$GRADE_WORK/.err"
    rm -f "$out.cut" "$err.cut"
    grade_capped "$out" <"$GRADE_WORK/.out.fifo" &
    local out_reader=$!
    grade_capped "$err" <"$GRADE_WORK/.err.fifo" &
    local err_reader=$!
    GRADE_STATUS=0
    # timeout runs the program in a process group of its own, whose id is
    # its process id, the one the exec below keeps. The braces' 2>/dev/null
    # keeps bash's own "Segmentation fault" line about a crashed program out
    # of the grader's output.
    local run
    {
        (cd "$GRADE_WORK" &&
            exec env -u DISPLAY -u WAYLAND_DISPLAY NUVIK_HEADLESS=1 NUVIK_PAUSE_SCALE=0 \
                NUVIK_SEED="${NUVIK_SEED:-1}" "$@" \
                timeout -k 2 "$limit" "$program" <"$input" >"$GRADE_WORK/.out.fifo" \
                2>"$GRADE_WORK/.err.fifo") &
        run=$!
        wait "$run" || GRADE_STATUS=$?
    } 2>/dev/null
    # What the program left running (a child in the background) would hold
    # the output open, and the grader waiting, for as long as it lives: the
    # run is over, so it ends too.
    ((run > 1)) && kill -KILL -- "-$run" 2>/dev/null
    wait "$out_reader" "$err_reader"
}

# The reason the run did not end cleanly, in $GRADE_ENDING ("did not end
# within 3 s (its last line: ...)", "crashed: ...", "ended with an error:
# ...", "ended with status 3"), empty after a clean end. LIMIT is the time
# limit in seconds.
grade_ending() {
    local limit=$1 err="$GRADE_WORK/.err"
    GRADE_ENDING=
    case "$GRADE_STATUS" in
    0) ;;
    124 | 137)
        GRADE_ENDING="did not end within $limit s"
        local last
        last=$(grade_last_line "$GRADE_WORK/.out")
        if [[ -n "$last" ]]; then
            GRADE_ENDING+=" (its last line: $(grade_quote "$last"))"
        else
            GRADE_ENDING+=" (it printed nothing)"
        fi
        ;;
    *)
        # The report's first line, and where it happened: its innermost frame.
        local report frame
        report=$(grep -m 1 '^Error: ' "$err")
        frame=$(grep -m 1 -E '^  .+ at .+:[0-9]+$' "$err")
        if [[ "$report" == "Error: the program crashed: "* ]]; then
            GRADE_ENDING="crashed: ${report#Error: the program crashed: }"
        elif ((GRADE_STATUS > 128)); then
            GRADE_ENDING="was ended by signal $((GRADE_STATUS - 128)) ($(kill -l "$GRADE_STATUS" 2>/dev/null || echo '?'))"
        elif [[ -n "$report" ]]; then
            GRADE_ENDING="ended with an error: ${report#Error: }"
        else
            GRADE_ENDING="ended with status $GRADE_STATUS"
        fi
        [[ -n "$frame" && -n "$report" ]] && GRADE_ENDING+=", in ${frame#  }"
        ;;
    esac
}

# A note on the output streams that were cut at the cap, or nothing.
grade_cut_note() {
    local cut=()
    [[ -e "$GRADE_WORK/.out.cut" ]] && cut+=("standard output")
    [[ -e "$GRADE_WORK/.err.cut" ]] && cut+=("standard error")
    ((${#cut[@]} == 0)) && return 0
    local streams="${cut[0]}"
    ((${#cut[@]} == 2)) && streams+=" and ${cut[1]}"
    printf ' (%s cut at 1 MB)' "$streams"
}

# Ends the grading unless KEEP may take this run: a folder that is not there
# yet, an empty one, or one an earlier run kept (its output.txt and
# errors.txt); any other is the user's own, which the run must not replace.
grade_check_keep() {
    local keep=$1
    [[ -e "$keep" || -L "$keep" ]] || return 0
    if [[ -d "$keep" && ! -L "$keep" ]]; then
        [[ -z "$(ls -A "$keep")" ]] && return 0
        [[ -f "$keep/output.txt" && -f "$keep/errors.txt" ]] && return 0
    fi
    echo "NOT GRADED: $keep is not a run's folder (it holds other files), and the run would replace it; give -k a new folder"
    exit 2
}

# Keeps what the run left in the folder KEEP, in place of an earlier run's:
# output.txt, errors.txt and the pictures.
grade_keep() {
    local keep=$1
    mv "$GRADE_WORK/.out" "$GRADE_WORK/output.txt"
    mv "$GRADE_WORK/.err" "$GRADE_WORK/errors.txt"
    find "$GRADE_WORK" -mindepth 1 -maxdepth 1 \( -type l -o -type p -o -name '.*.cut' \) -delete
    local attempt
    for attempt in 1 2; do
        rm -rf "$keep"
        mv -T "$GRADE_WORK" "$keep" 2>/dev/null && break
    done
}

# Reads the options both graders take into GRADE_LIMIT, GRADE_SCRIPT and
# GRADE_KEEP; leaves the other arguments in GRADE_ARGS. USAGE is printed for
# -h and for an option it does not know.
grade_options() {
    local usage=$1
    shift
    GRADE_LIMIT=${TIME_LIMIT:-30}
    GRADE_SCRIPT=
    GRADE_KEEP=
    GRADE_ARGS=()
    while (($# > 0)); do
        case "$1" in
        -t | --time-limit) GRADE_LIMIT=${2-}; shift 2 || break ;;
        -s | --script) GRADE_SCRIPT=${2-}; shift 2 || break ;;
        -k | --keep) GRADE_KEEP=${2-}; shift 2 || break ;;
        -h | --help) echo "$usage"; exit 0 ;;
        --) shift; GRADE_ARGS+=("$@"); break ;;
        -?*) echo "$usage" >&2; exit 2 ;;
        *) GRADE_ARGS+=("$1"); shift ;;
        esac
    done
    if ! [[ "$GRADE_LIMIT" =~ ^[0-9]+(\.[0-9]+)?$ ]] || [[ "$GRADE_LIMIT" =~ ^0+(\.0*)?$ ]]; then
        echo "NOT GRADED: the time limit must be a number of seconds above 0 (it is \"$GRADE_LIMIT\")"
        exit 2
    fi
    if [[ -n "$GRADE_SCRIPT" ]]; then
        [[ -f "$GRADE_SCRIPT" ]] || { echo "NOT GRADED: no input script $GRADE_SCRIPT"; exit 2; }
        GRADE_SCRIPT=$(realpath "$GRADE_SCRIPT")
    fi
}
