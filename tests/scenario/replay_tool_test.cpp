// quib-replay as a program: its command line, its exit codes and its interactive mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "replay/script.h"
#include "tests/scenario/harness.h"
#include "top/games.h"

namespace {

// Starts the two programs as child processes and compares their exit status, standard output and
// standard error with exact expectations. RunProgram does this through files: it writes the input,
// forks, waits for the child and reads back what it printed. The interactive test cannot work that
// way, since it must read an answer before it writes the next lines, so it holds two pipes to a
// live child. The ReplayScript tests start no process and pull events straight from the reader
// with Peek and Pop.
struct Result {
  // The exit code, or -1 when the child was ended by a signal, so a crash cannot pass for an
  // expected 0 or 2.
  int status;
  std::string out;
  std::string err;
};

// Runs the program with the arguments, feeding it the input on standard input.
Result RunProgram(const char* program, const std::vector<std::string>& args, const std::string& input = "") {
  // Each test runs in its own process, maybe at the same time as the others: files of its own.
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  // The names come from the running test, not from the call, so a second call in one test
  // overwrites the files of the first. That works because each call has read its output into
  // strings before it returns.
  const std::string outPath = scenario::OutputPath(name + ".out");
  const std::string errPath = scenario::OutputPath(name + ".err");
  const std::string inPath = scenario::OutputPath(name + ".in");
  // The stream is a temporary, destroyed at the end of this statement. The input is therefore
  // flushed and closed before the fork, and the child finds it complete.
  std::ofstream(inPath) << input;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptors 0, 1 and 2 survive execv, so the program reads and writes the three files
    // without knowing of them. Output and errors go to separate files, which lets a test demand
    // that one of them is empty.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // By convention the first argument is the program's own name. The pointers lead into args,
    // which outlives the execv, and the list must end in a null pointer.
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    // Reached only if execv failed. _exit leaves without running the exit handlers or flushing the
    // stdio buffers copied from the test process, which would otherwise print the parent's pending
    // output twice. No test here expects 127.
    _exit(127);
  }
  int status = 0;
  // The wait has to come before the files are read: only once the child has ended is its output
  // sure to be whole.
  waitpid(child, &status, 0);
  const auto slurp = [](const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outPath), slurp(errPath)};
}

Result RunTool(const std::vector<std::string>& args, const std::string& input = "") {
  return RunProgram(QUIB_REPLAY, args, input);
}

TEST(ReplayTool, RunsAScriptFromAFileOrStandardInput) {
  // The second time is relative: 500 + 300 gives the 800.00 in the end line looked for below. The
  // click lands on the calculator's 1 key, which is why the display then shows "1".
  const std::string script = "500 click left 20 88\n+300 close\n";
  const std::string path = scenario::OutputPath("tool-script.txt");
  std::ofstream(path) << script;
  const Result fromFile = RunTool({path});
  const Result fromInput = RunTool({"-"}, script);
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  // The script's path must not leak into the output, or the two runs would differ.
  EXPECT_EQ(fromFile.out, fromInput.out);
  EXPECT_NE(fromFile.out.find("display \"1\"\n"), std::string::npos);
  EXPECT_NE(fromFile.out.find("800.00 end\n"), std::string::npos);
}

