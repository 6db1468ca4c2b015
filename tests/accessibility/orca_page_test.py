#!/usr/bin/python3
"""What a blind player hears from the page: Debian's Orca speaking Firefox ESR (accessibility on,
a profile of its own) on a private AT-SPI bus under Xvfb and openbox, while xdotool types as the
player does, Orca's focus mode (Orca+A) first, as a player takes the keys to a game in a page.
Run inside dbus-run-session.

usage: orca_page_test.py WEB_FOLDER FIREFOX XVFB XDOTOOL OPENBOX OUTPUT_DIR
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orca_session  # noqa: E402
from orca_session import check  # noqa: E402

WEB, FIREFOX, XVFB, XDOTOOL, OPENBOX, OUTPUT = sys.argv[1:7]
PREFERENCES = """user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("accessibility.force_disabled", -1);
user_pref("media.autoplay.default", 0);
user_pref("media.cubeb.force_mock_context", true);
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def said(heard):
    """What the page said, without Orca's echo of the keys typed ("7 ", "left shift ")."""
    return [line for line in heard if not line.endswith(" ")]


def main():
    session = orca_session.Session(XVFB, XDOTOOL, OPENBOX, OUTPUT)
    handler = functools.partial(QuietHandler, directory=WEB)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = os.path.join(OUTPUT, "profile")
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as preferences:
        preferences.write(PREFERENCES)
    os.environ["GNOME_ACCESSIBILITY"] = "1"
    address = "http://127.0.0.1:%d/?scale=2&clock=00:00:00" % server.server_address[1]
    session.start([FIREFOX, "--no-remote", "--profile", profile, address],
                  stdout=open(os.path.join(OUTPUT, "firefox.log"), "w"), stderr=subprocess.STDOUT)
    mark = session.speech.mark()
    session.speech.wait(lambda heard: "Finished loading Ｑｕｉｂ." in heard, "the page is heard loaded", since=mark,
                        seconds=90)
    session.speech.wait(lambda heard: "0" in heard, "the display is read", since=mark)
    # The keys to the page, as a player takes them: Orca's focus mode on the canvas that has the focus.
    mark = session.speech.mark()
    session.xdotool("key", "Insert+a")
    session.speech.wait(lambda heard: "Focus mode" in heard, "Orca is in focus mode", since=mark)

    mark = session.speech.mark()
    session.xdotool("key", "7", "asterisk", "8", "Return")
    session.speech.wait(lambda heard: "56" in heard, "7 × 8 = typed is heard as 56", since=mark)
    session.settle()
    check(said(session.speech.since(mark)).count("56") == 1, "56 once: " + repr(said(session.speech.since(mark))))

    # Reversi: the prompt, the choice, whose turn, a move by its coordinates and its disc.
    mark = session.speech.mark()
    session.xdotool("key", "g")
    # The menu is there once its titles are in the page's tree.
    firefox = session.application("Firefox")
    session.until(lambda: orca_session.pyatspi.findDescendant(
        firefox, lambda x: x is not None and x.getRole() == orca_session.pyatspi.ROLE_PUSH_BUTTON and x.name == "スロットマシン"),
        "the menu's titles are in the page")
    session.xdotool("key", "2")
    prompt = "［あなたが先攻］ ［ ボクが先攻 ］"
    session.speech.wait(lambda heard: prompt in heard, "the who-begins prompt is heard", since=mark)
    session.xdotool("key", "space")
    begins = ["［あなたが先攻］", "［ ボクが先攻 ］"]
    session.speech.wait(lambda heard: any(b in heard for b in begins), "the choice is heard", since=mark)
    session.speech.wait(lambda heard: "あなたの番です" in heard, "the user's turn is heard", since=mark)
    played = None
    for move in ["e3", "c5", "c3", "f4", "d6", "f6", "d3", "f3", "c6", "e6"]:
        before = session.speech.mark()
        session.xdotool("key", move[0], move[1])
        heard = session.speech.wait(lambda heard, move=move: move + "、赤" in heard or "そこは置けません" in heard,
                                    "the move on %s is answered" % move, since=before)
        if heard and move + "、赤" in heard:
            played = move
            break
        session.speech.wait(lambda heard: "あなたの番です" in heard, "the turn comes back", since=before)
    check(played is not None, "a disc laid by its coordinates is heard")
    session.speech.wait(lambda heard: heard.count("あなたの番です") >= 2, "the robot's reply and the next turn are heard",
                        since=mark, seconds=30)
    mark_state = session.speech.mark()
    session.xdotool("key", "s")
    session.speech.wait(lambda heard: any(line.startswith("赤 ") and "、青 " in line for line in heard),
                        "s says the score", since=mark_state)
    session.settle()
    heard = said(session.speech.since(mark))
    print("page heard:", heard, flush=True)
    check(heard.count(prompt) == 1 and sum(heard.count(b) for b in begins) == 1, "the prompt and the choice once each")
    server.shutdown()


orca_session.run(main)
