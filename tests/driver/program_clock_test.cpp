// The program clock and its pacing to the wall clock, on a wall clock the tests move by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "driver/program_clock.h"

namespace {

using driver::Pacer;
using driver::ProgramClock;

struct Paced {
  ProgramClock clock;
  Pacer pacer{clock};
  std::int64_t wall = 0;
  int sleeps = 0;

  // The program has drawn nothing new since the last wait that was over.
  Paced& Polling() {
    EXPECT_TRUE(pacer.WaitOver(clock.Now(), wall));
    return *this;
  }
  // A wait as the driver makes it, sleeping until the pacer says it is over; no input comes.
  void Wait(std::int64_t microseconds) {
    const std::int64_t deadline = clock.Now() + microseconds;
    while (!pacer.WaitOver(deadline, wall)) {
      ASSERT_GT(pacer.WallTime(deadline), wall);
      wall = pacer.WallTime(deadline);
      ++sleeps;
    }
    EXPECT_EQ(clock.Now(), deadline);
  }
  std::int64_t Ahead() const { return pacer.WallTime(clock.Now()) - wall; }
};

TEST(ProgramClock, StepsAndWaitsNeverGoBackwards) {
  ProgramClock clock;
  clock.Step();
  clock.Step();
  EXPECT_EQ(clock.Now(), 2 * ProgramClock::StepTime);
  clock.WaitEnded(5'000);
  EXPECT_EQ(clock.Now(), 5'000);
  clock.WaitEnded(4'000);
  EXPECT_EQ(clock.Now(), 5'000);
}

TEST(Pacer, AWaitIsOverOnceTheDeadlineIsWithinWhatMayRunAhead) {
  struct Case {
    const char* what;
    bool polling;
    std::int64_t wall;
    std::int64_t deadline;
    bool over;
  };
  const Case cases[] = {
      {"just drawn, 20 ms to go", false, 0, 20'000, false},
      {"just drawn, within the few ms it may run ahead", false, 0, Pacer::MostAhead, true},
      {"just drawn, a step more than that", false, 0, Pacer::MostAhead + 10, false},
      {"polling, a pause of 10 ms", true, 0, 10'000, true},
      {"polling, as far ahead as it may go", true, 0, Pacer::PollAhead, true},
      {"polling, a step beyond", true, 0, Pacer::PollAhead + 10, false},
      {"the wall clock already past the deadline", false, 30'000, 20'000, true},
  };
  for (const Case& c : cases) {
    Paced paced;
    if (c.polling) paced.Polling();
    paced.wall = c.wall;
    EXPECT_EQ(paced.pacer.WaitOver(c.deadline, paced.wall), c.over) << c.what;
    EXPECT_EQ(paced.clock.Now(), c.over ? c.deadline : 0) << c.what;
  }
}

TEST(Pacer, APollingLoopOfShortPausesSleepsOnceForSeveralAndStaysWithinItsLead) {
  Paced paced;
  paced.Polling();
  // Ten leads' worth of pauses of 10 ms: one sleep for every lead's worth, at the pace of the
  // wall clock.
  const int leads = 10;
  for (std::int64_t pass = 0; pass < leads * Pacer::PollAhead / 10'000; ++pass) {
    for (int read = 0; read < 3; ++read) paced.clock.Step();
    paced.Wait(10'000);
    EXPECT_LE(paced.Ahead(), Pacer::PollAhead);
  }
  EXPECT_LE(paced.sleeps, leads + leads / 4 + 1);
  EXPECT_GE(paced.sleeps, leads * 3 / 5);
  EXPECT_GE(paced.wall, (leads - 1) * Pacer::PollAhead);
}

TEST(Pacer, AnAnimationSleepsForEveryFrameAndShowsEachOnTime) {
  Paced paced;
  for (int frame = 0; frame < 50; ++frame) {
    paced.pacer.Shown();
    EXPECT_LE(paced.Ahead(), Pacer::MostAhead) << "frame " << frame;
    paced.Wait(20'000);
  }
  EXPECT_EQ(paced.sleeps, 50);
  EXPECT_EQ(paced.wall, 50 * 20'000);
}

TEST(Pacer, WorkWithoutWaitsIsHeldToTheWallClockAtItsServicePoints) {
  for (const bool polling : {false, true}) {
    Paced paced;
    if (polling) paced.Polling();
    const std::int64_t lead = polling ? Pacer::PollAhead : Pacer::MostAhead;
    std::int64_t held = 0;
    for (int step = 0; step < 100'000; ++step) {  // a second of program time, in no wall time
      paced.clock.Step();
      if (const std::int64_t hold = paced.pacer.StepHold(paced.wall); hold > 0) {
        EXPECT_GT(hold, lead);
        EXPECT_LE(hold, lead + ProgramClock::StepTime);
        paced.wall += hold;
        held += hold;
      }
      ASSERT_LE(paced.Ahead(), lead);
    }
    EXPECT_GE(held, 1'000'000 - lead) << polling;
  }
}

TEST(Pacer, InputIsGivenATimeAfterTheLastServicePointAndNotAfterTheDeadline) {
  struct Case {
    const char* what;
    std::int64_t now;  // the program clock when the input is read
    std::int64_t wall;
    std::int64_t deadline;
    std::int64_t time;
  };
  const Case cases[] = {
      {"read at its moment", 10'000, 15'000, 30'000, 15'000},
      {"between two steps: the next step", 10'000, 15'003, 30'000, 15'010},
      {"the program ahead of the wall clock", 10'000, 4'000, 30'000, 10'010},
      {"read after the deadline", 10'000, 35'000, 30'000, 30'000},
  };
  for (const Case& c : cases) {
    Paced paced;
    paced.clock.WaitEnded(c.now);
    paced.wall = c.now;  // on time when the wait begins
    ASSERT_FALSE(paced.pacer.WaitOver(c.deadline, paced.wall)) << c.what;
    EXPECT_EQ(paced.pacer.InputRead(c.wall, c.deadline), c.time) << c.what;
    EXPECT_EQ(paced.clock.Now(), c.time) << c.what;
    // What the input starts is paced from the moment it was made.
    EXPECT_LE(paced.pacer.WallTime(c.time), c.wall) << c.what;
  }
}

TEST(Pacer, AProgramFarBehindIsLetOffAllButATenthOfASecond) {
  Paced paced;
  paced.wall = 2'000'000;  // stalled for two seconds
  paced.Wait(10'000);
  EXPECT_EQ(paced.sleeps, 0);
  EXPECT_EQ(paced.Ahead(), -Pacer::MostBehind);
  // The next half second of pauses, after a frame drawn, is not skipped, only the tenth it is
  // still behind.
  paced.pacer.Shown();
  paced.Wait(500'000);
  EXPECT_EQ(paced.sleeps, 1);
  EXPECT_EQ(paced.wall, 2'000'000 + 500'000 - Pacer::MostBehind);
}

TEST(Pacer, TheLongestPauseLastsItsWholeTimeInOneSleep) {
  Paced paced;
  paced.Wait(32'760'000);
  EXPECT_EQ(paced.sleeps, 1);
  EXPECT_EQ(paced.wall, 32'760'000);
}

}  // namespace
