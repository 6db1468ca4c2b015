// The program's clock, kept by the driver on every front end, and its pacing to the wall clock.
//
// The clock moves only as the script makes it move: by a fixed step at each service point, to
// the deadline of a wait, or to the moment an input ends a wait sooner. A session on any front
// end is therefore a script of inputs at program times, and replaying that script headless runs
// the program through exactly the same states.
//
// Over a front end that shows the program to a person the driver keeps a Pacer beside the clock
// (all times are microseconds; "wall" is the front end's own monotonic clock since launch):
//
//   Service():       clock.Step(); sleep Pacer::StepHold(wall) microseconds (input may end the
//                    sleep early); then hand over the input that has come, stamped clock.Now().
//   WaitUntil(d):    loop: if Pacer::WaitOver(d, wall), return (the clock is at d); otherwise
//                    sleep until the wall clock reaches Pacer::WallTime(d) (or a frame is due),
//                    watching for input; once input has come, Pacer::InputRead(wall, d) moves the
//                    clock to the input's time and the input is handed over.
//   Now():           clock.Now(), never the wall clock.
//   FrameChanged(), Beep(), resizing: Pacer::Shown().
//
// Once something is drawn or sounded the program runs at most MostAhead in front of the wall
// clock, until a wait has brought it on time. While it only polls (a loop of short pauses that
// reads the mouse and draws nothing) it may run up to PollAhead in front: it then sleeps once for
// many pauses, or until the next thing it draws, instead of waking for each. What it draws after
// such a stretch is not shown early: the driver presents a frame at the program time of its first
// change (at most a display refresh before it), and tells a screen reader and sounds a beep at
// their own program times, after the frame that shows what they tell of. Input ends a sleep at once and brings the program on time, so
// nothing is answered late; it is given the program time the program had reached, as a recording
// keeps it, after whatever the program had drawn on the way.
#pragma once

#include <algorithm>
#include <cstdint>

namespace driver {

class ProgramClock {
 public:
  // Each service point moves the clock on by this much, so a loop without pauses still lets time
  // pass. Every wait of the program is a whole number of steps, so every program time is too.
  static constexpr std::int64_t StepTime = 10;

  std::int64_t Now() const { return now_; }
  void Step() { now_ += StepTime; }
  // A wait ended at this time: its deadline, or an input that came before it. Never backwards.
  void WaitEnded(std::int64_t time) { now_ = std::max(now_, time); }

 private:
  std::int64_t now_ = 0;
};

class Pacer {
 public:
  // How far the program may run in front of the wall clock while something waits to be seen,
  // and while nothing does.
  static constexpr std::int64_t MostAhead = 2'000;
  static constexpr std::int64_t PollAhead = 1'000'000;
  // A program that has fallen further behind than this (the machine was busy, or a long stretch
  // of work) is let off the rest, so that it does not rush its next animation to catch up.
  static constexpr std::int64_t MostBehind = 100'000;

  explicit Pacer(ProgramClock& clock) : clock_(clock) {}

  // The wall time at which the program reaches a program time, as paced.
  std::int64_t WallTime(std::int64_t programTime) const { return programTime + offset_; }

  // The program stood still for this long of the wall clock (it was hidden): it goes on from
  // the same program time.
  void StoodStill(std::int64_t wall) { offset_ += wall; }
  // From now on the program is on time at wall: after a stretch that ran unpaced.
  void OnTime(std::int64_t wall) {
    offset_ = wall - clock_.Now();
    showing_ = true;
  }
  // Something was drawn or sounded: it is to be seen or heard at its own time.
  void Shown() { showing_ = true; }
  // At a service point, after the step: how long to sleep before going on (0 mostly).
  std::int64_t StepHold(std::int64_t wall);
  // A wait until the deadline, looked at when the wall clock reads wall: true when it is over
  // (the clock is then at the deadline); false while the driver must sleep on.
  bool WaitOver(std::int64_t deadline, std::int64_t wall);
  // Input was read at wall time wall during a wait until the deadline: the clock moves to the
  // time the input is given, which is returned. It lies after the last service point, so that
  // a replay hands the input over at this wait and not before it, and not after the deadline.
  std::int64_t InputRead(std::int64_t wall, std::int64_t deadline);
  // Input was taken at a service point when the wall clock read wall.
  void InputTaken(std::int64_t wall);

 private:
  void LetOff(std::int64_t wall, std::int64_t programTime);
  std::int64_t Allowance() const { return showing_ ? MostAhead : PollAhead; }

  ProgramClock& clock_;
  std::int64_t offset_ = 0;  // wall time minus program time when the program is on time
  bool showing_ = true;      // start-up draws the calculator
};

}  // namespace driver