// Both programs answer --help and --version and exit 0; anything else is a line naming the first
// wrong argument, the usage line, and exit code 2. None of these needs a display.
TEST(CommandLine, HelpVersionAndUnknownOptions) {
  const std::string quibUsage =
      "usage: quib [--record FILE] [--trace FILE] [--play SCRIPT] [--lang=ja|en]\n"
      "       quib --help | --version\n";
  const std::string replayUsage =
      "usage: quib-replay [--lang=ja|en] SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
      "       quib-replay --help | --version\n";
  // Each case is one call. The first wrong argument is the one named: for --version --bogus that
  // is --bogus, while for --help --version it is the second, valid option, since nothing may
  // follow the first. A script that cannot be read also gives 2, but without the usage line, as
  // the command line itself was well formed.
  const struct {
    const char* program;
    std::vector<std::string> args;
    int status;
    std::string out;  // what standard output starts with; "" for nothing at all
    // Compared whole, unlike the output, so any stray warning on standard error fails the case.
    std::string err;
  } cases[] = {
      {QUIB, {"--help"}, 0, quibUsage, ""},
      {QUIB, {"--version"}, 0, "quib 1.0\n", ""},
      {QUIB, {"--bogus"}, 2, "", "quib: unknown option '--bogus'\n" + quibUsage},
      {QUIB, {"-h"}, 0, quibUsage, ""},
      {QUIB, {"-V"}, 0, "quib 1.0\n", ""},
      {QUIB, {"--vers"}, 0, "quib 1.0\n", ""},
      {QUIB, {"-x"}, 2, "", "quib: unknown option '-x'\n" + quibUsage},
      {QUIB, {"-"}, 2, "", "quib: unexpected argument '-'\n" + quibUsage},
      {QUIB, {"-h", "-V"}, 2, "", "quib: unexpected argument '-V'\n" + quibUsage},
      {QUIB, {"--record=a", "--record", "b"}, 2, "", "quib: option '--record' given twice\n" + quibUsage},
      {QUIB, {"--trace=a", "-h"}, 2, "", "quib: unexpected argument '-h'\n" + quibUsage},
      {QUIB, {"some-file"}, 2, "", "quib: unexpected argument 'some-file'\n" + quibUsage},
      {QUIB, {"--help", "--version"}, 2, "", "quib: unexpected argument '--version'\n" + quibUsage},
      {QUIB, {"--version", "--bogus"}, 2, "", "quib: unknown option '--bogus'\n" + quibUsage},
      {QUIB, {"--help", "--record", "x"}, 2, "", "quib: unexpected argument '--record'\n" + quibUsage},
      {QUIB, {"--record"}, 2, "", "quib: option '--record' needs a file\n" + quibUsage},
      {QUIB, {"--play", "a", "--trace", "b", "--play", "c"}, 2, "", "quib: option '--play' given twice\n" + quibUsage},
      {QUIB, {"--trace", "a", "b"}, 2, "", "quib: unexpected argument 'b'\n" + quibUsage},
      {QUIB, {"--lang=fr"}, 2, "", "quib: --lang: unknown language 'fr' (ja or en)\n" + quibUsage},
      {QUIB, {"--lang", "JA"}, 2, "", "quib: --lang: unknown language 'JA' (ja or en)\n" + quibUsage},
      {QUIB, {"--trace", "a", "--lang"}, 2, "", "quib: option '--lang' needs ja or en\n" + quibUsage},
      {QUIB, {"--lang=en", "--lang", "en"}, 2, "", "quib: option '--lang' given twice\n" + quibUsage},
      {QUIB, {"--help", "--lang=en"}, 2, "", "quib: unexpected argument '--lang=en'\n" + quibUsage},
      {QUIB, {"--lang=en", "x"}, 2, "", "quib: unexpected argument 'x'\n" + quibUsage},
      {QUIB_REPLAY, {"--help"}, 0, replayUsage, ""},
      {QUIB_REPLAY, {"--version"}, 0, "quib-replay 1.0\n", ""},
      {QUIB_REPLAY, {}, 2, "", "quib-replay: no script named\n" + replayUsage},
      {QUIB_REPLAY, {"a", "b"}, 2, "", "quib-replay: unexpected argument 'b'\n" + replayUsage},
      {QUIB_REPLAY, {"--bogus"}, 2, "", "quib-replay: unknown option '--bogus'\n" + replayUsage},
      {QUIB_REPLAY, {"--help", "x"}, 2, "", "quib-replay: unexpected argument 'x'\n" + replayUsage},
      {QUIB_REPLAY, {"-h"}, 0, replayUsage, ""},
      {QUIB_REPLAY, {"-V"}, 0, "quib-replay 1.0\n", ""},
      {QUIB_REPLAY, {"-V", "-"}, 2, "", "quib-replay: unexpected argument '-'\n" + replayUsage},
      {QUIB_REPLAY, {"/no/such/file"}, 2, "", "quib-replay: cannot read /no/such/file: No such file or directory\n"},
      {QUIB_REPLAY, {"--lang=en", "/no/such/file"}, 2, "", "quib-replay: cannot read /no/such/file: No such file or directory\n"},
      {QUIB_REPLAY, {"/no/such/file", "--lang", "ja"}, 2, "", "quib-replay: cannot read /no/such/file: No such file or directory\n"},
      {QUIB_REPLAY, {"--lang=fr", "a"}, 2, "", "quib-replay: --lang: unknown language 'fr' (ja or en)\n" + replayUsage},
      {QUIB_REPLAY, {"--lang=", "a"}, 2, "", "quib-replay: --lang: unknown language '' (ja or en)\n" + replayUsage},
      {QUIB_REPLAY, {"a", "--lang"}, 2, "", "quib-replay: option '--lang' needs ja or en\n" + replayUsage},
      {QUIB_REPLAY, {"--lang=en", "--lang=ja", "a"}, 2, "", "quib-replay: option '--lang' given twice\n" + replayUsage},
      {QUIB_REPLAY, {"--lang=en"}, 2, "", "quib-replay: no script named\n" + replayUsage},
  };
  for (const auto& c : cases) {
    std::string call = c.program;
    for (const std::string& arg : c.args) call += " " + arg;
    const Result result = RunProgram(c.program, c.args);
    EXPECT_EQ(result.status, c.status) << call;
    // Every string starts with "", so the first half alone would accept any output when none is
    // expected. The second half makes an empty expectation mean exactly that.
    EXPECT_TRUE(result.out.starts_with(c.out) && (!c.out.empty() || result.out.empty())) << call << ": " << result.out;
    EXPECT_EQ(result.err, c.err) << call;
  }
}

