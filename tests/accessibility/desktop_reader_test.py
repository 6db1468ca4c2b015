#!/usr/bin/python3
"""The window as a screen reader sees it: quib under a private Xvfb, with its own AT-SPI bus and
registry, read by a pyatspi client while xdotool plays it. Run inside dbus-run-session.

usage: desktop_reader_test.py QUIB XVFB XDOTOOL OUTPUT_DIR
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import check, children, find, run, start, start_desktop  # noqa: E402

QUIB, XVFB, XDOTOOL, OUTPUT = sys.argv[1:5]
TITLE = "Ｑｕｉｂ"


def until(predicate, what, seconds=10):
    """Turns the client's main loop until the predicate holds; a failure after the time."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    if what is not None:
        check(False, what)
    return None


def xdotool(*words):
    subprocess.run([XDOTOOL, *words], check=True, env=dict(os.environ))


def settle(seconds):
    """Lets the client take what comes for a while."""
    until(lambda: False, None, seconds)


def click(window, x, y):
    xdotool("mousemove", "--window", window, str(x), str(y), "sleep", "0.1", "mousedown", "1", "sleep", "0.05",
            "mouseup", "1", "sleep", "0.1")


def buttons_of(frame):
    return {child.name: child for child in children(frame) if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}


def cells_of(frame):
    """The cells of the game's table (reversi's squares, the pairs cards), row by row."""
    table = find(frame, pyatspi.ROLE_TABLE)
    return children(table) if table is not None else []


def pieces_of(frame):
    """The list items and cells by their names' first part ("reel 1", "d3"), as they read whole."""
    found = {}
    for child in children(frame) + cells_of(frame):
        if child.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL):
            found[child.name.rsplit(", ", 1)[0]] = child.name
    return found


def sensitive(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SENSITIVE) and states.contains(pyatspi.STATE_ENABLED)


def headers(table):
    """A table's size and its row and column headers, as a reader's table navigation reads them."""
    t = table.queryTable()
    return (t.nRows, t.nColumns, [t.getRowHeader(r).name for r in range(t.nRows)],
            [t.getColumnHeader(c).name for c in range(t.nColumns)])


def press(button, what):
    """A button's one action, click, as a reader presses it; then a gap, as a click's own."""
    action = button.queryAction()
    check(action.nActions == 1 and action.getName(0) == "click", what + "'s one action is click")
    action.doAction(0)
    settle(0.3)


def launch(desktop, log):
    """Starts quib and finds its frame and its window, with the keyboard's focus."""
    quib = start([QUIB, "--lang=en"], stderr=open(os.path.join(OUTPUT, log), "w"))
    app = until(lambda: next((a for a in children(desktop) if a is not None and a.name == TITLE), None),
                "quib is on the desktop (" + log + ")")
    if app is None:
        return None, None, quib
    frame = find(app, pyatspi.ROLE_FRAME)
    window = subprocess.run([XDOTOOL, "search", "--sync", "--name", TITLE], capture_output=True, text=True,
                            env=dict(os.environ)).stdout.split()[0]
    xdotool("windowfocus", "--sync", window)
    return frame, window, quib


def relaunch(desktop, quib, log, what):
    """Ends a run, waits until its application has left the desktop, and starts the next."""
    quib.kill()
    quib.wait(10)
    until(lambda: all(a is None or a.name != TITLE for a in children(desktop)), what + " left the desktop")
    return launch(desktop, log)


