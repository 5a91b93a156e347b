"""browser: headless Chromium driven over its DevTools protocol, through the
pipe Chromium offers (--remote-debugging-pipe), and the page server.

Every wait waits for a condition, with deadlines scaled by
NUVIK_TEST_TIME_FACTOR.
"""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

TIME_FACTOR = float(os.environ.get("NUVIK_TEST_TIME_FACTOR", "1") or "1")


def deadline(seconds):
    return time.monotonic() + seconds * TIME_FACTOR


class Failure(Exception):
    pass


class PageServer:
    """scripts/serve-web.sh on a free port, serving `folder`."""

    def __init__(self, source_dir, folder):
        self.process = subprocess.Popen(
            ["bash", os.path.join(source_dir, "scripts/serve-web.sh"), folder, "0"],
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if " at " not in line:
            self.stop()
            raise Failure(f"serve-web.sh did not start: {line!r}")
        self.url = line.rsplit(" at ", 1)[1].strip()

    def stop(self):
        if self.process.poll() is None and self.process.pid > 0:
            self.process.terminate()
            self.process.wait(timeout=10)


class Chromium:
    """One headless Chromium with one page, spoken to over the DevTools pipe."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="nuvik-chromium-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        arguments = ["chromium", "--headless", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--autoplay-policy=no-user-gesture-required",
                     f"--user-data-dir={self.profile}", "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium refuses its sandbox as root

        def wire_pipe():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(arguments, pass_fds=(3, 4), preexec_fn=wire_pipe,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.unread = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]

    def _receive(self, until):
        while b"\0" not in self.unread:
            left = until - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise Failure("Chromium did not answer in time")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise Failure("Chromium closed its DevTools pipe")
            self.unread += chunk
        message, self.unread = self.unread.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, seconds=60, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self._send(message)
        until = deadline(seconds)
        while True:
            reply = self._receive(until)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, seconds=20, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", session=True, url=url)

    def wait_for(self, expression, seconds, what):
        """Polls `expression` until it is truthy; returns its value."""
        until = deadline(seconds)
        while True:
            try:
                value = self.evaluate(expression)
            except Failure:
                value = None  # the page is not there yet
            if value:
                return value
            if time.monotonic() > until:
                raise Failure(f"timed out waiting for {what}; the page's console ends: "
                              f"{self.console_end()!r}")
            time.sleep(0.05)

    def console_end(self):
        """The last lines of the page's console, for a failure's message."""
        try:
            return self.evaluate("(document.getElementById('nuvik-console') || {innerText: ''})"
                                 ".innerText.slice(-400)")
        except Failure:
            return ""

    def click(self, x, y):
        """A press and a release at the page's (x, y), as a mouse makes them."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y,
                      button="left", clickCount=1)

    def type_text(self, text):
        for character in text:
            if character == "\n":
                for kind in ("keyDown", "keyUp"):
                    self.call("Input.dispatchKeyEvent", session=True, type=kind,
                              key="Enter", code="Enter", windowsVirtualKeyCode=13)
            else:
                self.call("Input.dispatchKeyEvent", session=True, type="keyDown",
                          key=character, text=character)
                self.call("Input.dispatchKeyEvent", session=True, type="keyUp", key=character)

    def canvas_pixels(self):
        """The window canvas's width, height and RGB bytes."""
        value = self.evaluate("""(() => {
            const canvas = document.getElementById('nuvik-window');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 4)
                text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
            return [canvas.width, canvas.height, btoa(text)];
        })()""")
        return value[0], value[1], base64.b64decode(value[2])

    def close(self):
        try:
            self.call("Browser.close")
        except Failure:
            pass
        try:
            self.process.wait(timeout=10 * TIME_FACTOR)
        except subprocess.TimeoutExpired:
            if self.process.pid > 0:
                self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