TEST(CommandLine, HelpPointsToTheManualPage) {
  const Result result = RunProgram(QUIB, {"--help"});
  // Searched for anywhere in the output, because the table of calls above checks only how the help
  // begins.
  EXPECT_NE(result.out.find("How to play each game: man quib; before it is installed, man -l docs/man/quib.1 in\n"
                            "its source.\n"),
            std::string::npos)
      << result.out;
}

// The help's paragraph of keys tells each game's, whole words on lines of at most 91 columns.
TEST(CommandLine, HelpTellsTheKeysOfEveryGame) {
  const Result result = RunProgram(QUIB, {"--help"});
  const std::size_t start = result.out.find("The calculator also takes the keyboard:");
  // The paragraph runs up to the first blank line after its heading. If the heading is missing,
  // this search fails too, and the two assertions stop the test before substr is given a bad
  // position.
  const std::size_t end = result.out.find("\n\n", start);
  ASSERT_NE(start, std::string::npos) << result.out;
  ASSERT_NE(end, std::string::npos) << result.out;
  std::istringstream lines(result.out.substr(start, end - start));
  std::string joined;
  for (std::string line; std::getline(lines, line);) {
    // size() counts bytes, which equal columns only while the help is plain ASCII.
    EXPECT_LE(line.size(), 91u) << line;
    // A space at either end of a line would become a double space when the lines are joined, and
    // the searches below would miss a phrase that wraps there.
    EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << '"' << line << '"';
    // Lines are joined by one space, so a phrase is found wherever the paragraph happens to break
    // it.
    joined += (joined.empty() ? "" : " ") + line;
  }
  std::string digits;
  // Builds the numbers from the list of games itself: three games would give " 1 2 3". Adding a
  // game without updating the help therefore fails here.
  for (std::size_t n = 1; n <= top::Games().All().size(); ++n) digits += ' ' + std::to_string(n);
  EXPECT_NE(joined.find("On the menu" + digits + " choose a game"), std::string::npos) << joined;
  for (const shell::Game* game : top::Games().All()) {
    // Each game's keysHelp has to appear word for word; rewording it in one place only breaks this
    // test.
    EXPECT_NE(joined.find(game->keysHelp), std::string::npos) << game->name << ": " << joined;
  }
}

