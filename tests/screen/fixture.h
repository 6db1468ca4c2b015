// A Services over the headless front end, with its scripted input and its trace at hand.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "art/resources.h"
#include "platform/headless/headless_front_end.h"
#include "replay/script.h"
#include "screen/services.h"

namespace testing_support {

class RecordedTrace final : public driver::TraceSink {
 public:
  void Line(std::int64_t time, std::string_view text) override {
    lines.push_back(driver::FormatTime(time) + " " + std::string(text));
    texts.emplace_back(text);
    times.push_back(time);
  }
  void Flush() override {}
  std::vector<std::string> lines;  // with their times
  std::vector<std::string> texts;  // without
  std::vector<std::int64_t> times;  // each line's, in microseconds
};

struct Headless {
  // The window closes an hour in unless the script closes it sooner.
  explicit Headless(const std::string& scriptText = "")
      : input(scriptText + "\n3600000 close\n"), script(input), driver(script, &trace), services(driver) {
    for (const art::BitmapId id : {art::BitmapId::Artwork, art::BitmapId::Sprite, art::BitmapId::Reel}) {
      services.LoadBitmap(id, art::Resource(art::Info(id).fileName));
    }
  }

  screen::Frame Frame() {
    screen::Frame frame;
    services.ComposeFrame(frame);
    return frame;
  }

  std::istringstream input;
  replay::Script script;
  RecordedTrace trace;
  platform::headless::HeadlessDriver driver;
  screen::Services services;
};

}  // namespace testing_support