def main():
    desktop = start_desktop(XVFB, OUTPUT)
    quib = start([QUIB, "--lang=en"], stderr=open(os.path.join(OUTPUT, "quib.err"), "w"))

    app = until(lambda: next((a for a in children(desktop) if a is not None and a.name == TITLE), None),
                "the application named " + TITLE + " is on the desktop")
    if app is None:
        return
    frame = find(app, pyatspi.ROLE_FRAME)
    check(frame is not None and frame.name == TITLE, "a frame named " + TITLE)
    display = find(frame, pyatspi.ROLE_TEXT)
    status = find(frame, pyatspi.ROLE_STATUS_BAR)
    check(display is not None and status is not None, "the display and the message line are in the frame")

    def text(accessible):
        return accessible.queryText().getText(0, -1)

    events = []

    def changed(event):
        if event.source == display:
            events.append(event.any_data)

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    window = subprocess.run([XDOTOOL, "search", "--sync", "--name", TITLE], capture_output=True, text=True,
                            env=dict(os.environ)).stdout.split()[0]
    xdotool("windowfocus", "--sync", window)
    for key in ["7", "asterisk", "8"]:
        xdotool("key", "--window", window, key)
    until(lambda: text(display) == "8", "the display reads 8 after 7 × 8")
    settle(0.5)
    del events[:]
    xdotool("key", "--window", window, "Return")
    until(lambda: text(display) == "56", "the display reads 56 after 7 × 8 =")
    check(display.name == "56", "the display's name is its value")
    settle(0.5)  # for any second announcement to arrive
    check(events == ["56"], "one change event for the display, not " + repr(events))

    # Every cap a button with its label, usable on the calculator; its action presses it.
    buttons = {child.name: child for child in children(frame) if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    check(set(buttons) == set("0123456789") | {"point", "equals", "plus", "minus", "times", "divide", "all clear", "clear",
                                                "game key"}, "the 19 caps as buttons named for what they do: " + repr(sorted(buttons)))
    check(all(sensitive(button) for button in buttons.values()), "every cap is sensitive and enabled on the calculator")
    # Each object has its place on the screen: the display's box inside the frame's.
    frame_box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    box = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check((box.width, box.height) == (152, 16) and frame_box.x <= box.x and box.x + box.width <= frame_box.x + frame_box.width
          and frame_box.width == 168, "the display's place on screen within the frame's: %s in %s" % (box, frame_box))
    check(display.getState().contains(pyatspi.STATE_FOCUSED), "the display has the focus on the calculator")
    if "all clear" in buttons:
        action = buttons["all clear"].queryAction()
        check(action.nActions == 1 and action.getName(0) == "click", "a cap's one action is click")
        action.doAction(0)
        until(lambda: text(display) == "0", "AC pressed through its action clears the display")

    # The games: the D⇔G cap widens the window to the menu, whose PAIRS opens with messages.
    click(window, 148, 112)
    settle(1.5)
    messages = []

    def said(event):
        if event.source == status:
            messages.append(event.any_data)

    pyatspi.Registry.registerEventListener(said, "object:property-change:accessible-name")
    click(window, 248, 84)
    until(lambda: text(status) == "Pick two cards", "the pairs game asks for two cards", 20)
    # The event comes after the text can be read: the table's items go before it on the bus.
    until(lambda: "Pick two cards" in messages, "the prompt's change event arrives")
    settle(0.5)
    print("messages:", messages, flush=True)
    # Each message once, in order; the blanking between two is a change of its own.
    check([m for m in messages if m] == ["8 kinds of cards", "Shuffling...", "Let's begin!", "Pick two cards"],
          "the messages of the opening were announced once each, not " + repr(messages))
    check(all(a != b for a, b in zip(messages, messages[1:])), "no message twice in a row: " + repr(messages))

    # The table: every card a list item, face down; the first arrow shows the cursor on the first
    # card, which takes the focus, and Space turns it to its kind.
    def pieces():
        return {child.name: child for child in cells_of(frame) if child.getRole() == pyatspi.ROLE_TABLE_CELL}

    cards = pieces()
    expected = {"row %d, card %d" % (r, c) for r in range(1, 5) for c in range(1, 9)}
    check({name.rsplit(", ", 1)[0] for name in cards} == expected, "32 cards in the frame: " + repr(sorted(cards)))
    check(all(name.endswith(", face down") for name in cards), "every card face down: " + repr(sorted(cards)))
    table = find(frame, pyatspi.ROLE_TABLE)
    check(table is not None and headers(table) == (4, 8, ["row %d" % r for r in range(1, 5)],
                                                   ["card %d" % c for c in range(1, 9)]),
          "the cards as a table of 4 rows of 8, with their headers")
    caps = buttons_of(frame)
    check("7" in caps and not sensitive(caps["7"]) and not sensitive(caps["game key"]),
          "the caps are not usable while the game has the window")
    focused = []

    def focus(event):
        if event.detail1 == 1:
            focused.append(event.source.name)

    pyatspi.Registry.registerEventListener(focus, "object:state-changed:focused")
    first = cards.get("row 1, card 1, face down")
    xdotool("key", "--window", window, "Right")
    until(lambda: first is not None and first.getState().contains(pyatspi.STATE_FOCUSED),
          "the cursor's card has the focus")
    settle(0.3)
    check(focused == ["row 1, card 1, face down"], "one focus event, on the first card, not " + repr(focused))
    xdotool("key", "--window", window, "space")
    kinds = {"STAR", "MOON", "SUN", "EARTH", "PLANT", "ANIMAL", "HUMAN", "LOVE"}
    turned = until(lambda: first is not None and first.name.rsplit(", ", 1)[-1] in kinds and first.name,
                   "the picked card reads as its kind")
    print("picked:", turned, flush=True)
    # The second card by its own action, as a reader presses it: the press at its middle.
    second = pieces().get("row 2, card 3, face down")
    if second is not None:
        press(second, "a card")
        turned = until(lambda: second.name.rsplit(", ", 1)[-1] in kinds and second.name,
                       "the card pressed through its action reads as its kind")
        print("pressed:", turned, flush=True)

    # Reversi, in a second run, by the reader's own presses: g opens the menu, whose titles are
    # buttons; R vs B's action opens the board.
    frame, window, quib = relaunch(desktop, quib, "quib-2.err", "the first run")
    if frame is None:
        return
    status = find(frame, pyatspi.ROLE_STATUS_BAR)
    announced = []

    def announcement(event):
        # Each message and each change a person notices is a notification shown.
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(announcement, "object:state-changed:showing")
    del messages[:]
    del focused[:]
    xdotool("key", "--window", window, "g")
    titles = until(lambda: {"slot machine", "reversi", "pairs"} <= set(buttons_of(frame)) and buttons_of(frame),
                   "the menu's titles are buttons")
    if not titles:
        return
    xdotool("key", "--window", window, "Down")
    until(lambda: titles["slot machine"].getState().contains(pyatspi.STATE_FOCUSED), "the cursor's title has the focus")
    press(titles["reversi"], "reversi")
    # The four discs are laid just after the board is drawn, and heard with the frame that shows
    # them, which may be the one after the board's.
    opening = ["d4, red", "e5, red", "d5, blue", "e4, blue"]
    until(lambda: len(pieces()) == 64 and set(opening) <= set(pieces()), None)
    squares = pieces()
    check(len(squares) == 64, "64 squares on the board")
    for square in opening + ["d3, empty", "h8, empty"]:
        check(square in squares, square + " on the board: " + repr(sorted(squares)))
    board = find(frame, pyatspi.ROLE_TABLE)
    check(board is not None and headers(board) == (8, 8, [str(r) for r in range(1, 9)], list("abcdefgh")),
          "the board as a table of 8 by 8, its rows 1 to 8 and its columns a to h")
    if board is not None:
        cell = board.queryTable().getAccessibleAt(2, 3)
        check(cell is not None and cell.name == "d3, empty", "the cell at row 3, column d is d3")
    check(not {"slot machine", "reversi", "pairs"} & set(buttons_of(frame)), "the titles left with the menu")
    # The prompt flickers every 50 ms: a reader hears it once, and then what its button chose.
    prompt = "[ You go first ] [  I go first  ]"
    choice = until(lambda: buttons_of(frame).get("who begins"), "who begins is a button while the prompt flickers")
    until(lambda: prompt in messages, "the prompt is heard")
    settle(0.5)
    check([m for m in messages if m] == [prompt], "the prompt once, and not its flicker: " + repr(messages))
    if choice is not None:
        press(choice, "who begins")
    begins = {"[ You go first ]", "[  I go first  ]"}
    chosen = until(lambda: next((m for m in messages if m in begins), None), "the choice is heard")
    print("chosen:", chosen, flush=True)
    passing = until(lambda: buttons_of(frame).get("pass"), "pass is a button once the choice is made")
    check("who begins" not in buttons_of(frame), "who begins leaves once the choice is made")
    # Asking to pass on the user's turn, with a move to play: the robot says so.
    until(lambda: text(status) == "Your turn.", "the user's turn comes", 20)
    if passing is not None:
        press(passing, "pass")
    until(lambda: "You have a move!" in messages, "pass pressed through its action is refused while a move is there")
    heard = [m for m in messages if m]
    check(heard.count(prompt) == 1 and sum(m in begins for m in heard) == 1,
          "the prompt and the choice once each: " + repr(heard))
    # Every disc laid is announced: the start's four, and the robot's move if it began.
    print("announced:", announced, flush=True)
    check(announced[:4] == ["d4, red", "e5, red", "d5, blue", "e4, blue"], "the start's discs announced: " + repr(announced))
    discs = [text for text in announced if text.endswith((", red", ", blue"))]
    check(chosen != "[  I go first  ]" or len(discs) >= 6, "the robot's move announced, and what it turned")
    # A square's own action lays the disc there, on a square where the user can play.
    until(lambda: text(status) == "Your turn.", "the user's turn comes again", 20)
    legal = next((square for name, square in pieces().items()
                  if name.endswith(", empty") and name.split(",")[0] in ("d3", "c4", "f5", "e6", "c3", "c5", "e3", "f3",
                                                                            "f4", "f6", "d6", "e6")), None)
    if legal is not None:
        where = legal.name.split(",")[0]
        press(legal, where)
        until(lambda: where + ", red" in announced or where + ", red" == legal.name or
              text(status) == "Can't play there", "the square's action plays there (" + where + ")")

    # The slot machine, in a third run: SLOT, the bet, START and the three STOPs all pressed
    # through the reader; each reel's rest is announced once.
    frame, window, quib = relaunch(desktop, quib, "quib-3.err", "the second run")
    if frame is None:
        return
    del announced[:]
    xdotool("key", "--window", window, "g")
    slot = until(lambda: buttons_of(frame).get("slot machine"), "the slot machine's title is a button")
    if slot is None:
        return
    press(slot, "SLOT")
    start_button = until(lambda: buttons_of(frame).get("START"), "START is a button of the slot machine")
    lines = [child.name for child in children(frame) if child.getRole() == pyatspi.ROLE_LIST_ITEM and "times the bet" in child.name]
    check(len(lines) == 9 and lines[0] == "three sevens, 100 times the bet" and lines[-1] == "cherries on reel 1, 2 times the bet",
          "the pay table a line of text a row, from the top: " + repr(lines))
    settle(0.5)
    del announced[:]
    # The bet starts at 0: one up, then START.
    press(buttons_of(frame)["bet up"], "bet up")
    until(lambda: any(child.name == "bet 1" for child in children(frame)), "the bet reads bet 1")
    press(start_button, "START")
    until(lambda: all(pieces_of(frame).get("reel %d" % n, "").endswith("spinning") for n in (1, 2, 3)),
          "the reels spin")
    # A press during the spin-up is not seen, by the mouse or the reader: the reels first come to speed.
    settle(1)
    for n in (1, 2, 3):
        press(buttons_of(frame)["STOP %d" % n], "STOP %d" % n)
        until(lambda: sum(said.startswith("reel ") for said in announced) >= n, "reel %d's rest is announced" % n)
    settle(1)
    print("reels:", announced, flush=True)
    reels = pieces_of(frame)
    announced[:] = [said for said in announced if said.startswith("reel ")]
    check(announced == [reels.get("reel %d" % n) for n in (1, 2, 3)],
          "each reel's rest once, as it reads: " + repr(announced) + " " + repr(reels))


run(main)
