// The calculator by keyboard and the clipboard, driven headless as a person would type.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/scenario/harness.h"

namespace {

using scenario::Replay;

// A click on a key's cap at T, in script lines: the press comes 0.1 ms after the move.
std::string Click(char key, int time, int hold = 60) {
  const scenario::Point p = scenario::KeyCentre(key);
  return std::to_string(time) + " click left " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
         std::to_string(hold) + "\n";
}

// A key going down at the very moment a click at T presses the mouse button. The pointer moves
// as for the click, so that the two runs differ in nothing but the hand that presses.
std::string Type(const std::string& name, char code, int time, int hold = 60) {
  const scenario::Point p = scenario::KeyCentre(code);
  return std::to_string(time) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" +
         std::to_string(time) + ".1 key " + name + " " + std::to_string(hold) + "\n";
}

struct KeyName {
  const char* name;
  char code;  // the cap it presses
};

constexpr KeyName KeyNames[] = {
    {"0", '0'},          {"1", '1'},          {"2", '2'},         {"3", '3'},           {"4", '4'},
    {"5", '5'},          {"6", '6'},          {"7", '7'},         {"8", '8'},           {"9", '9'},
    {"KP_0", '0'},       {"KP_1", '1'},       {"KP_2", '2'},      {"KP_3", '3'},        {"KP_4", '4'},
    {"KP_5", '5'},       {"KP_6", '6'},       {"KP_7", '7'},      {"KP_8", '8'},        {"KP_9", '9'},
    {"period", '.'},     {"comma", '.'},      {"KP_Decimal", '.'}, {"plus", '+'},        {"KP_Add", '+'},
    {"minus", '-'},      {"KP_Subtract", '-'}, {"asterisk", '*'}, {"KP_Multiply", '*'}, {"x", '*'},
    {"slash", '/'},      {"KP_Divide", '/'},  {"equal", '='},     {"Return", '='},      {"KP_Enter", '='},
    {"Escape", 'A'},     {"Delete", 'C'},     {"BackSpace", 'C'},
};

// One key name for each cap, for sequences written as key codes.
std::string NameOf(char code, std::mt19937& random) {
  std::vector<const char*> names;
  for (const KeyName& k : KeyNames) {
    if (k.code == code) names.push_back(k.name);
  }
  return names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
}

// The same key codes clicked and typed, at the same times with the same holds.
struct Twins {
  std::string clicked;
  std::string typed;
};

Twins Sequence(std::string_view codes, int start, int gap, std::mt19937& random) {
  Twins twins;
  int time = start;
  for (const char code : codes) {
    twins.clicked += Click(code, time);
    twins.typed += Type(NameOf(code, random), code, time);
    time += gap;
  }
  twins.clicked += std::to_string(time) + " close\n";
  twins.typed += std::to_string(time) + " close\n";
  return twins;
}

TEST(KeyboardMap, EachKeyShowsWhatAClickOnItsCapShows) {
  // 12 + 3, the key, 4 =: each cap leaves a different display at the end.
  const struct {
    char code;
    const char* last;
  } ends[] = {{'0', " 316"}, {'1', " 326"}, {'2', " 336"}, {'3', " 346"}, {'4', " 356"}, {'5', " 366"},
              {'6', " 376"}, {'7', " 386"}, {'8', " 396"}, {'9', " 406"}, {'.', " 15.4"}, {'+', " 19"},
              {'-', " 11"},  {'*', " 60"},  {'/', " 3.75"}, {'=', " 4"}, {'A', "4"},    {'C', " 16"}};
  for (const KeyName& key : KeyNames) {
    std::string before, after;
    int time = 500;
    for (const char code : std::string_view("12+3")) before += Click(code, (time += 200));
    const int at = (time += 200);
    for (const char code : std::string_view("4=")) after += Click(code, (time += 200));
    const std::string close = std::to_string(time + 200) + " close\n";
    const auto clicked = Replay(before + Click(key.code, at) + after + close);
    const auto typed = Replay(before + Type(key.name, key.code, at) + after + close);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    EXPECT_EQ(typed.trace, clicked.trace) << key.name;
    for (const auto& end : ends) {
      if (end.code == key.code) {
        EXPECT_EQ(typed.Displays().back(), end.last) << key.name;
      }
    }
  }
}

TEST(KeyboardMap, SequencesThatEndInErrBeepAsTheyDoClicked) {
  std::mt19937 random(7);
  for (const std::string& codes : {std::string("5/0="), std::string("-.="), std::string("-.+"),
                                  std::string(40, '9') + "+", std::string("5/0==")}) {
    const Twins twins = Sequence(codes, 500, 200, random);
    const auto clicked = Replay(twins.clicked);
    const auto typed = Replay(twins.typed);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    EXPECT_EQ(typed.trace, clicked.trace) << codes;
    EXPECT_EQ(typed.Displays().back(), "ERR") << codes;
    EXPECT_EQ(typed.Count("beep"), 1) << codes;
  }
}

TEST(KeyboardMap, AKeyHeldThroughTheErrorTrapActsOnceMoreOnTheClearedRegisters) {
  // - . then + held: "-." cannot be read, ERR; the held + stands in the cleared entry, so 5 =
  // gives 0 + 5. Without the second go the display would stay at the typed 5.
  const std::string start = Click('-', 500) + Click('.', 700);
  const std::string end = Click('5', 2000) + Click('=', 2200) + "2500 close\n";
  const auto clicked = Replay(start + Click('+', 900, 800) + end);
  const auto typed = Replay(start + Type("KP_Add", '+', 900, 800) + end);
  ASSERT_EQ(typed.status, 0) << typed.errors;
  EXPECT_EQ(typed.trace, clicked.trace);
  EXPECT_EQ(typed.Displays(), (std::vector<std::string>{"0", "-.", "ERR", "5", " 5"}));
  // The + cap shows after the trap, until the release at 1700.
  const int err = typed.Find("display \"ERR\"");
  const int cap = typed.Find("image sprite 0 176 24 16 104 104", err);
  ASSERT_GT(cap, err);
  EXPECT_GE(typed.lines[cap + 1].time, 1'700'000);
}

TEST(KeyboardProperty, RandomSequencesTypedShowExactlyWhatTheyShowClicked) {
  constexpr std::string_view Caps = "0123456789.+-*/=AC";
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  for (int run = 0; run < 25; ++run) {
    std::string codes;
    const int length = std::uniform_int_distribution<int>(1, 16)(random);
    for (int i = 0; i < length; ++i) {
      // Digits more often than the rest, so that numbers get long enough to overflow now and then.
      codes += std::uniform_int_distribution<int>(0, 2)(random) == 0
                   ? Caps[std::uniform_int_distribution<std::size_t>(0, Caps.size() - 1)(random)]
                   : static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    }
    const int gap = std::uniform_int_distribution<int>(100, 400)(random);
    const Twins twins = Sequence(codes, 500, gap, random);
    const auto clicked = Replay(twins.clicked);
    const auto typed = Replay(twins.typed);
    ASSERT_EQ(typed.status, 0) << typed.errors;
    ASSERT_EQ(typed.trace, clicked.trace) << "seed " << seed << ", keys " << codes;
  }
}

TEST(KeyboardTurns, AKeyPressedWhileTheMouseHoldsACapWaitsForTheRelease) {
  const auto run = Replay(Click('1', 500, 500) + "700 key 2 10\n1200 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "12"}));
  EXPECT_GE(run.Matching("display \"12\"").front().time, 1'000'000);
}

TEST(KeyboardTurns, AKeyPressedWhileAnotherIsHeldWaitsForItsRelease) {
  const auto run = Replay("500 keydown 1\n600 key 2 5\n650 key 3 5\n900 keyup 1\n1300 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "12", "123"}));
  EXPECT_GE(run.Matching("display \"12\"").front().time, 900'000);
  // Each tap still shows its cap for 40 ms.
  EXPECT_GE(run.Matching("display \"123\"").front().time, 940'000);
}

TEST(KeyboardTurns, AMousePressStillHeldWhenTheKeyComesUpActsThen) {
  const scenario::Point two = scenario::KeyCentre('2');
  const auto run = Replay("500 keydown 1\n600 press left " + std::to_string(two.x) + " " + std::to_string(two.y) +
                          "\n800 keyup 1\n1000 release left\n1300 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "12"}));
  EXPECT_GE(run.Matching("display \"12\"").front().time, 800'000);
}

TEST(KeyboardTurns, AutoRepeatAndKeysThatPressNoCapDoNothing) {
  // The window system repeats a held key as more downs; letters and Ctrl with a digit press nothing,
  // and a held letter holds up no one.
  const auto run = Replay(
      "500 keydown 7\n550 keydown 7\n600 keydown 7\n700 keyup 7\n"
      "800 keydown q\n900 key ctrl+8\n1000 key 8\n1100 keyup q\n1300 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "7", "78"}));
  EXPECT_LT(run.Matching("display \"78\"").front().time, 1'100'000);
}

TEST(KeyboardTurns, KeysTypedWhileTheProgramStartsWaitForTheCalculator) {
  const auto run = Replay("0 key 4 0\n0 key KP_2 0\n300 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "4", "42"}));
}

TEST(KeyboardTurns, KeysDoNothingOnTheGameMenuNorLaterOnTheCalculator) {
  const std::string gameKey = "500 click left 148 112\n";
  const auto run = Replay(gameKey +
                          "1000 key 5\n1100 key Return\n1200 clipboard \"9\"\n1300 key ctrl+v\n1400 key Escape\n"
                          "1500 key ctrl+c\n1600 keydown 6\n"
                          "2000 click left 148 112\n"  // back
                          "2500 keyup 6\n2600 key 3\n2900 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "3"}));
  EXPECT_EQ(run.Count("beep"), 0);
  EXPECT_EQ(run.Count("clipboard"), 0);
  EXPECT_EQ(run.Matching("size").back().event, "size 168 128");
}

TEST(Copy, PutsTheNumberShownWithoutItsPadding) {
  const struct {
    const char* keys;
    const char* copied;
  } cases[] = {
      {"0", "0"}, {"7*8=", "56"}, {"6*6=", "36"}, {"5/0=", "ERR"}, {"-5", "-5"}, {"12.5", "12.5"}, {"1/3=", ".333333"},
  };
  for (const auto& c : cases) {
    const auto run = Replay(scenario::ClickKeys(c.keys, 500, 200) + "5000 key ctrl+c\n5300 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto copies = run.Matching("clipboard ");
    ASSERT_EQ(copies.size(), 1U) << c.keys;
    EXPECT_EQ(copies[0].event, std::string("clipboard \"") + c.copied + "\"") << c.keys;
    EXPECT_GE(copies[0].time, 5'000'000);
    EXPECT_LT(run.Matching("image sprite").back().time, 5'000'000) << "a copy shows no cap";
  }
}

// The clipboard's text as a script writes it.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n' || c == '\t') {
      out += c == '\n' ? "\\n" : "\\t";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

TEST(Paste, EntersAPlainNumberAsTypedAndBeepsAtAnythingElse) {
  const std::string digits300 = [] {
    std::string d;
    for (int i = 0; i < 300; ++i) d += static_cast<char>('1' + i % 9);
    return d;
  }();
  const struct {
    std::string clipboard;
    std::string then;  // keys clicked after the paste
    std::vector<std::string> displays;
    int beeps;
  } cases[] = {
      {"1,234.5", "+1=", {"0", "1234.5", " 1234.5", "1", " 1235.5"}, 0},
      {" 42 ", "*2=", {"0", "42", " 42", "2", " 84"}, 0},
      {"\t42\n", "", {"0", "42"}, 0},
      {"-7", "=", {"0", "-7", "-7"}, 0},
      {"1\u2009000\u202F000", "", {"0", "1000000"}, 0},
      {"1'000", "", {"0", "1000"}, 0},
      {".5", "", {"0", ".5"}, 0},
      {"1e5", "", {"0"}, 1},
      {"hello", "", {"0"}, 1},
      {"", "", {"0"}, 1},
      {"1.2.3", "", {"0"}, 1},
      {"-", "", {"0"}, 1},
      {"+5", "", {"0"}, 1},
      {"4 2", "", {"0"}, 1},
      {digits300, "", {"0", digits300}, 0},
  };
  for (const auto& c : cases) {
    const auto run = Replay("500 clipboard " + Quoted(c.clipboard) + "\n600 key ctrl+v\n" +
                            scenario::ClickKeys(c.then, 1000, 200) + "3000 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.Displays(), c.displays) << c.clipboard;
    EXPECT_EQ(run.Count("beep"), c.beeps) << c.clipboard;
  }
}

TEST(Paste, ANumberLongerThanTheKeypadTakesIsCutWhereTypingWouldBe) {
  const std::string digits(1200, '7');
  const auto pasted = Replay("500 clipboard \"" + digits + "\"\n600 key ctrl+v\n+200 key plus\n+200 close\n");
  ASSERT_EQ(pasted.status, 0) << pasted.errors;
  const auto shown = pasted.Displays();
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(shown[1], std::string(1000, '7'));
  EXPECT_EQ(shown[2], "ERR");  // a thousand sevens exceed the single range, as typed they would
}

TEST(Paste, FollowsWhatWasTypedBeforeAsTypingWould) {
  // After 5 ×, a pasted -7 is typed as − 7: the minus replaces the ×, as the keypad's own minus
  // would; after "=" the paste starts a new entry; the program's own copy pastes back.
  const struct {
    const char* before;
    const char* clipboard;
    const char* after;
    const char* last;
  } cases[] = {
      {"5*", "-7", "=", "-2"},
      {"5*", "7", "=", " 35"},
      {"2+3=", "10", "+1=", " 11"},
      {"12", "34", "", "1234"},
  };
  for (const auto& c : cases) {
    const auto run = Replay(scenario::ClickKeys(c.before, 500, 200) + "1400 clipboard \"" + c.clipboard +
                            "\"\n1500 key ctrl+v\n" + scenario::ClickKeys(c.after, 1800, 200) + "3000 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.Displays().back(), c.last) << c.before << " " << c.clipboard;
  }
  const auto own = Replay(scenario::ClickKeys("7*8=", 500, 200) +
                          "1400 key ctrl+c\n1500 key Escape\n1600 key ctrl+v\n1700 key asterisk\n1800 key 2\n"
                          "1900 key Return\n2000 key ctrl+c\n2300 close\n");
  ASSERT_EQ(own.status, 0) << own.errors;
  EXPECT_EQ(own.Matching("clipboard").back().event, "clipboard \"112\"");
}

}  // namespace