TEST(ReplayTool, AMalformedLineIsNamedAndNothingRunsPastIt) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"100 move 1 1\n\n# fine\n200 prss left\n", "quib-replay: line 4: unknown event \"prss\"\n"},
      {"100 move 1 1\n50 move 2 2\n", "quib-replay: line 2: time goes backwards\n"},
      {"100 move 1 1\nclock 10:00:00\n", "quib-replay: line 2: clock after the first timed line\n"},
      {"clock 25:00:00\n", "quib-replay: line 1: expected clock HH:MM:SS\n"},
      {"100 click middle 1 1\n", "quib-replay: line 1: click: expected left or right\n"},
      {"100 move 1\n", "quib-replay: line 1: move: expected X Y\n"},
      {"abc move 1 1\n", "quib-replay: line 1: expected a time, clock or a comment, not \"abc\"\n"},
      {"100 key 1\n200 key seven\n", "quib-replay: line 2: key: unknown key \"seven\"\n"},
      {"100 key KP_7\n200 key kp_7\n", "quib-replay: line 2: key: unknown key \"kp_7\"\n"},
      {"100 keydown ctrl+\n", "quib-replay: line 1: keydown: unknown key \"ctrl+\"\n"},
      {"100 keydown ctrl+ctrl+c\n", "quib-replay: line 1: keydown: unknown key \"ctrl+ctrl+c\"\n"},
      {"100 keyup\n", "quib-replay: line 1: keyup: expected NAME\n"},
      {"100 keyup 7 60\n", "quib-replay: line 1: keyup: expected NAME\n"},
      {"100 key 7 -5\n", "quib-replay: line 1: key: the hold cannot be negative\n"},
      {"100 key 7 60 1\n", "quib-replay: line 1: key: expected NAME [HOLD]\n"},
      {"100 clipboard 42\n", "quib-replay: line 1: clipboard: expected \"TEXT\"\n"},
      {"100 clipboard \"42\n", "quib-replay: line 1: clipboard: expected \"TEXT\"\n"},
      {"100 clipboard \"4\\2\"\n", "quib-replay: line 1: clipboard: expected \"TEXT\"\n"},
      {"100 clipboard \"42\" 7\n", "quib-replay: line 1: clipboard: expected \"TEXT\"\n"},
      // A word is quoted as a terminal may show it: the C0 and C1 controls, DEL, the line and
      // paragraph separators and what is not UTF-8 (an overlong form, a surrogate, past U+10FFFF, a sequence cut short) as bytes.
      {"100 \x1b[2J\x01\x7f\xc2\x85 1 1\n", "quib-replay: line 1: unknown event \"\\e[2J\\x01\\x7f\\xc2\\x85\"\n"},
      {"100 a\xe2\x80\xa8" "b\xe2\x80\xa9" "c 1 1\n",
       "quib-replay: line 1: unknown event \"a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9c\"\n"},
      {"100 \xc3\xa9\xe6\x97\xa5\xc2\xa0\xf0\x9f\x8e\xb0 1 1\n",
       "quib-replay: line 1: unknown event \"\xc3\xa9\xe6\x97\xa5\xc2\xa0\xf0\x9f\x8e\xb0\"\n"},
      {"100 \xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe3\x81" "a 1 1\n",
       "quib-replay: line 1: unknown event \"\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xe3\\x81" "a\"\n"},
      {"100 move \x1b]0;x\x07 1\n", "quib-replay: line 1: expected a whole number, not \"\\e]0;x\\x07\"\n"},
  };
  for (const auto& c : cases) {
    // Two good lines follow the bad one. Had the tool carried on, the click would show "1" and the
    // close would print an end line; the last two checks look for exactly these traces.
    const Result result = RunTool({"-"}, std::string(c.script) + "900 click left 20 88\n1000 close\n");
    EXPECT_EQ(result.status, 2) << c.script;
    EXPECT_EQ(result.err, c.message) << c.script;
    EXPECT_EQ(result.out.find("display \"1\""), std::string::npos) << c.script;
    EXPECT_EQ(result.out.find("end"), std::string::npos) << c.script;
  }
}

