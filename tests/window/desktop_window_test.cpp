// Quib on the desktop: its window follows the desktop's scale, and its class is the one its
// desktop entry names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace window_test {
namespace {

std::string DesktopEntryValue(const std::string& key) {
  std::ifstream entry(QUIB_DESKTOP_ENTRY);
  for (std::string line; std::getline(entry, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "";
}

TEST_F(WindowTest, ItsClassIsTheOneItsDesktopEntryNames) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  const auto [instance, className] = screen_->WmClass(window_);
  const std::string wanted = DesktopEntryValue("StartupWMClass");
  ASSERT_FALSE(wanted.empty()) << "the desktop entry has no StartupWMClass";
  // Desktops match StartupWMClass against the class name, some against the instance name too.
  EXPECT_EQ(className, wanted);
  EXPECT_EQ(instance, wanted);
}

// Window managers, task bars and tools read the legacy names as well as the EWMH ones.
TEST_F(WindowTest, EveryNameOfTheWindowReadsItsTitle) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  const std::vector<std::string> names{"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"};
  std::vector<std::string> argv{"xprop", "-id", std::to_string(window_)};
  argv.insert(argv.end(), names.begin(), names.end());
  // xprop writes the names in its locale's charset.
  const std::vector<std::string> environment =
      Environment({"LC_ALL", "LANG"}, {"DISPLAY=" + screen_->Name(), "LC_ALL=C.UTF-8"});
  const std::optional<Exit> done = RunToEnd(argv, environment, Path("xprop.out"), Path("xprop.err"), 10s);
  ASSERT_TRUE(done && done->normal && done->code == 0) << "xprop failed: " << ReadFile(Path("xprop.err"));
  std::istringstream output(ReadFile(Path("xprop.out")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), names.size()) << ReadFile(Path("xprop.out"));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A text type xprop decodes, never Latin-1 STRING holding UTF-8 bytes.
    EXPECT_TRUE(lines[i].starts_with(names[i] + "(UTF8_STRING) = ") ||
                lines[i].starts_with(names[i] + "(COMPOUND_TEXT) = "))
        << lines[i];
    EXPECT_TRUE(lines[i].ends_with(" = \"" + Title + "\"")) << lines[i];
  }
}

// How the desktop asks for a larger window.
struct ScaleCase {
  std::string name;
  std::vector<std::string> environment;
  std::string xResources;  // loaded with xrdb before quib starts
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

const ScaleCase ScaleCases[] = {
    {"QuibScale", {"QUIB_SCALE=2"}, ""},
    {"GdkScale", {"GDK_SCALE=2"}, ""},
    {"XftDpi", {}, "Xft.dpi: 192\n"},
};

class ScaleTest : public WindowTest, public testing::WithParamInterface<ScaleCase> {
 protected:
  static constexpr int Scale = 2;
  // A click at a logical pixel, made where the doubled window shows it.
  static Click Scaled(Click click) { return {click.button, Scale * click.x + 1, Scale * click.y + 1, click.tap}; }
};

TEST_P(ScaleTest, TheWindowIsTwiceItsSizeAndClicksLandOnTheSameKeys) {
  const ScaleCase& c = GetParam();
  if (!c.xResources.empty()) {
    WriteFile(Path("resources"), c.xResources);
    const std::optional<Exit> loaded = RunToEnd({"xrdb", "-merge", Path("resources")},
                                                Environment({}, {"DISPLAY=" + screen_->Name()}), "", Path("xrdb.err"), 10s);
    ASSERT_TRUE(loaded && loaded->normal && loaded->code == 0) << "xrdb failed: " << ReadFile(Path("xrdb.err"));
  }
  // The same clicks headless, at 1x: the sum, then the right button to widen the window.
  const std::string trace = RunReplayScript(
      "1000 click left 20 88\n1500 click left 116 112\n2000 click left 52 88\n2500 click left 84 112\n"
      "3000 snapshot " + Path("sum-replay.png") + "\n3500 click right 84 64\n4000 snapshot " + Path("wide-replay.png") +
          "\n4500 close\n",
      directory_);
  ASSERT_NE(trace.find("display \" 3\""), std::string::npos) << "the headless run does not show the sum";

  ASSERT_NO_FATAL_FAILURE(Launch(c.environment));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize({168 * Scale, 128 * Scale}, "at start"));
  for (const Click& key : {Key1, Plus, Key2, Equals}) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(Scaled(key)));
  }
  ExpectScreenshotEquals(Path("sum-replay.png"), "sum", Scale);
  ASSERT_NO_FATAL_FAILURE(PerformClick(Scaled(RightClick)));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize({320 * Scale, 128 * Scale}, "widened"));
  ExpectScreenshotEquals(Path("wide-replay.png"), "wide", Scale);
  EXPECT_EQ(ReadFile(Path("quib.err")), "");
}

INSTANTIATE_TEST_SUITE_P(Window, ScaleTest, testing::ValuesIn(ScaleCases),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST_F(WindowTest, AnUnreadableQuibScaleIsOneLineOnStandardErrorAndTheDesktopsScale) {
  ASSERT_NO_FATAL_FAILURE(Launch({"QUIB_SCALE=huge", "GDK_SCALE=2"}));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize({168 * 2, 128 * 2}, "at start"));
  EXPECT_EQ(ReadFile(Path("quib.err")),
            "quib: QUIB_SCALE must be a whole number from 1 to 8, not \"huge\"; using the desktop's scale\n");
}

TEST_F(WindowTest, AnUnknownQuibLangIsOneLineOnStandardErrorAndTheWindowOpens) {
  ASSERT_NO_FATAL_FAILURE(Launch({"QUIB_LANG=fr"}));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize({168, 128}, "at start"));
  EXPECT_EQ(ReadFile(Path("quib.err")), "quib: QUIB_LANG must be ja or en, not \"fr\"; Japanese is shown\n");
}

}  // namespace
}  // namespace window_test
