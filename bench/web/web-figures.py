#!/usr/bin/env python3
"""web-figures: the web build's figures, measured here, in headless Chromium.

Usage: web-figures.py SOURCE_DIR WEB_BUILD_DIR DESKTOP_BUILD_DIR [RUNS]

Prints the puzzle page's size (as served, and gzip-compressed), the time from
the start of its loading to its first frame (the median of RUNS loads), and
full frames per second of bench/web/web-frames in the page against the same
program built for the desktop and run headless on this machine.
"""
import gzip
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
from browser import Chromium, Failure, PageServer  # noqa: E402

PAGE_FILES = (".html", ".js", ".worker.js", ".wasm", ".data")
FPS_LINE = "full frames per second: "


def page_size(folder, name):
    raw = packed = 0
    for suffix in PAGE_FILES:
        with open(os.path.join(folder, name + suffix), "rb") as file:
            data = file.read()
        raw += len(data)
        packed += len(gzip.compress(data, 6))
    return raw, packed


def first_frame_ms(browser, url):
    browser.open(url)
    return browser.wait_for("typeof Module !== 'undefined' && Module.nuvik &&"
                            " Module.nuvik.page.firstFrameAt", 30, "the first frame")


def page_fps(browser, url):
    browser.open(url)
    text = browser.wait_for(
        "typeof Module !== 'undefined' && Module.nuvik && Module.nuvik.console.text()"
        ".includes('[Program finished') && Module.nuvik.console.text()", 300, "the frames")
    if FPS_LINE not in text:
        raise Failure(f"the frames page failed: {text!r}")
    return float(text.split(FPS_LINE, 1)[1].split()[0])


def desktop_fps(program):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(NUVIK_HEADLESS="1", NUVIK_PAUSE_SCALE="0", QT_QPA_PLATFORM="offscreen")
    output = subprocess.run([program], env=environment, capture_output=True, text=True,
                            timeout=600, check=True).stdout
    return float(output.split(FPS_LINE, 1)[1].split()[0])


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    source, web, desktop = (os.path.abspath(argument) for argument in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 5
    raw, packed = page_size(os.path.join(web, "zintu-puzzle"), "zintu-puzzle")
    print(f"puzzle page: {raw / 1e6:.2f} MB as served, {packed / 1e6:.2f} MB gzip-compressed")
    server = PageServer(source, web)
    browser = Chromium()
    try:
        first = [first_frame_ms(browser, server.url + "zintu-puzzle/zintu-puzzle.html")
                 for _ in range(runs)]
        print(f"load to first frame: {statistics.median(first):.0f} ms"
              f" (median of {runs}, {min(first):.0f} to {max(first):.0f})")
        web_fps = page_fps(browser, server.url + "bench/web/web-frames.html?NUVIK_PAUSE_SCALE=0")
    finally:
        browser.close()
        server.stop()
    native = desktop_fps(os.path.join(desktop, "bench/web/web-frames"))
    print(f"full frames per second: {web_fps:.0f} in the page, {native:.0f} on the desktop"
          f" (ratio {web_fps / native:.2f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
