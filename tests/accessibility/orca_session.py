"""The desktop the screen reader tests run on: a private Xvfb with the AT-SPI bus and registry (on
the D-Bus session of dbus-run-session), which a client of the accessibility tree reads; and, for the
tests that listen to Orca, openbox and Debian's Orca with a home of its own, whose speech is read
from its debug log as it comes."""
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

failures = []
started = []
HERE = os.path.dirname(os.path.abspath(__file__))
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(\{.*\})?$")


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def start(argv, **options):
    process = subprocess.Popen(argv, **options)
    started.append(process)
    return process


def stop_all():
    for process in reversed(started):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def run(main):
    """Runs a test's main, ends every process it started however it ended, and exits with its verdict."""
    try:
        main()
    finally:
        stop_all()
    if failures:
        sys.exit(1)
    print("ok")


def start_desktop(xvfb, output):
    """Starts a private Xvfb, as this process's display, and the AT-SPI bus and registry on it;
    returns the accessibility tree's desktop."""
    os.makedirs(output, exist_ok=True)
    read, write = os.pipe()
    start([xvfb, "-displayfd", str(write), "-screen", "0", "800x600x24", "-nolisten", "tcp"], pass_fds=[write],
          stderr=open(os.path.join(output, "xvfb.log"), "w"))
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb reported no display")
        number += chunk
    os.close(read)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    for name in ["NO_AT_BRIDGE", "GTK_MODULES"]:
        os.environ.pop(name, None)
    log = open(os.path.join(output, "at-spi.log"), "w")
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stderr=log)
    # The registry comes up on the accessibility bus once the launcher has made it.
    end = time.monotonic() + 20
    while time.monotonic() < end:
        if subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                           "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0:
            break
        time.sleep(0.05)
    start(["/usr/libexec/at-spi2-registryd", "--use-gnome-session=false"], stderr=log)
    return pyatspi.Registry.getDesktop(0)


def pump():
    """Lets the client take the events that came, so that what it reads is current."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)] if accessible else []


def find(accessible, role):
    return next((child for child in children(accessible) if child is not None and child.getRole() == role), None)


def notification(line):
    """The text of a notification as Orca says it ("notification 置けるよ."), else None."""
    if not line.startswith("notification "):
        return None
    text = line[len("notification "):]
    return text[:-1] if text.endswith(".") else text


class Speech:
    """Orca's utterances, in order, read from its log as it writes them."""

    def __init__(self, log):
        self.log = log
        self.heard = []
        self.rest = ""
        self.file = None

    def read(self):
        if self.file is None:
            if not os.path.exists(self.log):
                return
            self.file = open(self.log, encoding="utf-8", errors="replace")
        self.rest += self.file.read()
        *lines, self.rest = self.rest.split("\n")
        for line in lines:
            found = SPOKEN.search(line)
            if found:
                self.heard.append(found.group(1))
                print("  heard:", found.group(1), flush=True)

    def mark(self):
        self.read()
        return len(self.heard)

    def since(self, mark):
        self.read()
        return self.heard[mark:]

    def wait(self, predicate, what, since=0, seconds=30):
        """What was heard since the mark, once the predicate holds of it; None after the time."""
        end = time.monotonic() + seconds
        while True:
            pump()
            heard = self.since(since)
            if predicate(heard):
                return heard
            if time.monotonic() >= end:
                break
            time.sleep(0.02)
        if what is not None:
            check(False, what + " (heard: " + repr(heard[-12:]) + ")")
        return None


class Session:
    def __init__(self, xvfb, xdotool, openbox, output):
        self.xdotool_path = xdotool
        home = os.path.join(output, "home")
        for name in ["", ".config", ".local/share", ".cache", "run"]:
            os.makedirs(os.path.join(home, name), mode=0o700, exist_ok=True)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                          XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                          XDG_RUNTIME_DIR=os.path.join(home, "run"), GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
        for name in ["LC_ALL", "LANGUAGE"]:
            os.environ.pop(name, None)
        self.desktop = start_desktop(xvfb, output)
        start([openbox, "--sm-disable"], stdout=subprocess.DEVNULL, stderr=open(os.path.join(output, "openbox.log"), "w"))
        orca_log = os.path.join(output, "orca.log")
        if os.path.exists(orca_log):
            os.remove(orca_log)
        start([sys.executable, os.path.join(HERE, "orca_logging.py"), orca_log],
              stdout=open(os.path.join(output, "orca.out"), "w"), stderr=subprocess.STDOUT)
        self.speech = Speech(orca_log)
        if self.speech.wait(lambda heard: "Screen reader on." in heard, "Orca starts and says so", seconds=60) is None:
            raise SystemExit("Orca did not start")

    def start(self, argv, **options):
        return start(argv, **options)

    def xdotool(self, *words):
        subprocess.run([self.xdotool_path, *words], check=True)

    def window(self, title):
        return subprocess.run([self.xdotool_path, "search", "--sync", "--name", title], capture_output=True,
                              text=True).stdout.split()[0]

    def application(self, title):
        end = time.monotonic() + 20
        while time.monotonic() < end:
            pump()
            app = next((a for a in children(self.desktop) if a is not None and a.name == title), None)
            if app is not None:
                # Every read goes to the program: what it says is current, whatever the events.
                Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
                return app
            time.sleep(0.05)
        check(False, "the application " + title + " is on the desktop")
        return None

    def click(self, window, x, y):
        self.xdotool("mousemove", "--window", window, str(x), str(y), "sleep", "0.1", "mousedown", "1", "sleep", "0.06",
                     "mouseup", "1", "sleep", "0.3")

    def press(self, accessible, what):
        """An object's one action, as a reader's command presses it."""
        try:
            accessible.queryAction().doAction(0)
        except Exception as error:  # noqa: BLE001 - said as a failure of the test
            check(False, "%s's action: %s" % (what, error))

    def until(self, predicate, what, seconds=20):
        """Waits for what the client reads to hold."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            pump()
            try:
                value = predicate()
            except Exception:  # noqa: BLE001 - an object that left meanwhile: read again
                value = None
            if value:
                return value
            time.sleep(0.05)
        check(False, what)
        return None

    def settle(self):
        """Listens a second longer, for anything said twice."""
        self.speech.wait(lambda heard: False, None, since=len(self.speech.heard), seconds=1)
