#!/usr/bin/env python3
"""web-test: the web build's pages in headless Chromium, against the desktop.

Usage: web-test.py SOURCE_DIR WEB_BUILD_DIR DESKTOP_BUILD_DIR

- The puzzle page, given ?NUVIK_PAUSE_SCALE=0, shows the board the desktop
  draws (its letters' ink within INK_BOUND), a click runs the search to the solution line
  in #nuvik-console, and Return after the closing line ends the run with 0.
- Seeded random shape sequences drawn in the page match the desktop's
  pixels exactly; lines of text ink within INK_BOUND of the desktop's pixels
  and measure within WIDTH_BOUND of its widths.
- The template's web build (WEB_BUILD_DIR/template) runs its program.
- A line typed into the console while the program reads reaches std::cin,
  one typed before is dropped; timer ticks, keys and clicks reach the event
  queue; playNamedSound waits for its sound, startNamedSound does not; a
  saved picture is offered for download and reads back as drawn.
- An uncaught error and a trap are reported in the console, with the
  functions the browser names.
Prints one line per check; exit status 0 when all pass.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, Failure, PageServer, TIME_FACTOR  # noqa: E402

TARGET = (" I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII XIX XX"
          " XXI XXII XXIII XXIV XXV XXVI XXVII XXVIII XXIX XXX XXXI XXXII XXXIII XXXIV"
          " XXXV XXXVI XXXVII XXXVIII XXXIX XL ")
SEEDS = [1, 2, 3, 4, 5, 17, 99, 2024]
# Text is drawn by stb_truetype in the page and by Qt on the desktop, where
# fontconfig may give Courier, Times and Helvetica to other files (the URW
# fonts, where installed) than the page's Liberation: its ink may differ by
# this share, its widths by WIDTH_BOUND.
INK_BOUND = 0.30
WIDTH_BOUND = 0.05
WHITE, BLACK = b"\xff\xff\xff", b"\x00\x00\x00"

CONSOLE = "document.getElementById('nuvik-console').textContent"


def read_ppm(path):
    """Width, height and RGB bytes of a binary PPM (P6, 8 bits)."""
    with open(path, "rb") as file:
        data = file.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"{path} is not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:position + 1 + width * height * 3]


def pixels(picture):
    return [picture[2][i:i + 3] for i in range(0, len(picture[2]), 3)]


def same_size(expected, actual):
    if expected[:2] != actual[:2]:
        raise Failure(f"the page's canvas is {actual[0]}x{actual[1]},"
                      f" the desktop's window {expected[0]}x{expected[1]}")


def differing(expected, actual):
    """How many pixels differ."""
    same_size(expected, actual)
    return sum(1 for e, a in zip(pixels(expected), pixels(actual)) if e != a)


def compare_text(expected, actual, what, text_colour):
    """Every pixel not of the text's colour (frames, background) the same, the
    text's ink within INK_BOUND; returns the ink's relative difference."""
    same_size(expected, actual)
    expected_ink = actual_ink = 0
    for e, a in zip(pixels(expected), pixels(actual)):
        expected_ink += e == text_colour
        actual_ink += a == text_colour
        text_or_white = (text_colour, WHITE)
        if e != a and (e not in text_or_white or a not in text_or_white):
            raise Failure(f"{what}: pixels other than its text differ from the desktop's")
    change = abs(actual_ink - expected_ink) / max(expected_ink, 1)
    if change > INK_BOUND:
        raise Failure(f"{what}: its text inks {actual_ink} pixels, the desktop's {expected_ink}")
    return change

def first_difference(expected, actual):
    width, _, epx = expected
    apx = actual[2]
    for i in range(0, len(epx), 3):
        if epx[i:i + 3] != apx[i:i + 3]:
            return (i // 3 % width, i // 3 // width, epx[i:i + 3].hex(), apx[i:i + 3].hex())
    return None


def run_desktop(program, folder, seed=None):
    """Runs a desktop test program headless in `folder`, where it saves its pictures."""
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(NUVIK_HEADLESS="1", NUVIK_PAUSE_SCALE="0", QT_QPA_PLATFORM="offscreen")
    if seed is not None:
        environment["NUVIK_SEED"] = str(seed)
    result = subprocess.run([program], cwd=folder, env=environment,
                            capture_output=True, text=True, timeout=60 * TIME_FACTOR)
    if result.returncode != 0:
        raise Failure(f"{program} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def open_page(browser, url):
    # The page before answers until the new one replaces it: it is marked.
    browser.evaluate("window.nuvikPageBefore = true")
    browser.open(url)
    browser.wait_for("window.nuvikPageBefore === undefined && typeof Module !== 'undefined' &&"
                     " Module.nuvik !== undefined", 20, f"the page {url}")


def check_puzzle(browser, server, desktop, folder):
    shutil.copy(os.path.join(desktop, "tests/web/zintu-puzzle.txt"), folder)
    run_desktop(os.path.join(desktop, "tests/web/web-board"), folder)
    board = read_ppm(os.path.join(folder, "board.ppm"))
    open_page(browser, server.url + "zintu-puzzle/zintu-puzzle.html?NUVIK_PAUSE_SCALE=0")
    browser.wait_for(f"{CONSOLE}.includes('Click the mouse anywhere to begin!')", 30, "the prompt")
    # The board reaches the canvas at the flush of the wait for the click.
    until = time.monotonic() + 20 * TIME_FACTOR
    while True:
        try:
            ink_change = compare_text(board, browser.canvas_pixels(), "the board", BLACK)
            break
        except Failure:
            if time.monotonic() > until:
                raise
            time.sleep(0.05)
    left, top, width, height = browser.evaluate(
        "(() => { const r = document.getElementById('nuvik-window').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    browser.click(left + width / 2, top + height / 2)
    try:
        browser.wait_for(f"{CONSOLE}.includes('[Program finished -- Hit RETURN to exit]')", 120,
                         "the search and the replay")
    except Failure as failure:
        raise Failure(f"{failure}; the console shows {browser.evaluate(CONSOLE)!r}") from None
    text = browser.evaluate(CONSOLE)
    if "A solution was found.  Watch!\n\n" + TARGET + "\n" not in text:
        raise Failure(f"the console does not show the solution: {text!r}")
    browser.evaluate("document.getElementById('nuvik-console').focus()")
    browser.type_text("\n")
    status = browser.wait_for("Module.nuvik.page.exitStatus !== null &&"
                              " String(Module.nuvik.page.exitStatus)", 10, "the end of the run")
    if status != "0":
        raise Failure(f"Return after the closing line ended the run with {status}")
    print(f"ok: the puzzle page's board has the desktop's pixels but in its letters, whose ink"
          f" differs by {ink_change:.0%}, and the click shows the solution")


def check_drawings(browser, server, desktop, folder):
    program = os.path.join(desktop, "tests/web/web-drawing")
    worst_ink = worst_width = 0.0
    for seed in SEEDS:
        desktop_output = run_desktop(program, folder, seed)
        open_page(browser, server.url +
                  f"tests/web/web-drawing.html?NUVIK_SEED={seed}&NUVIK_PAUSE_SCALE=0")
        browser.wait_for(f"{CONSOLE}.includes('shapes drawn')", 30, f"the shapes of seed {seed}")
        shapes = read_ppm(os.path.join(folder, "shapes.ppm"))
        page = browser.canvas_pixels()
        differ = differing(shapes, page)
        if differ:
            x, y, expected, actual = first_difference(shapes, page)
            raise Failure(f"seed {seed}: {differ} shape pixels differ from the desktop's, the"
                          f" first at ({x}, {y}): {actual} where the desktop has {expected}")
        if seed != SEEDS[0]:
            continue  # the text is the same for every seed
        browser.click(*browser.evaluate(
            "(() => { const r = document.getElementById('nuvik-window').getBoundingClientRect();"
            " return [r.left + 5, r.top + 5]; })()"))
        browser.wait_for(f"{CONSOLE}.includes('text drawn')", 30, "the text")
        worst_ink = compare_text(read_ppm(os.path.join(folder, "text.ppm")),
                                 browser.canvas_pixels(), "the text", BLACK)
        worst_width = compare_widths(desktop_output, browser.evaluate(CONSOLE))
    print(f"ok: {len(SEEDS)} seeded shape sequences match the desktop pixel for pixel; text"
          f" inks within {worst_ink:.0%} of the desktop's pixels, its widths within"
          f" {worst_width:.1%}")


def compare_widths(desktop_text, page_text):
    """The "width FONT: N" lines of both runs, within WIDTH_BOUND; the worst share."""
    def widths(text):
        return dict(line[len("width "):].rsplit(": ", 1) for line in text.splitlines()
                    if line.startswith("width "))
    desktop, page = widths(desktop_text), widths(page_text)
    if not desktop or desktop.keys() != page.keys():
        raise Failure(f"the widths were not reported alike: {desktop} and {page}")
    worst = 0.0
    for font, width in desktop.items():
        change = abs(float(page[font]) - float(width)) / float(width)
        if change > WIDTH_BOUND:
            raise Failure(f"{font}: the page measures {page[font]}, the desktop {width}")
        worst = max(worst, change)
    return worst


def check_template(browser, server):
    open_page(browser, server.url + "template/hello.html")
    browser.wait_for(f"{CONSOLE}.includes('Hello from Nuvik!')", 30, "the template's greeting")
    browser.wait_for("Module.nuvik.page.framesShown > 0", 10, "the template's window")
    _, _, rgb = browser.canvas_pixels()
    if b"\x00\x00\xff" not in rgb:
        raise Failure("the template's window shows no blue circle")
    left, top = browser.evaluate(
        "(() => { const r = document.getElementById('nuvik-window').getBoundingClientRect();"
        " return [r.left, r.top]; })()")
    browser.click(left + 10, top + 10)
    browser.wait_for(f"{CONSOLE}.includes('Goodbye.')", 30, "the template's end after a click")
    print("ok: the template's web build of a learner's program runs in the page")


def canvas_point(browser, dx, dy):
    """The page's coordinates of the window's pixel (dx, dy)."""
    left, top = browser.evaluate(
        "(() => { const r = document.getElementById('nuvik-window').getBoundingClientRect();"
        " return [r.left, r.top]; })()")
    return left + dx, top + dy


def check_console_input(browser, server):
    open_page(browser, server.url + "tests/web/web-echo.html")
    browser.wait_for(f"{CONSOLE}.includes('Click the window first.')", 30, "the first line")
    browser.evaluate("document.getElementById('nuvik-console').focus()")
    browser.type_text("too early\n")
    browser.wait_for("document.querySelector('#nuvik-console .dropped') !== null", 10,
                     "the line typed while the program does not read to turn grey")
    browser.click(*canvas_point(browser, 5, 5))
    browser.wait_for(f"{CONSOLE}.includes('What is your name? ')", 30, "the prompt")
    browser.evaluate("document.getElementById('nuvik-console').focus()")
    browser.type_text("Ada Lovelace\n")
    browser.wait_for(f"{CONSOLE}.includes('Hello, Ada Lovelace.')", 30, "the echo")
    colour = browser.evaluate("getComputedStyle(document.querySelector("
                              "'#nuvik-console .typed')).color")
    if colour != "rgb(0, 0, 255)":
        raise Failure(f"typed input is shown in {colour}, not blue")
    if "too early" in browser.evaluate(CONSOLE).split("Hello,", 1)[1]:
        raise Failure("the line typed before the read reached the program")
    print("ok: a line typed while the program reads reaches std::cin, in blue; one typed"
          " before is dropped, in grey")


def check_events(browser, server):
    open_page(browser, server.url + "tests/web/web-events.html")
    browser.wait_for(f"{CONSOLE}.includes('ticks: 3')", 30, "three timer ticks")
    browser.click(*canvas_point(browser, 150, 100))  # gives the canvas the keyboard
    browser.call("Input.dispatchKeyEvent", session=True, type="keyDown", key="A", code="KeyA",
                 text="A", modifiers=8, windowsVirtualKeyCode=65)
    browser.wait_for(f"{CONSOLE}.includes('pressed ')", 30, "the key's press")
    browser.call("Input.dispatchKeyEvent", session=True, type="keyUp", key="A", code="KeyA",
                 modifiers=8, windowsVirtualKeyCode=65)
    browser.wait_for(f"{CONSOLE}.includes('released')", 30, "the key's release")
    browser.click(*canvas_point(browser, 37, 21))
    browser.wait_for(f"{CONSOLE}.includes('clicked at')", 30, "the click")
    text = browser.evaluate(CONSOLE)
    for expected in ("pressed 65 shift 1 down 1", "released, down 0", "clicked at 37,21"):
        if expected not in text:
            raise Failure(f"the events page does not show {expected!r}: {text!r}")
    print("ok: timer ticks, a key with Shift (held, then released) and a click's place"
          " reach the event queue")


def check_sound(browser, server):
    open_page(browser, server.url + "tests/web/web-sound.html")
    browser.wait_for(f"{CONSOLE}.includes('missing: ')", 30, "the sounds")
    text = browser.evaluate(CONSOLE)
    played = float(text.split("played for ", 1)[1].split()[0])
    started = float(text.split("started in ", 1)[1].split()[0])
    if played < 1450:
        raise Failure(f"playNamedSound returned after {played} ms, before its 1.5 s sound ended")
    if started >= 750:
        raise Failure(f"startNamedSound took {started} ms, half as long as its sound")
    if "Cannot find sound named missing.wav." not in text:
        raise Failure(f"a missing sound is not reported: {text!r}")
    print(f"ok: playNamedSound waits for its sound ({played:.0f} ms for 1500), startNamedSound"
          f" does not ({started:.0f} ms), a missing sound is reported")


def check_saving(browser, server):
    open_page(browser, server.url + "tests/web/web-save.html")
    browser.wait_for(f"{CONSOLE}.includes('saved')", 30, "the saves")
    refused = ("saveWindowImage: Cannot write square.tiff (no image files of that suffix can be"
               " written; the formats written are png, bmp, tga, jpg)")
    if refused not in browser.evaluate(CONSOLE):
        raise Failure(f"a suffix the page cannot write is not reported: {browser.evaluate(CONSOLE)!r}")
    names = browser.evaluate("[...document.querySelectorAll('#nuvik-files a')]"
                             ".map((a) => a.download).join(' ')")
    if names != "square.png square.bmp":
        raise Failure(f"the page offers {names!r} for download, not square.png and square.bmp")
    # The browser's own decoder reads the download: red inside the square, white outside.
    seen = browser.evaluate("""(async () => {
        const link = document.querySelector('#nuvik-files a[download="square.png"]');
        const bitmap = await createImageBitmap(await (await fetch(link.href)).blob());
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
        return [bitmap.width, bitmap.height, at(20, 15), at(2, 2)].join(' ');
    })()""")
    if seen != "40 30 255,0,0 255,255,255":
        raise Failure(f"the downloaded square.png reads as {seen!r}")
    print("ok: a saved picture is offered for download and reads back as drawn; a suffix the"
          " page cannot write is reported")


def check_failures(browser, server):
    open_page(browser, server.url + "tests/web/web-failing-error.html")
    browser.wait_for(f"{CONSOLE}.includes('[Program finished')", 30, "the error's report")
    text = browser.evaluate(CONSOLE)
    report = "Error: checkCell: the cell -3 is off the board\n  (anonymous namespace)::checkCell(int)\n  Main()\n"
    if report not in text:
        raise Failure(f"the uncaught error is not reported with its functions: {text!r}")
    colour = browser.evaluate("getComputedStyle([...document.querySelectorAll("
                              "'#nuvik-console .error')].pop()).color")
    if colour != "rgb(255, 0, 0)":
        raise Failure(f"the error is shown in {colour}, not red")
    browser.evaluate("document.getElementById('nuvik-console').focus()")
    browser.type_text("\n")
    status = browser.wait_for("Module.nuvik.page.exitStatus !== null &&"
                              " String(Module.nuvik.page.exitStatus)", 10, "the end of the run")
    if status != "1":
        raise Failure(f"the run that failed ended with {status}, not 1")
    open_page(browser, server.url + "tests/web/web-failing-trap.html")
    browser.wait_for("Module.nuvik.page.failure !== null", 30, "the trap's report")
    text = browser.evaluate(CONSOLE)
    if not ("Error: the program crashed: " in text and "divide by zero" in text
            and "cellsPerRow" in text and "[Program crashed -- Hit RETURN to exit]" in text):
        raise Failure(f"the trap is not reported with its function: {text!r}")
    print("ok: an uncaught error is reported in the console with its functions and the run"
          " ends with 1, a trap is reported with its function")


def main():
    if len(sys.argv) != 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    source, web, desktop = (os.path.abspath(argument) for argument in sys.argv[1:])
    folder = tempfile.mkdtemp(prefix="nuvik-web-test-")  # the desktop's pictures
    server = PageServer(source, web)
    browser = Chromium()
    failed = 0
    try:
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=1000,
                     height=1200, deviceScaleFactor=1, mobile=False)
        for check in (lambda: check_puzzle(browser, server, desktop, folder),
                      lambda: check_drawings(browser, server, desktop, folder),
                      lambda: check_template(browser, server),
                      lambda: check_console_input(browser, server),
                      lambda: check_events(browser, server),
                      lambda: check_sound(browser, server),
                      lambda: check_saving(browser, server),
                      lambda: check_failures(browser, server)):
            try:
                check()
            except Failure as failure:
                print(f"FAIL: {failure}")
                failed += 1
    finally:
        browser.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
