// Both programs' command lines as a person meets them, under a real display: each case's exit
// status and its standard error, exactly; and a recording session killed half-way.
#include <signal.h>

#include "window_fixture.h"

namespace window_test {
namespace {

const std::string QuibUsage =
    "usage: quib [--record FILE] [--trace FILE] [--play SCRIPT] [--lang=ja|en]\n"
    "       quib --help | --version\n";
const std::string ReplayUsage =
    "usage: quib-replay [--lang=ja|en] SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
    "       quib-replay --help | --version\n";
const std::string Full = "No space left on device";

TEST_F(WindowTest, EachCommandLineEndsWithItsStatusAndAtMostOneLineOfError) {
  const std::string good = Path("good.txt"), huge = Path("huge.txt"), same = Path("same.txt");
  WriteFile(good, "500 click left 20 88\n+100 close\n");
  // A snapshot into a folder that is not there.
  const std::string unwritable = Path("unwritable.txt");
  WriteFile(unwritable, "500 snapshot /no/such/dir/shot.png\n+100 close\n");
  std::filesystem::remove(same);
  // A line of a megabyte: its error quotes the first 80 characters of it.
  WriteFile(huge, std::string(1'000'000, 'x') + " move 1 1\n");
  const std::string quoted = "\"" + std::string(80, 'x') + "…\"";
  const std::string recording = Path("recorded.txt"), trace = Path("traced.txt");
  // good's script shared as a link, as the page makes it (CompressionStream("deflate-raw"), then
  // base64url), and the same link cut short.
  const std::string link = Path("good.link"), cutLink = Path("cut.link"), linkTrace = Path("link-traced.txt");
  WriteFile(link, "https://example.org/quib/#MzUwUEjOyUzOVshJTStRMDJQsLDg0jYEi-YXp3IBAA\n");
  WriteFile(cutLink, "MzUwUEjOyUzOVshJTStRMDJQ\n");
  // One file under other names: F, ./F and $PWD/F from the folder the programs run in, and a hard
  // link. Neither b.txt nor the link's twin may be there afterwards.
  const std::filesystem::path folder = std::filesystem::current_path();
  std::filesystem::current_path(directory_);
  struct BackToTheFolder {
    std::filesystem::path folder;
    ~BackToTheFolder() { std::filesystem::current_path(folder); }
  } back{folder};
  std::filesystem::remove(Path("b.txt"));
  const std::string hardLink = Path("good-linked.txt");
  std::filesystem::remove(hardLink);
  std::filesystem::create_hard_link(good, hardLink);
  // A snapshot over the script itself, and over the trace where standard output goes.
  WriteFile(Path("self.txt"), "500 snapshot ./self.txt\n+100 close\n");
  const std::string shown = Path("shown.txt");
  WriteFile(Path("over-output.txt"), "500 snapshot shown.txt\n+100 close\n");
  // A script's bytes that a terminal would act on, in three places: a file of one word (read as a
  // link), an event's name and a field; and bytes that are not UTF-8.
  const std::string word = Path("word.txt"), event = Path("event.txt"), field = Path("field.txt");
  WriteFile(word, "\x1b]0;retitled\x07\n");
  WriteFile(event, "500 \x1b]0;retitled\x07 1 1\n");
  WriteFile(field, "500 key \x1b[31mred\xc2\x9b\xff\xe3\x81\n");
  const std::string wordError = " as a link: \"\\e\" is not base64url (A-Z a-z 0-9 - _)\n";
  const std::string eventError = "line 1: unknown event \"\\e]0;retitled\\x07\"\n";
  const std::string fieldError = "line 1: key: unknown key \"\\e[31mred\\xc2\\x9b\\xff\\xe3\\x81\"\n";
  // A script and a link as an editor of another system saves them, after a byte order mark.
  const std::string marked = Path("marked.txt"), markedLink = Path("marked.link"), markedTrace = Path("marked-traced.txt");
  WriteFile(marked, "\xef\xbb\xbf" + ReadFile(good));
  WriteFile(markedLink, "\xef\xbb\xbf" + ReadFile(link));
  const std::string markedReplayed = Path("marked-replayed.txt"), markedLinkReplayed = Path("marked-link-replayed.txt");
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string out;  // where standard output goes: a file of the test's own, or /dev/full
    int status;
    std::string err;
    bool destroyed = false;  // the window is destroyed from outside once it shows, as xdotool windowclose does
  } cases[] = {
      {QUIB_EXECUTABLE, {"-h"}, {}, "", 0, ""},
      {QUIB_EXECUTABLE, {"-V"}, {}, "", 0, ""},
      {QUIB_REPLAY_EXECUTABLE, {"-h"}, {}, "", 0, ""},
      {QUIB_EXECUTABLE, {"--help"}, {}, "/dev/full", 1, "quib: cannot write standard output: " + Full + "\n"},
      {QUIB_REPLAY_EXECUTABLE, {"-V"}, {}, "/dev/full", 1, "quib-replay: cannot write standard output: " + Full + "\n"},
      {QUIB_REPLAY_EXECUTABLE, {good}, {}, "/dev/full", 1, "quib-replay: cannot write standard output: " + Full + "\n"},
      {QUIB_REPLAY_EXECUTABLE, {directory_}, {}, "", 2, "quib-replay: cannot read " + directory_ + ": Is a directory\n"},
      {QUIB_REPLAY_EXECUTABLE, {unwritable}, {}, "", 1,
       "quib-replay: cannot write /no/such/dir/shot.png\n"},
      {QUIB_EXECUTABLE, {"--play", directory_}, {}, "", 2, "quib: cannot read " + directory_ + ": Is a directory\n"},
      {QUIB_REPLAY_EXECUTABLE, {"/proc/self/mem"}, {}, "", 2, "quib-replay: cannot read /proc/self/mem: Input/output error\n"},
      {QUIB_REPLAY_EXECUTABLE, {huge}, {}, "", 2, "quib-replay: line 1: expected a time, clock or a comment, not " + quoted + "\n"},
      {QUIB_EXECUTABLE, {"--play=" + huge}, {}, "", 2, "quib: line 1: expected a time, clock or a comment, not " + quoted + "\n"},
      {QUIB_REPLAY_EXECUTABLE, {cutLink}, {}, "", 2,
       "quib-replay: cannot read " + cutLink + " as a link: its deflate stream is cut short\n"},
      {QUIB_EXECUTABLE, {"--play", cutLink}, {}, "", 2,
       "quib: cannot read " + cutLink + " as a link: its deflate stream is cut short\n"},
      {QUIB_EXECUTABLE, {"--record", same, "--trace", same}, {}, "", 2,
       "quib: --record and --trace name the same file, " + same + "\n"},
      {QUIB_EXECUTABLE, {"--trace=" + same, "--record=" + directory_ + "/./same.txt"}, {}, "", 2,
       "quib: --record and --trace name the same file, " + directory_ + "/./same.txt\n"},
      {QUIB_EXECUTABLE, {"--play", good, "--record", good}, {}, "", 2,
       "quib: --play and --record name the same file, " + good + "\n"},
      {QUIB_EXECUTABLE, {"--record", "./b.txt", "--trace", "b.txt"}, {}, "", 2,
       "quib: --record and --trace name the same file, ./b.txt\n"},
      {QUIB_EXECUTABLE, {"--trace", Path("b.txt"), "--record", "b.txt"}, {}, "", 2,
       "quib: --record and --trace name the same file, b.txt\n"},
      {QUIB_EXECUTABLE, {"--play", "good.txt", "--trace", Path("good.txt")}, {}, "", 2,
       "quib: --play and --trace name the same file, good.txt\n"},
      {QUIB_EXECUTABLE, {"--play", hardLink, "--record", "./good.txt"}, {}, "", 2,
       "quib: --play and --record name the same file, " + hardLink + "\n"},
      {QUIB_REPLAY_EXECUTABLE, {"self.txt"}, {}, "", 2, "quib-replay: line 1: snapshot: \"./self.txt\" is the script\n"},
      {QUIB_REPLAY_EXECUTABLE, {"over-output.txt"}, {}, shown, 2,
       "quib-replay: line 1: snapshot: \"shown.txt\" is standard output\n"},
      {QUIB_REPLAY_EXECUTABLE, {word}, {}, "", 2, "quib-replay: cannot read " + word + wordError},
      {QUIB_EXECUTABLE, {"--play", word}, {}, "", 2, "quib: cannot read " + word + wordError},
      {QUIB_REPLAY_EXECUTABLE, {event}, {}, "", 2, "quib-replay: " + eventError},
      {QUIB_EXECUTABLE, {"--play", event}, {}, "", 2, "quib: " + eventError},
      {QUIB_REPLAY_EXECUTABLE, {field}, {}, "", 2, "quib-replay: " + fieldError},
      {QUIB_EXECUTABLE, {"--play", field}, {}, "", 2, "quib: " + fieldError},
      {QUIB_REPLAY_EXECUTABLE, {marked}, {}, markedReplayed, 0, ""},
      {QUIB_REPLAY_EXECUTABLE, {markedLink}, {}, markedLinkReplayed, 0, ""},
      {QUIB_EXECUTABLE, {"--record"}, {}, "", 2, "quib: option '--record' needs a file\n" + QuibUsage},
      {QUIB_REPLAY_EXECUTABLE, {"-x"}, {}, "", 2, "quib-replay: unknown option '-x'\n" + ReplayUsage},
      // These open the window and play the script there.
      {QUIB_EXECUTABLE, {"--play=" + good, "--record=" + recording, "--trace=" + trace}, {}, "", 0, ""},
      {QUIB_EXECUTABLE, {"--play", link, "--trace", linkTrace}, {}, "", 0, ""},
      {QUIB_EXECUTABLE, {"--play", marked, "--trace", markedTrace}, {}, "", 0, ""},
      {QUIB_EXECUTABLE, {"--play=" + good, "--record=/dev/full"}, {}, "", 1, "quib: cannot write /dev/full: " + Full + "\n"},
      {QUIB_EXECUTABLE, {"--play=" + good, "--trace=/dev/full"}, {}, "", 1, "quib: cannot write /dev/full: " + Full + "\n"},
      {QUIB_EXECUTABLE, {"--play=" + good}, {"QUIB_SCALE=0"}, "", 0,
       "quib: QUIB_SCALE must be a whole number from 1 to 8, not \"0\"; using the desktop's scale\n"},
      {QUIB_EXECUTABLE, {"--play=" + good}, {"QUIB_SCALE=9"}, "", 0,
       "quib: QUIB_SCALE must be a whole number from 1 to 8, not \"9\"; using the desktop's scale\n"},
      {QUIB_EXECUTABLE, {"--play=" + good}, {"QUIB_SCALE=abc"}, "", 0,
       "quib: QUIB_SCALE must be a whole number from 1 to 8, not \"abc\"; using the desktop's scale\n"},
      {QUIB_EXECUTABLE, {}, {}, "", 0, "", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string call = c.program.substr(c.program.rfind('/') + 1);
    for (const std::string& arg : c.args) call += " " + arg;
    std::vector<std::string> environment = QuibEnvironment(screen_->Name());
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    std::vector<std::string> argv{c.program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const std::string err = Path("case-" + std::to_string(++n) + ".err");
    const std::string out = c.out.empty() ? Path("case-" + std::to_string(n) + ".out") : c.out;
    std::optional<Exit> done;
    if (c.destroyed) {
      Child quib = Child::Start(argv, environment, out, err);
      window_ = screen_->FindByTitle(Title, std::chrono::duration_cast<std::chrono::milliseconds>(StartTimeout));
      ASSERT_NE(window_, 0UL) << call << ": no window; " << ReadFile(err);
      Xdotool({"windowclose", std::to_string(window_)});
      done = quib.Wait(30s);
    } else {
      done = RunToEnd(argv, environment, out, err, 30s);
    }
    ASSERT_TRUE(done.has_value()) << call << " still runs";
    EXPECT_TRUE(done->normal && done->code == c.status) << call << ": " << done->Describe();
    EXPECT_EQ(ReadFile(err), c.err) << call;
  }
  EXPECT_TRUE(ReadFile(Path("case-1.out")).starts_with(QuibUsage));
  EXPECT_EQ(ReadFile(Path("case-2.out")), "quib 1.0\n");
  EXPECT_TRUE(ReadFile(Path("case-3.out")).starts_with(ReplayUsage));
  for (const std::string& file : {same, Path("b.txt")}) {
    EXPECT_FALSE(std::filesystem::exists(file)) << "a refused command line wrote " << file;
  }
  EXPECT_FALSE(ReadFile(shown).starts_with("\x89PNG")) << "a snapshot was written over the trace";
  EXPECT_EQ(ReadFile(good), "500 click left 20 88\n+100 close\n") << "the script to play was written over";
  EXPECT_EQ(ReadFile(Path("self.txt")), "500 snapshot ./self.txt\n+100 close\n") << "the script was written over";
  // --record=FILE and --trace=FILE wrote the session as their two-word forms would.
  EXPECT_TRUE(ReadFile(recording).ends_with(" close\n")) << ReadFile(recording);
  const std::string replayed = RunReplayScript(ReadFile(good), directory_, "good-replayed");
  EXPECT_EQ(ReadFile(trace), replayed);
  // The link played to its end by itself, as the script it carries; a byte order mark changes nothing.
  EXPECT_EQ(ReadFile(linkTrace), replayed);
  for (const std::string& trace : {markedTrace, markedReplayed, markedLinkReplayed}) {
    EXPECT_EQ(ReadFile(trace), replayed) << trace;
  }
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(WindowTest, AKilledRecordingSessionLeavesBothFilesWholeUpToTheirLastLine) {
  const std::string recording = Path("session.txt"), trace = Path("session-trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--record", recording, "--trace", trace}));
  for (const Click& click : {Key1, Plus, Key2, Equals}) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(click));
  }
  // Killed once the sum has shown, so that the trace has something past the first press to keep.
  ASSERT_TRUE(AwaitFileContains(trace, {" display \" 3\"\n"}, 10s)) << "no sum in the trace:\n" << ReadFile(trace);
  kill(quib_.Pid(), SIGKILL);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done && !done->normal && done->code == SIGKILL) << (done ? done->Describe() : "still runs");

  const std::string recorded = ReadFile(recording), traced = ReadFile(trace);
  ASSERT_TRUE(recorded.starts_with("clock ") && recorded.ends_with("\n")) << recorded;
  ASSERT_TRUE(traced.ends_with("\n")) << traced;
  EXPECT_NE(recorded.find(" press left\n"), std::string::npos) << recorded;
  EXPECT_NE(traced.find(" display \" 3\"\n"), std::string::npos) << "the sum is not in the trace:\n" << traced;
  // The recording replays to the trace: line for line, up to where the shorter of the two ends (the
  // replay ends at the recording's last input, the trace went on to the kill).
  const std::vector<std::string> replayed = Lines(RunReplayScript(recorded, directory_, "replayed"));
  const std::vector<std::string> shown = Lines(traced);
  ASSERT_FALSE(replayed.empty());
  const std::size_t common = std::min(replayed.size() - 1, shown.size());  // the replay's last line is its end
  for (std::size_t i = 0; i < common; ++i) {
    ASSERT_EQ(replayed[i], shown[i]) << "line " << i + 1;
  }
  EXPECT_GT(common, 10u);
}

}  // namespace
}  // namespace window_test