// Editors of other systems start a file with a byte order mark: the script is read past it.
TEST(ReplayTool, AByteOrderMarkIsReadPast) {
  // The script opens with a clock line, so a mark left in place would stick to the word clock and
  // make it unknown.
  const std::string script = "clock 12:00:07\n500 click left 20 88\n+300 close\n";
  const Result plain = RunTool({"-"}, script);
  const Result marked = RunTool({"-"}, "\xef\xbb\xbf" + script);
  EXPECT_EQ(marked.status, 0) << marked.err;
  EXPECT_EQ(marked.out, plain.out);
  // Only at the very start: anywhere else it is a word as any other.
  const Result later = RunTool({"-"}, "500 click left 20 88\n\xef\xbb\xbf+300 close\n");
  // The mark comes back as it was written: unlike the line separators in the table above, it is
  // not among the characters shown as bytes.
  EXPECT_EQ(later.err, "quib-replay: line 2: expected a time, clock or a comment, not \"\xef\xbb\xbf+300\"\n");
}

// A snapshot is not written over the script being read, whatever name the script gives it.
TEST(ReplayTool, ASnapshotIsNotWrittenOverTheScriptOnStandardInput) {
  // RunProgram stores the input under this test's name with ".in", so the script below names the
  // very file it is being read from. If the naming there changes, it must change here too, or the
  // snapshot would go to an unrelated file.
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string script = "500 snapshot " + scenario::OutputPath(name + ".in") + "\n+100 close\n";
  const Result result = RunTool({"-"}, script);
  EXPECT_EQ(result.status, 2);
  // Only the two ends of the message are compared; the path quoted between them depends on where
  // the test output goes.
  EXPECT_TRUE(result.err.starts_with("quib-replay: line 1: snapshot: \"")) << result.err;
  EXPECT_TRUE(result.err.ends_with("\" is the script\n")) << result.err;
  std::ifstream in(scenario::OutputPath(name + ".in"));
  // The refusal must also leave the file untouched, not merely report an error after emptying it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), script);
}

