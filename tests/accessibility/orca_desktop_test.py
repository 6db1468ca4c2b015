#!/usr/bin/python3
"""What a blind player hears from the window: Debian's own Orca, on a private AT-SPI bus under
Xvfb and openbox, speaks quib while xdotool types and clicks and the reader's own actions press;
every utterance is read from Orca's debug log. Run inside dbus-run-session.

usage: orca_desktop_test.py QUIB XVFB XDOTOOL OPENBOX OUTPUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orca_session  # noqa: E402
from orca_session import check  # noqa: E402

QUIB, XVFB, XDOTOOL, OPENBOX, OUTPUT = sys.argv[1:6]
TITLE = "Ｑｕｉｂ"
YOUR_TURN = "あなたの番です"
KINDS = {"STAR", "MOON", "SUN", "EARTH", "PLANT", "ANIMAL", "HUMAN", "LOVE"}
# The reader's words in the program's Japanese: a piece, then what it shows.
JOINT = "、"
DISCS = {"空き": "empty", "赤": "red", "青": "blue"}
TITLES = {"スロットマシン", "リバーシ", "神経衰弱"}
VERDICTS = {"天才です！！", "なかなか鋭い！", "普通ですね", "もう少し頑張ろう", "ちょっと鈍いです", "頭悪いですよ"}


def notified(heard, text):
    """How many times a notification said exactly the text."""
    return sum(1 for line in heard if orca_session.notification(line) == text)


def calculator(session, window):
    """7 × 8 = typed, then clicked on the caps: 56 heard once each time."""
    mark = session.speech.mark()
    session.xdotool("key", "--window", window, "7", "asterisk", "8", "Return")
    session.speech.wait(lambda heard: "56" in heard, "7 × 8 = typed is heard as 56")
    session.settle()
    check(session.speech.since(mark) == ["7", "8", "56"], "typed: each value of the display heard once, as it shows: " +
          repr(session.speech.since(mark)))
    session.xdotool("key", "--window", window, "Escape")
    session.speech.wait(lambda heard: heard.count("0") == 1, "AC is heard as 0", since=mark)
    mark = session.speech.mark()
    for x, y in [(20, 40), (116, 64), (52, 40), (84, 112)]:  # 7 × 8 =
        session.click(window, x, y)
    session.speech.wait(lambda heard: "56" in heard, "7 × 8 = clicked is heard as 56")
    session.settle()
    check(session.speech.since(mark) == ["7", "8", "56"], "clicked: each value of the display heard once: " +
          repr(session.speech.since(mark)))


def board_of(frame):
    """Reversi's squares as the table reads them: {"d3": "red"}."""
    table = orca_session.find(frame, orca_session.pyatspi.ROLE_TABLE)
    squares = {}
    if table is None:
        return squares
    for cell in orca_session.children(table):
        name, _, shows = cell.name.partition(JOINT)
        squares[name] = DISCS.get(shows, shows)
    return squares


def legal_moves(squares):
    """Red's moves: each empty square from which a line of blue ends in red."""
    def at(column, row):
        return squares.get("%s%d" % ("abcdefgh"[column], row + 1), "")

    moves = []
    for row in range(8):
        for column in range(8):
            if at(column, row) != "empty":
                continue
            for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)]:
                x, y, seen = column + dx, row + dy, 0
                while 0 <= x < 8 and 0 <= y < 8 and at(x, y) == "blue":
                    x, y, seen = x + dx, y + dy, seen + 1
                if seen and 0 <= x < 8 and 0 <= y < 8 and at(x, y) == "red":
                    moves.append("abcdefgh"[column] + str(row + 1))
                    break
    return moves


