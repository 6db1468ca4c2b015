// Playing pairs by mouse on the headless front end: what the trace shows, and players that answer it.
#include "tests/pairs/table_watch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "art/regions.h"
#include "tests/support/trace_text.h"

namespace pairs_test {

// Follows a pairs game through its trace and answers it with script lines. Play drives the run:
// after a step TableWatch::Update reads the new trace lines, then the decide callback returns
// lines to run, an empty string to wait, or nullopt to stop. PlaySteps and PlayTurns are both such
// callbacks with their own progress kept in captured locals. PerfectMemory supplies the card
// choices for PlayTurns, working from the kinds and removed cells that Update recorded.
std::string EnterPairs(const std::string& clock) {
  return "clock " + clock + "\n500 click left 148 112\n1000 click left 248 84\n";
}

Place PlaceOf(int index) { return {.column = index % pairs::TableColumns, .row = index / pairs::TableColumns}; }

std::string ClickOn(Place cell, int afterMs, int holdMs) {
  const art::Rect box = art::CardCell(cell.column, cell.row);
  std::ostringstream line;
  line << '+' << afterMs << " click left " << box.x + box.w / 2 << ' ' << box.y + box.h / 2 << ' ' << holdMs << '\n';
  return line.str();
}

std::optional<TextLine> ParseText(const std::string& event) {
  if (!event.starts_with("text ")) return std::nullopt;
  TextLine line;
  std::istringstream in(event.substr(5));
  in >> line.column >> line.row >> line.colour;
  line.text = test_support::QuotedText(event);
  return line;
}

// The cursor survives between calls, so a line is counted once although the whole run is passed in
// again. That needs a run that only grows at its end.
void TableWatch::Update(const ReplayRun& run) {
  this->run = &run;
  for (; cursor < run.lines.size(); ++cursor) {
    const std::string& event = run.lines[cursor].event;
    now = run.lines[cursor].time;
    if (std::optional<TextLine> text = ParseText(event)) {
      // Only row 6 from column 23 on is the message line. The continue still advances the cursor,
      // as that happens in the loop header.
      if (text->row != 6 || text->column < 23) continue;
      text->time = now;
      messages.push_back(*text);
      message = text->text;
      if (message == Prompt) {
        dealt = true;
        ++prompts;
      }
      misses += message == MissText;
      matches += message == MatchText;
    } else if (event.starts_with("image sprite ") && dealt) {
      int sx, sy, w, h, x, y;
      std::istringstream in(event.substr(13));
      in >> sx >> sy >> w >> h >> x >> y;
      const pairs::Place cell = pairs::PlaceAt(x, y);
      // A face is a 16 by 24 sprite taken from x 48 of the sheet and drawn exactly at a cell's
      // corner. OnTable is tested before the cell is used as an index further down.
      if (sx == 48 && w == 16 && h == 24 && cell.OnTable() && art::CardCell(cell.column, cell.row).x == x &&
          art::CardCell(cell.column, cell.row).y == y) {
        // The sheet row gives the kind, counted from 1 because 0 means unseen: sy 0 is kind 1, sy
        // 48 is kind 3.
        kinds[cell.Index()] = sy / 24 + 1;
        ++faceDraws[cell.Index()];
      }
    } else if (event.starts_with("fill ") && dealt) {
      int x1, y1;
      std::istringstream in(event.substr(5));
      in >> x1 >> y1;
      const pairs::Place cell = pairs::PlaceAt(x1, y1);
      // Only the fill's first corner is looked up, and nothing sets the flag back.
      if (cell.OnTable()) removed[cell.Index()] = true;
    } else if (event.starts_with("size ")) {
      ++sizes;
    } else if (event == MenuPictureLine && dealt) {
      backAtMenu = true;
    }
  }
}

ReplayRun Play(const std::string& start, const Decide& decide, int stepMs, std::int64_t limitMs) {
  TableWatch watch;
  bool started = false;
  const std::string step = "+" + std::to_string(stepMs) + " sync\n";
  return scenario::Drive([&](const ReplayRun& run) -> std::string {
    if (!started) {
      started = true;
      return ScriptFilter ? ScriptFilter(start + "1000 sync\n") : start + "1000 sync\n";
    }
    watch.Update(run);
    // The trace counts microseconds and the limit milliseconds: 600000 ms is compared as
    // 600000000.
    if (watch.now > limitMs * 1000) {
      ADD_FAILURE() << "the player was still waiting at " << watch.now / 1000 << " ms";
      return "";
    }
    const std::optional<std::string> lines = decide(watch);
    if (!lines) return "";
    // The closing sync is added to an empty answer too, so virtual time moves on while the player
    // waits and the limit can be reached.
    return ScriptFilter ? ScriptFilter(*lines + step) : *lines + step;
  });
}

ReplayRun PlaySteps(const std::string& start, const std::vector<Step>& steps) {
  std::size_t next = 0;
  return Play(start, [&](const TableWatch& watch) -> std::optional<std::string> {
    // Testing for the end first keeps the index in range, and an empty list of steps ends the run
    // at the first question.
    if (next == steps.size()) return std::nullopt;
    if (!steps[next].ready(watch)) return "";
    // One step at most is given per question, so the next step's condition is tried against a
    // later state of the trace.
    return steps[next++].lines(watch);
  });
}

std::function<bool(const TableWatch&)> MessageIs(const std::string& text) {
  return [text](const TableWatch& watch) { return watch.message == text; };
}

std::function<bool(const TableWatch&)> PromptNumber(int n) {
  // Both parts are needed: the count alone would still hold after another message had replaced the
  // prompt.
  return [n](const TableWatch& watch) { return watch.prompts == n && watch.message == Prompt; };
}

std::function<bool(const TableWatch&)> FaceShown(int index, int times) {
  return [index, times](const TableWatch& watch) { return watch.faceDraws[index] >= times; };
}

std::function<std::string(const TableWatch&)> Lines(const std::string& lines) {
  return [lines](const TableWatch&) { return lines; };
}

TurnsPlayed PlayTurns(const std::string& start, const TurnChooser& chooser, const Decide& aside) {
  TurnsPlayed played;
  enum class Phase { Prompt, FirstFace, SecondFace } phase = Phase::Prompt;
  int first = -1, second = -1, drawsBefore = 0;
  // Play's own watch is gone when it returns, so a copy is kept for reading the deal afterwards.
  TableWatch last;
  const auto turn = [&](const TableWatch& watch) -> std::optional<std::string> {
    last = watch;
    switch (phase) {
      case Phase::Prompt:
        if (watch.backAtMenu) return std::nullopt;
        // After n finished turns only prompt n + 1 will do. With one turn played and one prompt
        // seen, the old prompt may still be the latest message, and a click now would come too
        // early.
        if (watch.prompts <= played.turns || watch.message != Prompt) return "";
        first = chooser.first(watch);
        // The count before the click tells a new showing of the face from those of earlier turns.
        drawsBefore = watch.faceDraws[first];
        phase = Phase::FirstFace;
        return ClickOn(PlaceOf(first));
      case Phase::FirstFace:
        if (watch.faceDraws[first] == drawsBefore) return "";
        second = chooser.second(watch, first);
        drawsBefore = watch.faceDraws[second];
        phase = Phase::SecondFace;
        return ClickOn(PlaceOf(second));
      case Phase::SecondFace:
        if (watch.faceDraws[second] == drawsBefore) return "";
        // The turn counts as soon as the second face is drawn, whether it matches or not; the
        // result is left to the wait for the next prompt or the menu.
        ++played.turns;
        phase = Phase::Prompt;
        return "";
    }
    return std::nullopt;
  };
  played.run = Play(start, [&](const TableWatch& watch) -> std::optional<std::string> {
    std::optional<std::string> lines = turn(watch);
    // Once the turns have ended, the aside is no longer asked. Its own nullopt just adds nothing
    // and does not end the run.
    if (!aside || !lines) return lines;
    const std::optional<std::string> more = aside(watch);
    return more ? *more + *lines : *lines;
  });
  // A card whose face was not drawn stays 0 in the deal.
  played.deal = last.kinds;
  return played;
}

TurnChooser PerfectMemory() {
  const auto unseen = [](const TableWatch& watch, int except) {
    for (int i = 0; i < pairs::CardCount; ++i) {
      if (!watch.removed[i] && !watch.Known(i) && i != except) return i;
    }
    // The failure is recorded without stopping the run, and 0 is returned because the caller uses
    // the result as an index.
    ADD_FAILURE() << "no card left unseen";
    return 0;
  };
  const auto partner = [](const TableWatch& watch, int of) {
    for (int i = 0; i < pairs::CardCount; ++i) {
      if (i != of && !watch.removed[i] && watch.Known(i) && watch.kinds[i] == watch.kinds[of]) return i;
    }
    return -1;
  };
  return {
      .first =
          [=](const TableWatch& watch) {
            // With kind 4 known at cells 2 and 9, this gives 2, and the second choice then finds
            // 9.
            for (int i = 0; i < pairs::CardCount; ++i) {
              if (!watch.removed[i] && watch.Known(i) && partner(watch, i) >= 0) return i;
            }
            return unseen(watch, -1);
          },
      .second =
          [=](const TableWatch& watch, int first) {
            // PlayTurns asks for the second card after the first one's face was drawn, so the kind
            // of the first is known here even if it was unseen before.
            const int other = partner(watch, first);
            return other >= 0 ? other : unseen(watch, first);
          },
  };
}

}  // namespace pairs_test