// The reader on its own, taking every event as a run would: relative times that add up past
// thirty years are refused, where they would once have overflowed the clock.
TEST(ReplayScript, RelativeTimesCannotAddUpPastTheLongestScript) {
  std::string text;
  for (int i = 0; i < 10'000; ++i) text += "+999999999999 move 1 1\n";
  std::istringstream in(text);
  replay::Script script(in);
  std::string error;
  try {
    // Peek looks at the next event and Pop moves past it, as a run does. The loop ends by the
    // reader's exception or at a Close; in the second case error stays empty and the comparison at
    // the end fails.
    for (std::int64_t last = 0;; script.Pop()) {
      const driver::ScriptEvent& event = script.Peek();
      ASSERT_GE(event.time, last) << "events out of time order";
      last = event.time;
      if (event.kind == driver::ScriptEvent::Input && event.input.kind == screen::InputEvent::Close) break;
    }
  } catch (const replay::ScriptError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "line 2: time beyond 1000000000000 ms");
}

// Key lines give a down and an up; a clipboard line keeps its quoted text whole, spaces and #
// included, with its escapes read back. (The run ends at the last line, before KP_Enter is up.)
TEST(ReplayScript, KeyAndClipboardLinesGiveTheirEvents) {
  std::istringstream in(
      "100 key ctrl+c\n"
      "200 key KP_Enter 500\n"
      "300 keydown x\n"
      "+10 keyup x\n"
      "400 clipboard \" 1,234 # \\\"a\\\\b\\n\"   # a comment\n"
      "500 clipboard \"\"\n");
  replay::Script script(in);
  std::vector<std::string> events;
  for (;; script.Pop()) {
    const driver::ScriptEvent& event = script.Peek();
    const screen::InputEvent& input = event.input;
    // The script has no close line of its own: the reader supplies a Close at the time of the last
    // line, 500 ms. KP_Enter, held for 500 ms from 200, would rise at 700 and so is not in the
    // list.
    if (input.kind == screen::InputEvent::Close) break;
    std::string line = std::to_string(event.time / 1000) + " ";
    if (input.kind == screen::InputEvent::Clipboard) {
      line += "clipboard [" + input.text + "]";
    } else {
      // Whatever is not a key going down is taken for one going up, which is enough for a script
      // of key and clipboard lines only.
      line += (input.kind == screen::InputEvent::KeyDown ? "down " : "up ") + screen::StrokeName(input.stroke);
    }
    events.push_back(line);
  }
  // A key line without a hold lasts 60 ms, so ctrl+c goes down at 100 and up at 160. In the
  // clipboard text the escapes have become a quote, a backslash and a line feed, while the comment
  // after the closing quote is gone.
  EXPECT_EQ(events, (std::vector<std::string>{"100 down ctrl+c", "160 up ctrl+c", "200 down KP_Enter", "300 down x",
                                              "310 up x", "400 clipboard [ 1,234 # \"a\\b\n]", "500 clipboard []"}));
}

TEST(ReplayTool, InteractivePlayersReadUpToEachSync) {
  int toTool[2], fromTool[2];
  ASSERT_EQ(pipe(toTool), 0);
  ASSERT_EQ(pipe(fromTool), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(toTool[0], 0);
    dup2(fromTool[1], 1);
    // The child must drop its copy of the writing end of its own input, or it would never see end
    // of file there once the test closes its side.
    close(toTool[1]);
    close(fromTool[0]);
    execl(QUIB_REPLAY, QUIB_REPLAY, "-", nullptr);
    _exit(127);
  }
  close(toTool[0]);
  // While the test still held this writing end, a tool that died early would leave fgets waiting
  // for ever instead of returning null.
  close(fromTool[1]);
  FILE* to = fdopen(toTool[1], "w");
  FILE* from = fdopen(fromTool[0], "r");
  // Returns everything up to and including the next sync line, or up to end of file if there is
  // none. Call it only after a sync has been sent and flushed, or after the input is closed;
  // otherwise it blocks.
  const auto readUntilSync = [&] {
    std::string seen;
    char line[512];
    while (fgets(line, sizeof line, from) != nullptr) {
      seen += line;
      if (std::string(line).find(" sync\n") != std::string::npos) break;
    }
    return seen;
  };
  // The driver answers what it sees: it presses 1 only after the start-up showed "0".
  fputs("100 sync\n", to);
  // Without the flush the line would stay in this process's buffer, with the tool waiting for
  // input and the test waiting for output.
  fflush(to);
  const std::string first = readUntilSync();
  EXPECT_NE(first.find("display \"0\""), std::string::npos);
  EXPECT_NE(first.find("100.00 sync\n"), std::string::npos);
  // Relative times carry on across the sync: 100 + 100 puts the click at 200, and 200 more puts
  // the second sync at 400.
  fputs("+100 click left 20 88\n+200 sync\n", to);
  fflush(to);
  const std::string second = readUntilSync();
  EXPECT_NE(second.find("display \"1\""), std::string::npos);
  EXPECT_NE(second.find("400.00 sync\n"), std::string::npos);
  fputs("+10 close\n", to);
  // Closing flushes the last line and gives the tool its end of file.
  fclose(to);
  // No sync follows this time, so the call reads to end of file. Draining the pipe before waitpid
  // matters: a child blocked on a full pipe would never exit.
  const std::string rest = readUntilSync();
  EXPECT_NE(rest.find("410.00 end\n"), std::string::npos);
  fclose(from);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