def reversi(session, window, frame):
    """A whole match by keys: 2 on the menu, Space to choose who begins, a coordinate a move, p to
    pass; every message and every disc laid or turned heard once."""
    mark = session.speech.mark()
    session.xdotool("key", "--window", window, "2")
    prompt = "［あなたが先攻］ ［ ボクが先攻 ］"
    session.speech.wait(lambda heard: notified(heard, prompt) == 1, "the who-begins prompt is heard", since=mark)
    session.xdotool("key", "--window", window, "space")
    begins = ["［あなたが先攻］", "［ ボクが先攻 ］"]
    session.speech.wait(lambda heard: any(notified(heard, b) for b in begins), "the choice is heard", since=mark)
    turns = 0
    asked_to_pass = False
    while True:
        heard = session.speech.wait(
            lambda heard: notified(heard, YOUR_TURN) > turns or notified(heard, "終了です"),
            "the next turn or the end comes", since=mark, seconds=60)
        if heard is None or notified(heard, "終了です"):
            break
        turns += 1
        moves = legal_moves(board_of(frame))
        if not asked_to_pass and moves:
            # A pass asked for with a move to play is refused, and said so; the turn is said again.
            asked_to_pass = True
            session.xdotool("key", "--window", window, "p")
            session.speech.wait(lambda heard: notified(heard, "置けるよ"), "the refused pass is heard", since=mark)
            continue
        if moves:
            session.xdotool("key", "--window", window, moves[0][0], moves[0][1])
            session.speech.wait(lambda heard: notified(heard, moves[0] + JOINT + "赤"), "the disc laid on %s is heard" % moves[0],
                                since=mark)
        else:
            session.xdotool("key", "--window", window, "p")
            session.speech.wait(lambda heard: notified(heard, "パスですね"), "the pass is heard", since=mark)
    session.speech.wait(lambda heard: notified(heard, "またプレイしてね"), "the farewell is heard", since=mark, seconds=30)
    session.settle()
    heard = session.speech.since(mark)
    said = [orca_session.notification(line) for line in heard if orca_session.notification(line) is not None]
    print("reversi heard:", said, flush=True)
    check(notified(heard, prompt) == 1 and sum(notified(heard, b) for b in begins) == 1,
          "the prompt and the choice once each")
    check(notified(heard, YOUR_TURN) >= 1, "whose turn is heard")
    check(notified(heard, "置けるよ") == 1, "the refused pass once")
    score = [text for text in said if text.startswith("Ｒ:")]
    check(len(score) == 1, "the final score heard once: " + repr(score))
    check(all(a != b for a, b in zip(said, said[1:])), "nothing said twice in a row")
    # Every disc on the final board was heard as it now reads, the last time its square was said.
    last = {}
    for text in said:
        name, _, shows = text.partition(JOINT)
        if shows in ("赤", "青"):
            last[name] = shows
    check(len(last) >= 5 and all(len(name) == 2 for name in last), "the discs laid were heard: " + repr(last))
    return last


def menu_shown(session, frame):
    """Waits for the menu's titles, which come back as a game ends."""
    return session.until(lambda: TITLES <= {child.name for child in orca_session.children(frame)},
                         "the menu is shown", seconds=30)


def pairs(session, window, frame):
    """A whole game through the cards' own actions: each card turned heard once, by its kind."""
    menu_shown(session, frame)
    mark = session.speech.mark()
    session.xdotool("key", "--window", window, "3")
    pick = "２枚選んで下さい"
    known = {}  # card name: kind, for the cards still on the table
    gone = set()
    turns = 0

    def table():
        found = orca_session.find(frame, orca_session.pyatspi.ROLE_TABLE)
        return {cell.name.rsplit(JOINT, 1)[0]: cell for cell in orca_session.children(found)} if found else {}

    def turn(card):
        session.press(table()[card], card)
        heard = session.speech.wait(
            lambda heard: any((orca_session.notification(line) or "").startswith(card + JOINT) for line in heard),
            "the card turned on " + card + " is heard", since=before)
        said = next((orca_session.notification(line) for line in (heard or [])
                     if (orca_session.notification(line) or "").startswith(card + JOINT)), card + JOINT + "?")
        known[card] = said.rsplit(JOINT, 1)[1]
        return known[card]

    while turns < 60:
        heard = session.speech.wait(lambda heard: notified(heard, pick) > turns or notified(heard, "ゲーム終了です"),
                                    "the next turn or the end comes", since=mark, seconds=40)
        if heard is None or notified(heard, "ゲーム終了です"):
            break
        turns += 1
        before = session.speech.mark()
        cards = [name for name in sorted(table()) if name not in gone]
        pair = next(((a, b) for a in cards for b in cards if a < b and known.get(a) and known.get(a) == known.get(b)), None)
        if pair is None:
            first = next((card for card in cards if card not in known), cards[0])
            kind = turn(first)
            second = next((card for card in cards if card != first and known.get(card) == kind), None)
            if second is None:
                second = next((card for card in cards if card != first and card not in known), None)
            if second is None:
                second = next(card for card in cards if card != first)
            pair = (first, second)
            turn(second)
        else:
            turn(pair[0])
            turn(pair[1])
        result = session.speech.wait(lambda heard: notified(heard, "当たり！") or notified(heard, "外れです"),
                                     "the turn's outcome is heard", since=before)
        if result is not None and notified(result, "当たり！"):
            gone.update(pair)
    session.speech.wait(lambda heard: notified(heard, "ゲーム終了です"), "the end of the game is heard", since=mark)
    heard = session.speech.since(mark)
    said = [orca_session.notification(line) for line in heard if orca_session.notification(line) is not None]
    print("pairs heard %d lines over %d turns" % (len(said), turns), flush=True)
    check(len(gone) == 32, "every pair found through the cards' actions: %d cards taken" % len(gone))
    # The end: the count, then the verdict the roulette stops on, not each one it runs past.
    check(sum(text.endswith("手で終了") for text in said) == 1, "the count of turns heard once")
    verdicts = [text for text in said if text in VERDICTS]
    check(len(verdicts) == 1, "the verdict heard once, not the roulette: " + repr(verdicts))
    turned = [text for text in said if text.rsplit(JOINT, 1)[-1] in KINDS]
    check(len(turned) == 2 * turns, "each card turned heard once: %d for %d turns" % (len(turned), turns))
    check(all(a != b for a, b in zip(said, said[1:])), "nothing said twice in a row")


