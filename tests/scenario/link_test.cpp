// Script files that hold a link, as the page shares a session: what the reading takes and what it
// refuses, and quib-replay of a recording's link against the recording itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "replay/recording.h"
#include "replay/replay.h"
#include "replay/script.h"
#include "replay/script_file.h"
#include "tests/scenario/harness.h"
#include "tests/support/link_text.h"

namespace {

using test_support::Base64Url;
using test_support::Deflated;
using test_support::LinkTextOf;

const std::string Sum = "clock 12:00:00\n500 click left 20 88\n+200 click left 116 112\n+200 click left 52 88\n"
                        "+200 click left 84 112\n+500 close\n";
// Sum as the page makes it: CompressionStream("deflate-raw"), then base64url without padding.
const std::string SumFromThePage = "S87JT85WMDSyMjCwMjDgMjUwUEjOyUzOVshJTStRMDJQsLDg0jZCFTU0NFMwNDTCEDc1wqbawgSiGGJ0fnEqFwA";

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script the file gives, checked whole as quib --play checks it; or what is wrong with it.
std::string ReadAndCheck(const std::string& path, std::string& error) {
  try {
    const std::string script = replay::OpenScriptFile(path);
    std::istringstream in(script);
    replay::Script(in).Check();
    return script;
  } catch (const replay::ScriptError& e) {
    error = e.what();
    return "";
  }
}

TEST(LinkFile, ALinkIsReadAsItsScriptAndABrokenOneIsRefusedNamingTheFile) {
  const std::string sumLink = LinkTextOf(Sum);
  std::string padded = sumLink;
  while (padded.size() % 4 != 0) padded += '=';
  ASSERT_NE(padded, sumLink) << "the padded case needs a link whose length is not a multiple of 4";
  const std::string sumBytes = Deflated(Sum);
  std::string cut = Base64Url(sumBytes.substr(0, sumBytes.size() / 2));
  if (cut.size() % 4 == 1) cut.pop_back();
  // The largest script a link may carry, and one byte more: a few dozen kilobytes each.
  const std::string largest = "# " + std::string(replay::MostLinkScript - 3, 'x') + "\n";
  const std::string tooLarge = std::string(replay::MostLinkScript + 1, '\n');
  const std::string malformed = "500 click left 20 88\n+200 prss left\n+100 close\n";
  const struct {
    const char* label;
    std::string content;
    std::string script;  // what the file gives
    std::string error;   // or what is wrong, FILE standing for the file's name
  } cases[] = {
      {"page", SumFromThePage, Sum, ""},
      {"zlib", sumLink + "\n", Sum, ""},
      {"padded", padded, Sum, ""},
      {"whole-link", "\n  https://example.org/quib/?lang=en#" + sumLink + " \n\n", Sum, ""},
      {"fragment", "#" + sumLink, Sum, ""},
      {"clipboard", LinkTextOf("100 clipboard \"Ｑｕｉｂ #1\"\n+100 close\n"), "100 clipboard \"Ｑｕｉｂ #1\"\n+100 close\n", ""},
      {"largest", LinkTextOf(largest), largest, ""},
      // A script is a script, a word or not.
      {"script", Sum, Sum, ""},
      {"one-line-script", "+100 close", "+100 close", ""},
      {"empty", "", "", ""},
      {"blank", " \n\t\n", " \n\t\n", ""},
      {"standard-base64", sumLink.substr(0, 10) + "+/" + sumLink.substr(10), "",
       "cannot read FILE as a link: \"+\" is not base64url (A-Z a-z 0-9 - _)"},
      {"wide-character", sumLink.substr(0, 4) + "Ｑ" + sumLink.substr(4), "",
       "cannot read FILE as a link: \"Ｑ\" is not base64url (A-Z a-z 0-9 - _)"},
      {"padding-inside", "AB=C" + sumLink, "", "cannot read FILE as a link: \"=\" is not base64url (A-Z a-z 0-9 - _)"},
      {"lone-digit", sumLink + (sumLink.size() % 4 == 0 ? "A" : sumLink.size() % 4 == 2 ? "AAA" : "AA"), "",
       "cannot read FILE as a link: the base64url is cut short"},
      {"cut-deflate", cut, "", "cannot read FILE as a link: its deflate stream is cut short"},
      {"nothing-after-hash", "https://example.org/quib/#", "",
       "cannot read FILE as a link: its deflate stream is cut short"},
      {"not-deflate", "____", "", "cannot read FILE as a link: it does not inflate: invalid block type"},
      {"bytes-after-the-end", Base64Url(sumBytes + "x"), "",
       "cannot read FILE as a link: bytes follow the end of its deflate stream"},
      {"bomb", LinkTextOf(tooLarge), "", "cannot read FILE as a link: it inflates to more than 64 MiB"},
      {"malformed-line", LinkTextOf(malformed), "", "line 2: unknown event \"prss\""},
  };
  for (const auto& c : cases) {
    const std::string path = scenario::OutputPath(std::string("link-") + c.label + ".txt");
    std::ofstream(path) << c.content;
    std::string error;
    const std::string script = ReadAndCheck(path, error);
    std::string expected = c.error;
    if (const std::size_t at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, path);
    EXPECT_EQ(error, expected) << c.label;
    EXPECT_TRUE(script == c.script) << c.label << ": the script differs, " << script.size() << " bytes";
  }
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// quib-replay through the shell: `input` is a command whose output is piped to it, or empty.
ToolRun RunReplayTool(const std::string& argument, const std::string& label, const std::string& input = "") {
  const std::string out = scenario::OutputPath(label + ".out"), err = scenario::OutputPath(label + ".err");
  const std::string command = (input.empty() ? "" : input + " | ") + "'" QUIB_REPLAY "' '" + argument + "' >'" + out +
                              "' 2>'" + err + "'" + (input.empty() ? " </dev/null" : "");
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

class NoTrace final : public driver::TraceSink {
 public:
  void Line(std::int64_t, std::string_view) override {}
  void Flush() override {}
};

TEST(LinkFile, QuibReplayOfARecordingsLinkPrintsTheRecordingsTrace) {
  // A session recorded as quib --record writes it: the calculator by mouse and keys, the clipboard
  // both ways, the width, and a reversi match begun.
  const std::string session =
      "clock 10:20:37\n"
      "400 click left 20 88\n+170 key plus\n+240 key 2 200\n+180 key Return\n+200 key ctrl+c\n"
      "+300 clipboard \"Ｑｕｉｂ 42\"\n+100 key ctrl+v\n+500 click right 84 64\n+600 click left 148 112\n"
      "+800 click left 248 52\n+2500 move 200 30\n+300 click left 190 20\n+3000 click left 238 52\n+3000 close\n";
  const std::string recording = scenario::OutputPath("link-recording.txt");
  {
    replay::ScriptRecorder recorder(recording);
    recorder.Start(10 * 3600 + 20 * 60 + 37);
    std::istringstream in(session);
    NoTrace trace;
    const replay::Ending ending = replay::Play(in, trace, {}, &recorder);
    ASSERT_EQ(ending.status, 0) << ending.error;
    recorder.Close();
  }
  const std::string recorded = Slurp(recording);
  const std::string link = scenario::OutputPath("link-recording.link");
  std::ofstream(link) << "https://example.org/quib/#" << LinkTextOf(recorded) << "\n";

  const ToolRun plain = RunReplayTool(recording, "link-recording-plain");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find(" clipboard \"3\"\n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find(" size 320 128\n"), std::string::npos) << plain.out;
  EXPECT_TRUE(plain.out.ends_with(" end\n")) << plain.out;
  const ToolRun linked = RunReplayTool(link, "link-recording-linked");
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(linked.err, "");
  EXPECT_TRUE(linked.out == plain.out) << "quib-replay " << link << " differs from quib-replay " << recording;

  // Standard input as a file takes the link too; "-" reads a script a line at a time, as a driver
  // writes it, and a link there is a malformed first line.
  const ToolRun piped = RunReplayTool("/dev/stdin", "link-recording-stdin", "cat '" + link + "'");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(piped.out == plain.out) << "quib-replay /dev/stdin of the link differs";
  const ToolRun interactive = RunReplayTool("-", "link-recording-interactive", "cat '" + link + "'");
  EXPECT_EQ(interactive.status, 2);
  EXPECT_TRUE(interactive.err.starts_with("quib-replay: line 1: expected a time, clock or a comment, not \"https:"))
      << interactive.err;
  EXPECT_EQ(interactive.out, "");
}

// quib --play takes the same files, and refuses a broken link before any window opens: with no
// display there, only a good link gets as far as opening one.
TEST(LinkFile, QuibRefusesABrokenLinkBeforeAnyWindowOpens) {
  const struct {
    const char* label;
    std::string content;
    int status;
    std::string err;  // what standard error starts with, FILE standing for the file's name
  } cases[] = {
      {"quib-bomb", LinkTextOf(std::string(replay::MostLinkScript + 1, ' ')), 2,
       "quib: cannot read FILE as a link: it inflates to more than 64 MiB\n"},
      {"quib-malformed", LinkTextOf("500 click left 20 88\n+100 clos\n"), 2, "quib: line 2: unknown event \"clos\"\n"},
      {"quib-good", "https://example.org/quib/#" + SumFromThePage, 1, "quib: cannot open the display \":9876\": "},
  };
  for (const auto& c : cases) {
    const std::string path = scenario::OutputPath(std::string("link-") + c.label + ".txt");
    std::ofstream(path) << c.content;
    const std::string err = scenario::OutputPath(std::string("link-") + c.label + ".err");
    const int status = std::system(("env DISPLAY=:9876 WAYLAND_DISPLAY= '" QUIB "' --play '" + path +
                                    "' </dev/null >/dev/null 2>'" + err + "'")
                                       .c_str());
    std::string expected = c.err;
    if (const std::size_t at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, path);
    const std::string said = Slurp(err);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.label << ": " << said;
    EXPECT_TRUE(said.starts_with(expected)) << c.label << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.label << ": " << said;
  }
}

}  // namespace
