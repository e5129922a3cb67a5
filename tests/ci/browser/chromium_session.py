"""A headless Chromium driven over its DevTools protocol, standard library only.

Chromium is started with --remote-debugging-pipe: it reads commands from file
descriptor 3 and writes replies and events to descriptor 4, each a JSON
message ended by a NUL byte. No WebSocket client and no download is needed.

    with ChromiumSession("/usr/bin/chromium") as browser:
        page = browser.open_page(offline=True)
        page.load("file:///tmp/report.html")
        print(page.evaluate("document.title"))

The browser gets a fresh profile directory, no network access of its own
(no background networking, no component updates, no QUIC), and, with
offline=True, the page's network is switched off as well. Every event is
kept, so that a caller can check the console and the requests afterwards.
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-default-apps",
    "--metrics-recording-only",
    "--mute-audio",
    "--hide-scrollbars",
    # Nothing may leave the machine: every host name fails to resolve.
    "--host-resolver-rules=MAP * ~NOTFOUND",
    "--remote-debugging-pipe",
]


class BrowserError(Exception):
    pass


def find_chromium(hint=None):
    """The path of chromium, or a BrowserError naming the Debian package."""
    for candidate in [hint, "/usr/bin/chromium", shutil.which("chromium")]:
        if candidate and os.path.isfile(candidate) and os.access(
                candidate, os.X_OK):
            return candidate
    raise BrowserError(
        "chromium not found: the browser tests need the Debian package "
        "'chromium' (apt-get install chromium)")


class ChromiumSession:
    def __init__(self, executable, timeout=60):
        self.executable = find_chromium(executable)
        self.timeout = timeout
        self.profile = None
        self.process = None
        self.next_id = 0
        self.buffer = b""
        self.events = []  # every event received, in order

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="morvek-chromium-")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()

        def attach_pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(
            [self.executable] + FLAGS +
            ["--user-data-dir=" + self.profile, "about:blank"],
            pass_fds=(3, 4),  # kept open after attach_pipes made them
            preexec_fn=attach_pipes,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.writer = os.fdopen(to_browser_write, "wb")
        self.reader = os.fdopen(from_browser_read, "rb")
        return self

    def __exit__(self, *exc):
        try:
            if self.process and self.process.poll() is None:
                try:
                    self.send("Browser.close")
                except (OSError, BrowserError):
                    pass
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        finally:
            for stream in ("writer", "reader"):
                try:
                    getattr(self, stream).close()
                except (AttributeError, OSError):
                    pass
            if self.profile:
                shutil.rmtree(self.profile, ignore_errors=True)
        return False

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method,
                   "params": params or {}}
        if session:
            message["sessionId"] = session
        self.writer.write(json.dumps(message).encode() + b"\0")
        self.writer.flush()
        return self.next_id

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise BrowserError("chromium did not answer in time")
            chunk = self.reader.read1(1 << 20)
            if not chunk:
                raise BrowserError("chromium closed its pipe (it crashed or "
                                   "could not start)")
            self.buffer += chunk
        end = self.buffer.index(b"\0")
        message = json.loads(self.buffer[:end])
        self.buffer = self.buffer[end + 1:]
        return message

    def call(self, method, params=None, session=None):
        """Sends a command and returns its result; events are kept."""
        wanted = self.send(method, params, session)
        deadline = time.monotonic() + self.timeout
        while True:
            message = self.receive(deadline)
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError("%s failed: %s" %
                                       (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_for(self, predicate, timeout=None):
        """Waits for an event that `predicate` accepts, kept or new."""
        for event in self.events:
            if predicate(event):
                return event
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            message = self.receive(deadline)
            if "method" in message:
                self.events.append(message)
                if predicate(message):
                    return message

    def open_page(self, offline=True, width=1100, height=900,
                  javascript=True):
        target = self.call("Target.createTarget", {"url": "about:blank"})
        session = self.call("Target.attachToTarget", {
            "targetId": target["targetId"], "flatten": True})["sessionId"]
        page = Page(self, session)
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable", None, session)
        if offline:
            self.call("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1,
                "uploadThroughput": -1}, session)
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1,
            "mobile": False}, session)
        if not javascript:
            self.call("Emulation.setScriptExecutionDisabled",
                      {"value": True}, session)
        return page


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def events(self):
        return [e for e in self.browser.events
                if e.get("sessionId") == self.session]

    def load(self, url):
        """Loads `url` and returns the seconds until the load event."""
        start = time.monotonic()
        self.call("Page.navigate", {"url": url})
        self.browser.wait_for(
            lambda e: e.get("sessionId") == self.session and
            e.get("method") == "Page.loadEventFired")
        return time.monotonic() - start

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {
            "expression": expression, "returnByValue": True,
            "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise BrowserError("script failed: %s" %
                               json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def press(self, key, code=None):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": code or key,
                "windowsVirtualKeyCode": {"Tab": 9, "ArrowRight": 39,
                                          "ArrowLeft": 37, "Escape": 27,
                                          "Enter": 13}.get(key, 0)})

    def screenshot(self, path, full_page=True, max_height=20000):
        params = {"format": "png"}
        if full_page:
            metrics = self.call("Page.getLayoutMetrics")
            size = metrics.get("cssContentSize") or metrics["contentSize"]
            params["clip"] = {"x": 0, "y": 0, "width": size["width"],
                              "height": min(size["height"], max_height),
                              "scale": 1}
            params["captureBeyondViewport"] = True
        data = self.call("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def problems(self, page_url):
        """What the page did wrong: console errors and warnings, uncaught
        exceptions, log entries of level warning or error (a blocked load or
        a Content-Security-Policy violation is one), dialogs, and every
        request besides the page itself."""
        found = []
        for event in self.events():
            method = event["method"]
            params = event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get(
                    "type") in ("error", "warning", "assert"):
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in params.get("args", []))
                found.append("console %s: %s" % (params["type"], text))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append("uncaught exception: %s" % (
                    details.get("exception", {}).get("description") or
                    details.get("text")))
            elif method == "Log.entryAdded" and params.get("entry", {}).get(
                    "level") in ("warning", "error"):
                entry = params["entry"]
                found.append("log %s (%s): %s" % (
                    entry["level"], entry.get("source"), entry.get("text")))
            elif method == "Page.javascriptDialogOpening":
                found.append("dialog opened: %s" % params.get("message"))
            elif method == "Network.requestWillBeSent":
                url = params.get("request", {}).get("url", "")
                if url != page_url:
                    found.append("request left the page: %s" % url[:200])
        return found