def slots(session, window, frame):
    """Plays by keys until a win: the bet, the credits, each reel at rest and the message heard."""
    menu_shown(session, frame)
    mark = session.speech.mark()
    session.xdotool("key", "--window", window, "1")
    session.speech.wait(lambda heard: notified(heard, "クレジット 100"), "the credits are heard", since=mark)
    session.xdotool("key", "--window", window, "Up")
    session.speech.wait(lambda heard: notified(heard, "ベット 1"), "the bet is heard", since=mark)
    message = None
    plays = 0
    # A play in four wins on cherries alone; the message is the win's.
    while message is None and plays < 30:
        plays += 1
        credits = "クレジット %d" % (100 - plays)
        play = session.speech.mark()
        # Each press acts once, however early (a press made while the machine cannot take it waits
        # until it can): a press again only where none was heard for long, so Orca's lag on a busy
        # machine cannot make two plays of one.
        for _ in range(3):
            session.xdotool("key", "--window", window, "space")
            if session.speech.wait(lambda heard: notified(heard, credits), None, since=play, seconds=10):
                break
        if not check(notified(session.speech.since(play), credits) == 1, "the credits after the bet heard once: " + credits):
            break
        for reel in (1, 2, 3):
            def at_rest(heard, reel=reel):
                return [n for n in map(orca_session.notification, heard) if (n or "").startswith("リール%d%s" % (reel, JOINT))]
            for _ in range(3):
                session.xdotool("key", "--window", window, "space")
                if session.speech.wait(at_rest, None, since=play, seconds=10):
                    break
            check(len(at_rest(session.speech.since(play))) == 1, "reel %d is heard at rest once" % reel)
        heard = session.speech.wait(lambda heard: notified(heard, "Try EXTRA?"), None, since=play, seconds=4)
        if heard:
            message = "Try EXTRA?"
    check(message is not None, "a win's message is heard within %d plays" % plays)
    session.xdotool("key", "--window", window, "s")
    session.speech.wait(lambda heard: any((orca_session.notification(line) or "").startswith("クレジット ") and
                                          JOINT + "ベット 1" in (orca_session.notification(line) or "") for line in heard),
                        "s says the credits and the bet", since=mark)
    session.settle()
    said = [text for text in map(orca_session.notification, session.speech.since(mark)) if text is not None]
    print("slots heard over %d plays:" % plays, said, flush=True)


def main():
    session = orca_session.Session(XVFB, XDOTOOL, OPENBOX, OUTPUT)
    quib = session.start([QUIB], stderr=open(os.path.join(OUTPUT, "quib.err"), "w"))
    session.speech.wait(lambda heard: TITLE + " frame." in heard, "the window is heard by name as it becomes active")
    window = session.window(TITLE)
    app = session.application(TITLE)
    frame = orca_session.find(app, orca_session.pyatspi.ROLE_FRAME) if app else None
    # The focus is told after the frame (and told again a second on, where the bridge was still
    # learning its listeners): typed before then, the first value would be heard as the focus.
    session.speech.wait(lambda heard: any(line.startswith("0 read only text") for line in heard),
                        "the display is heard as the focus")
    session.settle()
    session.settle()
    calculator(session, window)
    # The state of a game on s, and every game played to its end, from the menu the game key opens.
    mark = session.speech.mark()
    session.xdotool("key", "--window", window, "g")
    if frame is not None:
        menu_shown(session, frame)
    session.xdotool("key", "--window", window, "Down")
    session.speech.wait(lambda heard: any(line.startswith("スロットマシン") for line in heard), "the cursor's title is heard",
                        since=mark)
    if frame is not None:
        reversi(session, window, frame)
        pairs(session, window, frame)
        slots(session, window, frame)
    quib.terminate()


orca_session.run(main)
